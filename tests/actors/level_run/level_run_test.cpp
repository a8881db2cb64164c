// The demo world's first level with the player, at 30 frames a second:
// a key script walks the player north through the hall, turns it, makes
// it jump, punch and kick; the first-person camera follows it. Frames at
// fixed numbers are compared with tests/actors/level_run/golden/*.png
// (VURDA_UPDATE_GOLDENS=1 writes them).
#include <cmath>
#include <string>
#include <vector>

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
#include "world/sound/sound_def.h"
#include "world/sound/sound_hooks.h"
#include "world/world.h"

namespace {

constexpr float FRAME_TIME = 1.0f / 30;

// Which actions are held during which frames [from, to).
struct key_span {
    int action;
    int from;
    int to;
};

void hold_keys(const std::vector<key_span>& script, int frame)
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

// The level with its objects, the characters' hooks and a stand-in audio
// manager, and the player at a place; one frame of the world at a time.
class player_level_run : public ::testing::Test {
protected:
    void SetUp() override { demo_machine_start(VURDA_DEMO_DATA_DIR); }
    void TearDown() override
    {
        for (uint8_t& k : key_state_table)
            k = 0;
        world_reset_game_hooks();
        camera_hooks = {};
        world_deps_sound_reader = nullptr;
        world_sound_hooks = {};
        demo_machine_stop();
    }

    player_object* start(vec3 position, float yaw)
    {
        world_deps_reset();
        world_deps_install_audio_manager();
        world_deps_sound_reader = sound_from_attributes;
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
        object_placement placement{};
        placement.position = position;
        placement.scale = {1, 1, 1};
        placement_matrix(&placement.transform, &placement);
        player_create(&placement, yaw);
        render_set_camera_room_query([] { return camera_room; });
        world_seed_rendered_rooms(camera_room);
        return current_player;
    }

    void frame(const std::vector<key_span>& script, int n)
    {
        hold_keys(script, n);
        world_step(FRAME_TIME);
        vidsys_lock_page();
        world_draw_frame(FRAME_TIME);
        vidsys_unlock_page();
        ++render_frame_counter;
    }

    void compare_golden(const std::string& name)
    {
        pc_video_present();
        SCOPED_TRACE(name);
        EXPECT_EQ(golden_compare(name, pc_host().last_frame()), "");
    }

    void finish()
    {
        record_mode = 2;   // no level-end dump
        world_free_objects();
        record_mode = 0;
        demo_level_end();
    }
};

TEST_F(player_level_run, the_player_walks_turns_jumps_and_strikes_in_the_hall)
{
    const std::vector<key_span> script = {
        {ACTION_MOVE_FORWARD, 15, 60}, {ACTION_ROTATE_RIGHT, 60, 72}, {ACTION_JUMP_SWIM, 78, 84},
        {ACTION_MOVE_FORWARD, 78, 92}, {ACTION_PUNCH, 100, 103},      {ACTION_KICK, 114, 117},
    };
    constexpr int golden_frames[] = {10, 40, 70, 86, 102, 116};
    exit_trap trap;
    try {
        player_object* p = start({0, 1.8f, 4}, 0);
        ASSERT_NE(p, nullptr);
        ASSERT_NE(p->main_body, nullptr);
        ASSERT_NE(p->arms, nullptr);
        ASSERT_NE(p->stars, nullptr);
        const int left_step = p->sounds[DEFAULT_LEFT_FOOTSTEP_SOUND];
        const int right_step = p->sounds[DEFAULT_RIGHT_FOOTSTEP_SOUND];
        ASSERT_GE(left_step, 0);
        ASSERT_GE(right_step, 0);

        size_t next_golden = 0;
        float highest = 0, lowest = 1e9f, start_z = 0;
        bool punched = false, kicked = false;
        std::vector<int> walk_steps;   // frames of the footsteps while walking
        for (int n = 0; n < 130; ++n) {
            const size_t plays = world_deps.played.size();
            frame(script, n);
            for (size_t i = plays; i < world_deps.played.size(); ++i)
                if ((world_deps.played[i] == left_step || world_deps.played[i] == right_step) && n >= 15 && n < 60)
                    walk_steps.push_back(n);
            const vec3 at = p->mover.phys.position;
            ASSERT_FALSE(std::isnan(at.x) || std::isnan(at.y) || std::isnan(at.z)) << n;
            if (n == 14)
                start_z = at.z;
            if (n >= 20) {
                highest = std::fmax(highest, at.y);
                lowest = std::fmin(lowest, at.y);
            }
            punched |= player_attack.phase != 0 && player_attack.kind == ATTACK_PUNCH;
            kicked |= player_attack.phase != 0 && player_attack.kind == ATTACK_KICK;
            if (next_golden < std::size(golden_frames) && n == golden_frames[next_golden]) {
                ++next_golden;
                compare_golden("frame" + std::to_string(n));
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
        // Footsteps while walking, never two within 0.3 s.
        EXPECT_GE(walk_steps.size(), 3u);
        for (size_t i = 1; i < walk_steps.size(); ++i)
            EXPECT_GE(float(walk_steps[i] - walk_steps[i - 1]) * FRAME_TIME, 0.3f - 1e-4f) << walk_steps[i];
        finish();
    } catch (const trapped_exit& e) {
        ADD_FAILURE() << "ended in the fatal path: " << e.message;
    }
}

TEST_F(player_level_run, the_player_climbs_the_hall_rope_and_lets_go)
{
    // South of the rope, facing it (north).
    const std::vector<key_span> script = {
        {ACTION_MOVE_FORWARD, 10, 100},
        {ACTION_MOVE_BACKWARD, 110, 116},
        {ACTION_JUMP_SWIM, 112, 115},
    };
    constexpr int golden_frames[] = {40, 90};
    exit_trap trap;
    try {
        player_object* p = start({-5, 1.0f, 6}, 0);
        bool held = false;
        float highest = 0;
        size_t next_golden = 0;
        for (int n = 0; n < 150; ++n) {
            frame(script, n);
            held |= p->motion.current_mode == MOTION_ROPE_VERTICAL;
            if (p->motion.current_mode == MOTION_ROPE_VERTICAL)
                highest = std::fmax(highest, p->mover.phys.position.y);
            if (next_golden < std::size(golden_frames) && n == golden_frames[next_golden]) {
                ++next_golden;
                compare_golden("rope" + std::to_string(n));
            }
        }
        EXPECT_TRUE(held);
        EXPECT_GT(highest, 3.0f);                      // climbed
        EXPECT_EQ(p->motion.current_mode, MOTION_GROUND);   // let go
        EXPECT_EQ(p->mover.phys.rope, nullptr);
        EXPECT_NEAR(p->mover.phys.position.y, 0.9f, 0.1f);  // and came down
        finish();
    } catch (const trapped_exit& e) {
        ADD_FAILURE() << "ended in the fatal path: " << e.message;
    }
}

TEST_F(player_level_run, the_player_drops_into_the_pool_and_swims)
{
    // Dropped in head first, the player pulls back to look up and strokes
    // up and north.
    const std::vector<key_span> script = {
        {ACTION_MOVE_BACKWARD, 35, 62}, {ACTION_JUMP_SWIM, 65, 67}, {ACTION_JUMP_SWIM, 75, 77},
        {ACTION_JUMP_SWIM, 85, 87}, {ACTION_JUMP_SWIM, 95, 97},
    };
    constexpr int golden_frames[] = {30, 80};
    exit_trap trap;
    try {
        // Above the pool's water, which stands half a unit below the corridor.
        player_object* p = start({0, 1.5f, 30}, 0);
        bool in_water = false;
        bool stroked = false;
        size_t next_golden = 0;
        for (int n = 0; n < 110; ++n) {
            frame(script, n);
            const int mode = p->motion.current_mode;
            in_water |= mode == MOTION_SUBMERGED || mode == MOTION_WATER_SURFACE;
            stroked |= (mode == MOTION_SUBMERGED || mode == MOTION_WATER_SURFACE) && p->runner.float_timer > 0;
            if (next_golden < std::size(golden_frames) && n == golden_frames[next_golden]) {
                ++next_golden;
                compare_golden("pool" + std::to_string(n));
            }
        }
        EXPECT_TRUE(in_water);
        EXPECT_TRUE(stroked);
        EXPECT_LT(p->mover.phys.position.z, 29.0f);   // swam north
        EXPECT_LT(p->mover.phys.position.y, 0.5f);    // in the water
        finish();
    } catch (const trapped_exit& e) {
        ADD_FAILURE() << "ended in the fatal path: " << e.message;
    }
}

}  // namespace
