#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "graphics/models/material.h"
#include "graphics/models/mesh.h"
#include "graphics/models/model.h"
#include "graphics/raster/span_buffer.h"
#include "graphics/render/bsp_draw.h"
#include "graphics/render/frame.h"
#include "graphics/render/lights.h"
#include "graphics/render/portals.h"
#include "graphics/render/render_state.h"
#include "render_fixture.h"
#include "graphics/render/portal_graph.h"

namespace {

material textured_material(int texture)
{
    material m{};
    m.texture = texture;
    m.colour = -1;
    m.opacity = 1.0f;
    m.ambient = 1.0f;
    m.flags = MATERIAL_DRAWN | MATERIAL_TEXTURED;
    return m;
}

// A box as a BSP chain: one node per face, its polygon facing the viewer
// side of the node's plane (inside for a room, outside for a solid).
// Faces whose bit is set in skip are left out (open sides).
void build_box(mesh& m, vec3 lo, vec3 hi, bool room, int texture, int skip = 0)
{
    std::strcpy(m.name, "BOX");
    m.index = 0;
    m.vertices.clear();
    m.vertices.reserve(8);
    for (int i = 0; i < 8; ++i) {
        mesh_vertex v{};
        v.position = {i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z};
        m.vertices.push_back(v);
    }
    const int faces[6][4] = {{0, 2, 6, 4}, {1, 3, 7, 5}, {0, 1, 5, 4},
                             {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 5, 7, 6}};
    const vec3 outward[6] = {{-1, 0, 0}, {1, 0, 0}, {0, -1, 0}, {0, 1, 0}, {0, 0, -1}, {0, 0, 1}};
    m.nodes.clear();
    m.nodes.reserve(6);
    for (int f = 0; f < 6; ++f) {
        if (skip & (1 << f))
            continue;
        vec3 n = room ? vec3{-outward[f].x, -outward[f].y, -outward[f].z} : outward[f];
        bsp_node node{};
        node.normal = n;
        vec3 p0 = m.vertices[faces[f][0]].position;
        node.distance = n.x * p0.x + n.y * p0.y + n.z * p0.z;
        mesh_polygon poly{};
        for (int k = 0; k < 4; ++k)
            poly.vertices.push_back(&m.vertices[faces[f][k]]);
        // Counter-clockwise seen from the viewer side: the right-hand normal
        // points away from it.
        vec3 a = poly.vertices[0]->position, b = poly.vertices[1]->position, c = poly.vertices[2]->position;
        vec3 e1 = vsub(b, a), e2 = vsub(c, a);
        vec3 rh{e1.y * e2.z - e1.z * e2.y, e1.z * e2.x - e1.x * e2.z, e1.x * e2.y - e1.y * e2.x};
        if (rh.x * n.x + rh.y * n.y + rh.z * n.z > 0)
            std::reverse(poly.vertices.begin(), poly.vertices.end());
        poly.texture_origin = poly.vertices[0]->position;
        poly.texture_u = e1.x != 0 ? vec3{0.5f, 0, 0} : vec3{0, 0, 0.5f};
        poly.texture_v = e1.y != 0 || e2.y != 0 ? vec3{0, -0.5f, 0} : vec3{0, 0, 0.5f};
        poly.mat = textured_material(texture);
        node.polygons_along.push_back(poly);
        m.nodes.push_back(std::move(node));
    }
    for (size_t i = 0; i + 1 < m.nodes.size(); ++i) {
        if (room)
            m.nodes[i].positive = &m.nodes[i + 1];
        else
            m.nodes[i].negative = &m.nodes[i + 1];
    }
    m.root = m.nodes.empty() ? nullptr : &m.nodes[0];
    m.box_centre = {(lo.x + hi.x) / 2, (lo.y + hi.y) / 2, (lo.z + hi.z) / 2};
    m.box_half = {(hi.x - lo.x) / 2, (hi.y - lo.y) / 2, (hi.z - lo.z) / 2};
    m.sphere_centre = m.box_centre;
    vec3 h = m.box_half;
    m.sphere_radius = std::sqrt(h.x * h.x + h.y * h.y + h.z * h.z);
}

struct FrameTest : ::testing::Test {
    test_frame f{160, 120, 1};
    test_texture wall = make_texture(4, [](int, int) { return uint8_t{20}; });
    test_texture crate = make_texture(4, [](int, int) { return uint8_t{30}; });
    portal_room a{}, b{};
    room_mesh mesh_a{}, mesh_b{};
    model cube{};
    model_instance inst{};

    void SetUp() override
    {
        frame_pool_create();
        use_texture(0, wall);
        use_texture(1, crate);
        render.eye_matrix = looking_north();
        // Two rooms open towards each other: a (z -5..5) and b north of it.
        a.box_min = {-5, -2, -5};
        a.box_max = {5, 2, 5};
        b.box_min = {-5, -2, -15};
        b.box_max = {5, 2, -5};
        build_box(mesh_a.body, a.box_min, a.box_max, true, 0, 1 << 4);
        build_box(mesh_b.body, b.box_min, b.box_max, true, 0, 1 << 5);
        a.mesh = &mesh_a;
        b.mesh = &mesh_b;
        a.links[SIDE_N] = &b;
        b.links[SIDE_S] = &a;
        set_camera_room(&a);
        // A crate across the boundary between the rooms.
        cube.type = model_type::rigid;
        cube.parts.resize(1);
        build_box(cube.parts[0], {-1, -1, -1}, {1, 1, 1}, false, 1);
        cube.root_part = &cube.parts[0];
        cube.part_count = 1;
        inst.mdl = &cube;
        inst.local.matrices = {mat34_identity};
        inst.work.matrices = {mat34_identity};
    }
    void TearDown() override
    {
        set_camera_room(nullptr);
        render_state_reset();
    }
    void draw(std::vector<portal_room*> rooms, vec3 crate_at, bool with_crate = true)
    {
        render_begin_frame();
        mat34 w = mat34_identity;
        w.m[3][0] = crate_at.x;
        w.m[3][1] = crate_at.y;
        w.m[3][2] = crate_at.z;
        if (with_crate)
            render_add_drawable(&w, nullptr, 0, &inst);
        render_add_visible_rooms(static_cast<int>(rooms.size()), rooms.data());
        render_view();
    }
};

}  // namespace

// The crate crosses from room a into room b: it is grafted into both rooms'
// trees, each copy cut to its room's box, and the view is covered once.
TEST_F(FrameTest, ModelAcrossAPortalIsGraftedIntoBothRooms)
{
    // Off to the side so that its side face, which crosses the boundary,
    // faces the eye.
    draw({&a, &b}, {2, 0, -5});
    ASSERT_EQ(render_room_entry_count(), 2);
    vec3 lo, hi;
    ASSERT_GT(bsp_graft_bounds(0, &lo, &hi), 0);
    EXPECT_LE(hi.z, 5.001f);  // eye z of a's far side (world z -5)
    EXPECT_GE(lo.z, 3.999f);
    ASSERT_GT(bsp_graft_bounds(1, &lo, &hi), 0);
    EXPECT_GE(lo.z, 4.999f);
    EXPECT_LE(hi.z, 6.001f);

    std::vector<int> cover = span_coverage(f.width, f.height);
    int gaps = 0, overdraw = 0;
    for (int c : cover) {
        gaps += c == 0;
        overdraw += c > 1;
    }
    EXPECT_EQ(gaps, 0);
    EXPECT_EQ(overdraw, 0);
    EXPECT_EQ(f.at8(45, 60), 30);  // the crate left of the middle (x is mirrored looking north)
    EXPECT_EQ(f.at8(60, 60), 30);
    EXPECT_EQ(f.at8(80, 60), 20);  // the far wall
    EXPECT_EQ(f.at8(2, 2), 20);
}

TEST_F(FrameTest, CandidateTwiceIsDrawnOnceAndEmptyFramesDrawNothing)
{
    draw({&a, &a, &b, &a}, {0, 0, -5});
    EXPECT_EQ(render_room_entry_count(), 2);
    f.fill(0);
    draw({}, {0, 0, -5});
    EXPECT_EQ(render_room_entry_count(), 0);
    EXPECT_EQ(f.at8(80, 60), 0);
}

TEST_F(FrameTest, CrateBehindTheEyeIsNotGrafted)
{
    draw({&a, &b}, {0, 0, 4});  // the crate is behind the eye in room a
    vec3 lo, hi;
    EXPECT_EQ(bsp_graft_bounds(0, &lo, &hi), 0);
    EXPECT_EQ(bsp_graft_bounds(1, &lo, &hi), 0);
}

TEST_F(FrameTest, RoomIndexOfPointsAndSpheres)
{
    draw({&a, &b}, {0, 0, -5}, false);
    EXPECT_EQ(room_index_of_point({0, 0, -5}), 0);  // on both boxes: the earlier entry
    EXPECT_EQ(room_index_of_point({0, 0, -10}), 1);
    EXPECT_EQ(room_index_of_point({100, 0, 0}), 0);         // in none: the first
    EXPECT_EQ(room_index_of_sphere({0, 0, -15.5f}, 1), 1);  // touches b within its radius
    EXPECT_EQ(point_in_box({0, 0, 0}, {1, 1, 1}, {1, 0.5f, 0}), 1);
    EXPECT_EQ(sphere_in_box({0, 0, 0}, {1, 1, 1}, {2, 0.5f, 0.5f}, 0.99f), 0);
}

#include "graphics/render/front_end.h"

// Opacity below 1 sends a polygon to the translucent queue as a fan of
// triangles; an untextured opaque polygon leaves no pixels.
TEST_F(FrameTest, TranslucentAndUntexturedWalls)
{
    mesh& body = mesh_b.body;
    material& far_wall = body.nodes[4].polygons_along[0].mat;  // b's north wall (z = -15)
    far_wall.opacity = 0.5f;
    draw({&a, &b}, {0, 0, 0}, false);
    EXPECT_EQ(translucent_queue_count(), 2);  // a clipped quad: a fan of two or more
    far_wall.opacity = 1.0f;
    far_wall.flags &= ~MATERIAL_TEXTURED;
    far_wall.texture = -1;
    far_wall.colour = 3;
    f.fill(0);
    draw({&a, &b}, {0, 0, 0}, false);
    EXPECT_EQ(translucent_queue_count(), 0);
    EXPECT_EQ(f.at8(80, 60), 0);  // nothing drawn where the far wall is
    EXPECT_EQ(f.at8(2, 60), 20);
}

TEST_F(FrameTest, FullListsDropWhatDoesNotFit)
{
    render_begin_frame();
    mat34 w = mat34_identity;
    for (int i = 0; i < MAX_DRAWABLES + 3; ++i)
        render_add_drawable(&w, nullptr, 0, &inst);
    std::vector<portal_room*> many(MAX_FRAME_ROOMS + 2, &a);
    render_add_visible_rooms(static_cast<int>(many.size()), many.data());
    EXPECT_EQ(render_frame_dropped().drawables, 3);
    EXPECT_EQ(render_frame_dropped().rooms, 2);
    render_view();
    EXPECT_EQ(render_room_entry_count(), 1);
}

namespace {

std::vector<portal_room*> drawn_rooms;
int lights_asked;

void clear_drawn() { drawn_rooms.clear(); }

void add_drawn(portal_room* r) { drawn_rooms.push_back(r); }

void count_light_selection(portal_room*)
{
    ++lights_asked;
    light_list_clear();
}

}  // namespace

TEST_F(FrameTest, WorldHooksSeeEveryDrawnRoom)
{
    render_set_drawn_room_hooks(clear_drawn, add_drawn);
    render_set_light_selector(count_light_selection);
    drawn_rooms = {&b, &b, &b};
    lights_asked = 0;
    draw({&a, &b}, {0, 0, -5}, false);
    EXPECT_EQ(drawn_rooms, (std::vector<portal_room*>{&a, &b}));
    EXPECT_EQ(lights_asked, 2);
    render_set_drawn_room_hooks(nullptr, nullptr);
    render_set_light_selector(nullptr);
}

TEST(RenderLife, LevelStartAndEnd)
{
    std::vector<uint8_t> pixels(64 * 48);
    render_target t{pixels.data(), 64, 64, 48, 1};
    render_set_target(&t);
    raster.frame_counter = 42;
    render.eye_matrix.m[3][0] = 5;
    render_level_start();
    EXPECT_EQ(raster.frame_counter, 0u);
    EXPECT_FLOAT_EQ(render.eye_matrix.m[3][0], 0);
    ASSERT_NE(render.default_light, nullptr);
    EXPECT_EQ(render.default_light->type, LIGHT_POINT);
    EXPECT_FLOAT_EQ(render.default_light->intensity, 57.7f);
    EXPECT_FLOAT_EQ(render.default_light->world_direction.z, 1);
    ASSERT_NE(zbuffer_data(), nullptr);
    // A frame with nothing to draw runs every pass.
    render_begin_frame();
    render_view();
    EXPECT_EQ(render_room_entry_count(), 0);
    render_level_end();
    EXPECT_EQ(render.default_light, nullptr);
    render_set_target(nullptr);
}

// Two crates in the same leaf form one combined tree: the second is split
// by the first one's planes and both are drawn, each pixel once.
TEST_F(FrameTest, TwoModelsInOneLeaf)
{
    model_instance second = inst;
    render_begin_frame();
    mat34 w1 = mat34_identity, w2 = mat34_identity;
    w1.m[3][0] = -1.5f;
    w1.m[3][2] = -3;
    w2.m[3][0] = 1.0f;
    w2.m[3][2] = -6;
    render_add_drawable(&w1, nullptr, 0, &inst);
    render_add_drawable(&w2, nullptr, 0, &second);
    portal_room* rooms[] = {&a, &b};
    render_add_visible_rooms(2, rooms);
    render_view();
    EXPECT_GT(bsp_split_count(), 12);
    std::vector<int> cover = span_coverage(f.width, f.height);
    for (int c : cover)
        ASSERT_EQ(c, 1);
    // The nearer crate (x -1.5, seen right of the middle) hides part of the far one.
    int crate_pixels = 0;
    for (uint8_t p : f.pixels)
        crate_pixels += p == 30;
    EXPECT_GT(crate_pixels, 1500);
    EXPECT_EQ(f.at8(110, 60), 30);
}
