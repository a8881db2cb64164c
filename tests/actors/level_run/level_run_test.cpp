// The demo world's first level with the player, at 30 frames a second:
// a key script walks the player north through the hall, turns it, makes
// it jump, punch and kick; the first-person camera follows it. Frames at
// fixed numbers are compared with tests/actors/level_run/golden/*.png
// (VURDA_UPDATE_GOLDENS=1 writes them).
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "actors/attack.h"
#include "actors/hooks.h"
#include "actors/inventory.h"
#include "actors/player.h"
#include "actors/playerfx.h"
#include "graphics/render/frame.h"
#include "graphics/video/vidsys.h"
#include "platform/common/actions.h"
#include "platform/common/keyboard.h"
#include "platform/common/recording.h"
#include "platform/host/host.h"
#include "platform/pc/machine.h"
#include "platform/pc/video.h"
#include "tests/graphics/render_world/demo_level.h"
#include "tests/support/exit_trap.h"
#include "tests/support/golden/golden.h"
#include "tests/support/stand_in/world_deps/world_deps.h"
#include "world/bodies/body.h"
#include "world/camera.h"
#include "world/draw_frame.h"
#include "world/level_state.h"
#include "world/objects/placement.h"
#include "world/physics/physics.h"
#include "world/physics/room_physics.h"
#include "world/rooms/room.h"
#include "world/world.h"

namespace {

constexpr float FRAME_TIME = 1.0f / 30;
constexpr int FRAMES = 130;

// Which actions are held during which frames [from, to).
struct key_span {
    int action;
    int from;
    int to;
};
constexpr key_span script[] = {
    {ACTION_MOVE_FORWARD, 15, 60},
    {ACTION_ROTATE_RIGHT, 60, 72},
    {ACTION_JUMP_SWIM, 78, 84},
    {ACTION_MOVE_FORWARD, 78, 92},
    {ACTION_PUNCH, 100, 103},
    {ACTION_KICK, 114, 117},
};
constexpr int GOLDEN_FRAMES[] = {10, 40, 70, 86, 102, 116};

void hold_keys(int frame)
{
    for (uint8_t& k : key_state_table)
        k = 0;
    for (const key_span& s : script)
        if (frame >= s.from && frame < s.to)
            key_state_table[key_bindings[s.action]] = KEY_STATE_DOWN;
}

void level_systems_start()
{
    attack_list_init();
    inventory_init();
    playerfx_reset();
    player_stars_reset();
    level_state = level_record{};
    level_state.live.health = level_state.live.energy = level_state.live.air = 1.0f;
    level_state.shown = level_state.live;
}

class player_level_run : public ::testing::Test {
protected:
    void SetUp() override { demo_machine_start(VURDA_DEMO_DATA_DIR); }
    void TearDown() override
    {
        for (uint8_t& k : key_state_table)
            k = 0;
        world_reset_game_hooks();
        camera_hooks = {};
        demo_machine_stop();
    }
};

TEST_F(player_level_run, the_player_walks_turns_jumps_and_strikes_in_the_hall)
{
    exit_trap trap;
    try {
        world_deps_reset();
        actors_install_hooks();
        for (int i = 0; i < KEY_ACTIONS; ++i)
            key_bindings[i] = default_key_bindings[0][i];
        demo_level_start_world(320, 200, 256, room_load);
        for (room* r = room_list; r; r = r->next)
            if (!r->physics) {
                r->physics = new room_physics;
                room_physics_init(r->physics);
            }
        level_systems_start();
        object_placement start{};
        start.position = {0, 1.8f, 4};
        start.scale = {1, 1, 1};
        placement_matrix(&start.transform, &start);
        player_create(&start, 0);
        player_object* p = current_player;
        ASSERT_NE(p, nullptr);
        ASSERT_NE(p->main_body, nullptr);
        ASSERT_NE(p->arms, nullptr);
        ASSERT_NE(p->stars, nullptr);
        render_set_camera_room_query([] { return camera_room; });
        world_seed_rendered_rooms(camera_room);

        size_t next_golden = 0;
        float highest = 0, lowest = 1e9f, start_z = 0;
        bool punched = false, kicked = false;
        for (int frame = 0; frame < FRAMES; ++frame) {
            hold_keys(frame);
            world_step(FRAME_TIME);
            vidsys_lock_page();
            world_draw_frame(FRAME_TIME);
            vidsys_unlock_page();
            ++render_frame_counter;
            const vec3 at = p->mover.phys.position;
            ASSERT_FALSE(std::isnan(at.x) || std::isnan(at.y) || std::isnan(at.z)) << frame;
            if (frame == 14)
                start_z = at.z;
            if (frame >= 20) {
                highest = std::fmax(highest, at.y);
                lowest = std::fmin(lowest, at.y);
            }
            punched |= player_attack.phase != 0 && player_attack.kind == ATTACK_PUNCH;
            kicked |= player_attack.phase != 0 && player_attack.kind == ATTACK_KICK;
            if (next_golden < std::size(GOLDEN_FRAMES) && frame == GOLDEN_FRAMES[next_golden]) {
                ++next_golden;
                pc_video_present();
                const std::string name = "frame" + std::to_string(frame);
                SCOPED_TRACE(name);
                EXPECT_EQ(golden_compare(name, pc_host().last_frame()), "");
            }
        }
        const vec3 end = p->mover.phys.position;
        EXPECT_LT(end.z, start_z - 3.0f);            // walked north
        EXPECT_GT(p->orient.yaw.value, 0.3f);        // turned right
        EXPECT_NEAR(lowest, 0.9f, 0.1f);             // stood on the floor
        EXPECT_GT(highest, lowest + 0.8f);           // and jumped
        EXPECT_TRUE(punched);
        EXPECT_TRUE(kicked);
        EXPECT_NEAR(level_state.live.energy, 0.8f, 1e-5f);
        EXPECT_EQ(p->base.room, start_room);
        record_mode = 2;   // no level-end dump
        world_free_objects();
        record_mode = 0;
        demo_level_end();
    } catch (const trapped_exit& e) {
        ADD_FAILURE() << "ended in the fatal path: " << e.message;
    }
}

}  // namespace
