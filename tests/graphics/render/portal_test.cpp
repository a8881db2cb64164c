#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "core/memory.h"
#include "graphics/render/frustum.h"
#include "graphics/render/portals.h"
#include "tests/graphics/render/render_fixture.h"
#include "tests/support/exit_trap.h"
#include "graphics/render/portal_graph.h"
#include "graphics/render/render_state.h"

namespace {

struct PortalTest : ::testing::Test {
    portal_room a{}, b{}, c{};
    std::vector<room_portal*> owned;

    void SetUp() override
    {
        render_state_reset();
        frustum_build_base();
        frustum_use_base();
        render.eye_matrix = looking_north();
        set_box(a, {-20, -2, -5}, {20, 2, 5});
        set_box(b, {-20, -2, -15}, {20, 2, -5});
        set_box(c, {-20, -2, -25}, {20, 2, -15});
        std::strcpy(a.name, "ROOMA");
        a.links[SIDE_N] = &b;
        b.links[SIDE_S] = &a;
        b.links[SIDE_N] = &c;
        set_camera_room(&a);
    }
    void TearDown() override
    {
        for (room_portal* p : owned) {
            portal_free_verts(p);
            mem_free(p);
        }
        set_camera_room(nullptr);
        render_state_reset();
    }
    static void set_box(portal_room& r, vec3 lo, vec3 hi)
    {
        r.box_min = lo;
        r.box_max = hi;
    }
    room_portal* window(std::vector<vec3> pts)
    {
        std::vector<const vec3*> ptrs;
        for (const vec3& p : pts)
            ptrs.push_back(&p);
        room_portal* p = portal_read(ptrs.data(), static_cast<int>(ptrs.size()), vec3_zero);
        owned.push_back(p);
        return p;
    }
    static bool inside_current(vec3 world)
    {
        vec3 e;
        mat34_transform_point(e, world, render.eye_matrix);
        for (int i = 0; i < render.frustum.plane_count; ++i) {
            const clip_plane& p = render.frustum.planes[i];
            if (p.n[0] * e.x + p.n[1] * e.y + p.n[2] * e.z < p.d)
                return false;
        }
        return true;
    }
};

}  // namespace

TEST_F(PortalTest, PortalNarrowsTheViewToItsWindow)
{
    a.portals[SIDE_N] = window({{-1, -1, -5}, {1, -1, -5}, {1, 1, -5}, {-1, 1, -5}});
    ASSERT_EQ(room_visible(&b), 1);
    EXPECT_EQ(render.frustum.portal_depth, 1);
    EXPECT_EQ(render.frustum.plane_count, 5);
    EXPECT_TRUE(inside_current({0, 0, -10}));
    EXPECT_TRUE(inside_current({1.8f, 0, -9.9f}));  // just inside the window's wedge
    EXPECT_FALSE(inside_current({4, 0, -10}));      // beside the window
    EXPECT_FALSE(inside_current({0, 2.5f, -10}));   // above it
}

TEST_F(PortalTest, EitherWindingNarrowsTheSameWay)
{
    a.portals[SIDE_N] = window({{-1, 1, -5}, {1, 1, -5}, {1, -1, -5}, {-1, -1, -5}});
    ASSERT_EQ(room_visible(&b), 1);
    EXPECT_TRUE(inside_current({0, 0, -10}));
    EXPECT_FALSE(inside_current({4, 0, -10}));
}

TEST_F(PortalTest, RoomSeenOnlyBehindAWallIsHidden)
{
    // The window is far to the side, outside the view; the room's box is in view.
    a.portals[SIDE_N] = window({{15, -1, -5}, {17, -1, -5}, {17, 1, -5}, {15, 1, -5}});
    EXPECT_EQ(room_visible(&b), 0);
    EXPECT_EQ(render.frustum.portal_depth, 0);
    EXPECT_EQ(render.frustum.plane_count, 5);
}

TEST_F(PortalTest, CameraRoomAndPortallessSides)
{
    render.eye_matrix = mat34_identity;  // looking south, away from b: a's box is partly behind
    EXPECT_EQ(room_visible(&a), 1);
    EXPECT_EQ(render.frustum.portal_depth, 0);
    render.eye_matrix = looking_north();
    EXPECT_EQ(room_visible(&b), 1);  // no portal on that side: the base frustum
    EXPECT_EQ(render.frustum.portal_depth, 0);
    render.eye_matrix = mat34_identity;
    EXPECT_EQ(room_visible(&b), 0);  // box wholly behind the eye
}

TEST_F(PortalTest, ExtraLinkNarrowsTwice)
{
    a.extralink_mask = 1;  // NN: north, then north again
    a.portals[SIDE_N] = window({{-2, -1, -5}, {2, -1, -5}, {2, 1, -5}, {-2, 1, -5}});
    b.portals[SIDE_N] = window({{0, -1, -15}, {3, -1, -15}, {3, 1, -15}, {0, 1, -15}});
    ASSERT_EQ(room_visible(&c), 1);
    EXPECT_EQ(render.frustum.portal_depth, 2);
    EXPECT_TRUE(inside_current({1, 0, -20}));
    EXPECT_FALSE(inside_current({-1, 0, -20}));  // left of the second window
    EXPECT_FALSE(inside_current({5, 0, -20}));   // beyond the first window's wedge

    // With the first window out of view the room is hidden.
    a.portals[SIDE_N] = window({{15, -1, -5}, {17, -1, -5}, {17, 1, -5}, {15, 1, -5}});
    EXPECT_EQ(room_visible(&c), 0);
}

TEST_F(PortalTest, BadExtraLinkIsFatal)
{
    a.extralink_mask = 1 << 5;  // SS: a has no south neighbour
    EXPECT_FATAL(room_visible(&c), "bad extralink SS in ROOMA");
}

TEST_F(PortalTest, FiveVertexPortalGivesItsBoundingRectangle)
{
    a.portals[SIDE_N] = window({{-1, -1, -5}, {1, -1, -5}, {1.5f, 0, -5}, {1, 1, -5}, {-1, 1, -5}});
    ASSERT_EQ(room_visible(&b), 1);
    EXPECT_EQ(render.frustum.plane_count, 5);
    EXPECT_TRUE(inside_current({2.9f, 0.1f, -10}));  // inside the rectangle's wedge
    EXPECT_FALSE(inside_current({3.2f, 0, -10}));
}

TEST_F(PortalTest, PortalThroughTheEyeKeepsTheWholeView)
{
    a.portals[SIDE_N] = window({{0, 0, 0}, {1, -1, -5}, {-1, -1, -5}});
    ASSERT_EQ(room_visible(&b), 1);
    EXPECT_EQ(render.frustum.portal_depth, 0);
    for (int i = 0; i < render.frustum.plane_count; ++i)
        for (float v : {render.frustum.planes[i].n[0], render.frustum.planes[i].n[1],
                        render.frustum.planes[i].n[2], render.frustum.planes[i].d})
            EXPECT_TRUE(std::isfinite(v));
}

// A window that runs off the screen's right edge: the view through it
// ends at that edge itself, not at the window's edges opened a fraction of
// a pixel beyond it, so nothing behind the window lies outside the screen.
TEST_F(PortalTest, PortalReachingTheScreenEdgeEndsThere)
{
    a.portals[SIDE_N] = window({{-10, -1, -5}, {1, -1, -5}, {1, 1, -5}, {-10, 1, -5}});
    ASSERT_EQ(room_visible(&b), 1);
    EXPECT_EQ(render.frustum.portal_depth, 1);
    EXPECT_TRUE(inside_current({-9.99f, 0, -10}));     // just inside the screen
    EXPECT_FALSE(inside_current({-10.005f, 0, -10}));  // just beyond it, inside the opened edge
    EXPECT_FALSE(inside_current({2.5f, 0, -10}));      // beside the window on screen
}

TEST_F(PortalTest, PortalVertexCounts)
{
    vec3 p[7] = {};
    const vec3* ptrs[7] = {&p[0], &p[1], &p[2], &p[3], &p[4], &p[5], &p[6]};
    EXPECT_FATAL(portal_read(ptrs, 2, vec3_zero), "ERROR: portals must have 3 or more verts");
    EXPECT_FATAL(portal_read(ptrs, 7, vec3_zero), "ERROR: portals can not have more than 6 verts");
}

TEST(Frustum, SphereSides)
{
    render_state_reset();
    frustum_build_base();
    frustum_use_base();
    EXPECT_EQ(sphere_frustum_side({0, 0, 10}, 1), 0);
    EXPECT_EQ(sphere_frustum_side({0, 0, -10}, 1), 1);
    EXPECT_EQ(sphere_frustum_side({0, 0, 1.08f}, 1), 2);  // touches the near plane from inside
    EXPECT_EQ(sphere_outside_frustum({0, 0, -10}, 1), 1);
    plane_axes_record r;
    plane_axes(&r, {0, 0, 1}, 2);
    EXPECT_FLOAT_EQ(r.origin.z, 2);
    EXPECT_FLOAT_EQ(r.u.x, 1);
    EXPECT_FLOAT_EQ(r.v.y, 1);
    EXPECT_FLOAT_EQ(plane_ray_param({0, 0, 1}, 2, {0, 0, 0}, {0, 0, 4}), 0.5f);
}
