// The world's hooks in the renderer: after the level start (the renderer's
// own, then world_clear) the rooms the renderer draws in a frame are the
// world record's rendered rooms, up to the renderer's bound.
#include <cstdio>
#include <vector>

#include "core/memory.h"
#include "graphics/render/frame.h"
#include "graphics/models/model.h"
#include "graphics/render/front_end.h"
#include "graphics/render/lights.h"
#include "graphics/render/portals.h"
#include "tests/world/world_fixture.h"
#include "world/camera.h"
#include "world/classes/light.h"
#include "world/draw/room_lights.h"
#include "world/objects/activation.h"
#include "world/objects/object.h"
#include "world/objects/placement.h"
#include "world/rooms/room.h"
#include "world/world.h"

namespace {

// The eye sits at the origin looking along +z (the renderer's level start
// sets the identity eye matrix).
class render_hooks : public world_test {
protected:
    void SetUp() override
    {
        render_set_target(&target_);
        render_level_start();
        world_test::SetUp();
        here_ = add_room("HERE", {-5, -2, -5}, {5, 2, 5});
        ahead_ = add_room("AHEAD", {-5, -2, 5}, {5, 2, 15});
        behind_ = add_room("BEHIND", {-5, -2, -15}, {5, 2, -5});
        here_->links[SIDE_N] = ahead_;
        ahead_->links[SIDE_S] = here_;
        world.camera_room = here_;
    }

    void TearDown() override
    {
        world.camera_room = nullptr;
        world_test::TearDown();
        render_level_end();
        render_set_target(nullptr);
    }

    void draw(std::vector<portal_room*> rooms)
    {
        render_begin_frame();
        render_add_visible_rooms(static_cast<int>(rooms.size()), rooms.data());
        render_view();
    }

    std::vector<room*> rendered() const
    {
        return {world.rendered_rooms, world.rendered_rooms + world.rendered_room_count};
    }

    std::vector<uint8_t> pixels_ = std::vector<uint8_t>(64 * 48);
    render_target target_{pixels_.data(), 64, 64, 48, 1};
    room* here_;
    room* ahead_;
    room* behind_;
};

TEST_F(render_hooks, rooms_drawn_in_a_frame_replace_the_last_frames_list)
{
    world_seed_rendered_rooms(behind_);
    ASSERT_EQ(world.rendered_room_count, 1);
    draw({here_, behind_, ahead_, here_});
    EXPECT_EQ(rendered(), (std::vector<room*>{here_, ahead_}));
    draw({});
    EXPECT_TRUE(rendered().empty());
}

// Every room the renderer draws reaches the world, up to the renderer's
// bound; the player's room beyond them still has a place in the active
// room set.
TEST_F(render_hooks, a_full_frame_of_rooms_reaches_the_world_and_the_active_rooms)
{
    std::vector<room*> rooms{here_};
    for (int i = 0; i <= MAX_FRAME_ROOMS; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "FAR%d", i);
        float z = 20.0f + 10.0f * static_cast<float>(i);
        rooms.push_back(add_room(name, {-5, -2, z}, {5, 2, z + 10}));
    }
    draw({rooms.begin(), rooms.end()});
    ASSERT_EQ(render_room_entry_count(), MAX_FRAME_ROOMS);
    EXPECT_EQ(rendered(), std::vector<room*>(rooms.begin(), rooms.begin() + MAX_FRAME_ROOMS));

    make_player({0, 0, 20.0f + 10.0f * MAX_FRAME_ROOMS + 5});
    objects_activate();
    ASSERT_EQ(active_objects.room_count, MAX_FRAME_ROOMS + 1);
    EXPECT_EQ(active_objects.rooms[MAX_FRAME_ROOMS], rooms.back());
}

}  // namespace

namespace {

TEST_F(render_hooks, rooms_are_lit_by_the_default_light_and_the_worlds_lights)
{
    draw({here_});
    ASSERT_EQ(render_room_entry_count(), 1);
    EXPECT_EQ(render_room_entries()[0].light_count, 1);
    // A LIGHT in the room adds its light after the default one.
    oat_scope* attributes = scope_from_text("LIGHT_INTENSITY 40\n");
    object_placement placement{};
    placement.scale = {1, 1, 1};
    object_base* lamp = light_create(&placement, attributes);
    lamp->ops->active_changed(lamp, 1);
    draw({here_});
    EXPECT_EQ(render_room_entries()[0].light_count, 2);
    lamp->destroy(lamp);
    object_free_record(lamp);
    scope_delete(attributes);
}

TEST_F(render_hooks, a_skinned_model_in_no_drawn_room_is_not_drawn)
{
    model m{};
    m.type = model_type::skinned;
    m.sphere_radius = 1.0f;
    model_instance outside{};
    outside.mdl = &m;
    mat34 far = mat34_identity;
    far.m[3][0] = 100;
    render_begin_frame();
    render_add_drawable(&far, nullptr, 0, &outside);
    portal_room* rooms[] = {here_};
    render_add_visible_rooms(1, rooms);
    render_view();
    EXPECT_EQ(outside.room_index, -1);
}

}  // namespace

namespace {

// A room west of the eye's narrow room whose box reaches into the view; it
// is drawn, and its objects tick, only while the portal between the rooms
// is in view. The portal lies in the wall x = -1 between z0 and z1.
struct west_portal_case {
    const char* what;
    float z0, z1;
    bool drawn;
};

const west_portal_case west_portal_cases[] = {
    {"portal ahead of the eye", 2, 4, true},
    {"portal behind the eye", -4, -2, false},
};

TEST_F(render_hooks, a_neighbour_is_drawn_and_active_only_through_its_portal)
{
    room* narrow = add_room("NARROW", {-1, -2, -5}, {1, 2, 5});
    room* west = add_room("WEST", {-11, -2, -5}, {-1, 2, 15});
    narrow->links[SIDE_W] = west;
    west->links[SIDE_E] = narrow;
    world.camera_room = narrow;
    test_object* bat = make_object("", {-8, 0, 10});
    ASSERT_EQ(bat->base.room, west);
    for (const west_portal_case& c : west_portal_cases) {
        SCOPED_TRACE(c.what);
        const vec3 corners[] = {{-1, -1, c.z0}, {-1, 1, c.z0}, {-1, 1, c.z1}, {-1, -1, c.z1}};
        const vec3* verts[] = {&corners[0], &corners[1], &corners[2], &corners[3]};
        if (room_portal* last = narrow->portals[SIDE_W]) {
            portal_free_verts(last);
            mem_free(last);
        }
        narrow->portals[SIDE_W] = portal_read(verts, 4, vec3_zero);
        draw({narrow, west});
        const std::vector<room*> expected =
            c.drawn ? std::vector<room*>{narrow, west} : std::vector<room*>{narrow};
        EXPECT_EQ(rendered(), expected);
        objects_activate();
        EXPECT_EQ(bat->base.active != 0, c.drawn);
    }
}

// At a portal crossing the camera's room can lie wholly behind the eye; it
// is still drawn and stays in the active room set.
TEST_F(render_hooks, the_cameras_room_is_drawn_with_its_box_out_of_view)
{
    world.camera_room = behind_;
    draw({behind_});
    EXPECT_EQ(rendered(), std::vector<room*>{behind_});
    objects_activate();
    ASSERT_EQ(active_objects.room_count, 1);
    EXPECT_EQ(active_objects.rooms[0], behind_);
}

}  // namespace
