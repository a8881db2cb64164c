// The demo world's first level with the player, at 30 frames a second:
// a key script walks the player north through the hall, turns it, makes
// it jump, punch and kick; the first-person camera follows it. Frames at
// fixed numbers are compared with tests/actors/level_run/golden/*.png
// (VURDA_UPDATE_GOLDENS=1 writes them). A round of 3,000 frames takes the
// player through the level's rooms and zones among its creatures, each
// creature is seen where it lives, and the loft's bat's pass at a player
// standing still ends at its perch.
#include <cmath>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "actors/actors_state.h"
#include "actors/hooks.h"
#include "actors/player.h"
#include "actors/simple_controllers.h"
#include "core/list.h"
#include "core/maths.h"
#include "core/random.h"
#include "graphics/render/frame.h"
#include "graphics/video/vidsys.h"
#include "host/host.h"
#include "platform/common/actions.h"
#include "platform/common/common_state.h"
#include "platform/common/keyboard.h"
#include "platform/common/recording.h"
#include "platform/pc/machine.h"
#include "platform/pc/video.h"
#include "tests/graphics/render_world/demo_level.h"
#include "tests/support/exit_trap.h"
#include "tests/support/fake_sound_output/fake_sound_output.h"
#include "tests/support/golden/golden.h"
#include "tests/support/stand_in/world_deps/world_deps.h"
#include "world/bodies/body.h"
#include "world/camera.h"
#include "world/classes/intelligent_actor.h"
#include "world/draw_frame.h"
#include "world/level_state.h"
#include "world/objects/placement.h"
#include "world/physics/physics.h"
#include "world/physics/room_physics.h"
#include "world/rooms/room.h"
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
    for (uint8_t& k : platform_common.key_state_table)
        k = 0;
    for (const key_span& s : script)
        if (frame >= s.from && frame < s.to)
            platform_common.key_state_table[platform_common.key_bindings[s.action]] = KEY_STATE_DOWN;
}

void level_systems_start()
{
    actors_reset();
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
        for (uint8_t& k : platform_common.key_state_table)
            k = 0;
        world_reset_game_hooks();
        camera_hooks = {};
        fake_sound_output_stop();
        demo_machine_stop();
    }

    player_object* start(vec3 position, float yaw)
    {
        world_deps_reset();
        fake_sound_output_start();
        actors_install_hooks();
        for (int i = 0; i < KEY_ACTIONS; ++i)
            platform_common.key_bindings[i] = default_key_bindings[0][i];
        demo_level_start_world(320, 200, 256, room_load);
        for (room* r = world.room_list; r; r = r->next)
            if (!r->physics) {
                r->physics = new room_physics;
                room_physics_init(r->physics);
            }
        level_systems_start();
        // As a level start does: every run draws the same random numbers.
        crt_srand(1001);
        random_seed(1001);
        object_placement placement{};
        placement.position = position;
        placement.scale = {1, 1, 1};
        placement_matrix(&placement.transform, &placement);
        player_create(&placement, yaw);
        world_seed_rendered_rooms(world.camera_room);
        return world.current_player;
    }

    void frame(const std::vector<key_span>& script, int n)
    {
        hold_keys(script, n);
        world_step(FRAME_TIME);
        vidsys_lock_page();
        world_draw_frame(FRAME_TIME);
        vidsys_unlock_page();
        ++raster.frame_counter;
        // Every sound ends with its frame, so that each start is heard.
        sounds_stop_all();
    }

    void compare_golden(const std::string& name)
    {
        pc_video_present();
        SCOPED_TRACE(name);
        EXPECT_EQ(golden_compare(name, pc_host().last_frame()), "");
    }

    void finish()
    {
        platform_common.record_mode = 2;  // no level-end dump
        world_free_objects();
        platform_common.record_mode = 0;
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
        std::vector<int> walk_steps;  // frames of the footsteps while walking
        for (int n = 0; n < 130; ++n) {
            const std::vector<int>& started = fake_sound_output.started;
            const size_t plays = started.size();
            frame(script, n);
            for (size_t i = plays; i < started.size(); ++i)
                if ((started[i] == left_step || started[i] == right_step) && n >= 15 && n < 60)
                    walk_steps.push_back(n);
            const vec3 at = p->mover.phys.position;
            ASSERT_FALSE(std::isnan(at.x) || std::isnan(at.y) || std::isnan(at.z)) << n;
            if (n == 14)
                start_z = at.z;
            if (n >= 20) {
                highest = std::fmax(highest, at.y);
                lowest = std::fmin(lowest, at.y);
            }
            const player_attack_state& attack = actors_state.player_attack;
            punched |= attack.phase != 0 && attack.kind == ATTACK_PUNCH;
            // ARMS never blends: its punch frames snap into place.
            EXPECT_EQ(p->arms->flags & BODY_SMOOTH_ANIMS, 0u) << n;
            kicked |= attack.phase != 0 && attack.kind == ATTACK_KICK;
            if (next_golden < std::size(golden_frames) && n == golden_frames[next_golden]) {
                ++next_golden;
                compare_golden("frame" + std::to_string(n));
            }
        }
        const vec3 end = p->mover.phys.position;
        EXPECT_LT(end.z, start_z - 3.0f);      // walked north
        EXPECT_GT(p->orient.yaw.value, 0.3f);  // turned right
        EXPECT_NEAR(lowest, 0.9f, 0.1f);       // stood on the floor
        EXPECT_GT(highest, lowest + 0.8f);     // and jumped
        EXPECT_TRUE(punched);
        EXPECT_TRUE(kicked);
        EXPECT_NEAR(level_state.live.energy, 0.8f, 1e-5f);
        EXPECT_EQ(p->base.room, world.start_room);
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
        EXPECT_GT(highest, 3.0f);                          // climbed
        EXPECT_EQ(p->motion.current_mode, MOTION_GROUND);  // let go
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
        {ACTION_JUMP_SWIM, 85, 87},     {ACTION_JUMP_SWIM, 95, 97},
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
            stroked |=
                (mode == MOTION_SUBMERGED || mode == MOTION_WATER_SURFACE) && p->runner.float_timer > 0;
            if (next_golden < std::size(golden_frames) && n == golden_frames[next_golden]) {
                ++next_golden;
                compare_golden("pool" + std::to_string(n));
            }
        }
        EXPECT_TRUE(in_water);
        EXPECT_TRUE(stroked);
        EXPECT_LT(p->mover.phys.position.z, 29.0f);  // swam north
        EXPECT_LT(p->mover.phys.position.y, 0.5f);   // in the water
        finish();
    } catch (const trapped_exit& e) {
        ADD_FAILURE() << "ended in the fatal path: " << e.message;
    }
}

// Where each of the level's creatures went, by its ID.
struct creature_track {
    const char* id;
    bool seen = false;
    vec3 start{};
    float farthest = 0;  // from where it started
    float highest = 0;   // above where it started
};

object_base* object_by_id(const char* id)
{
    for (list_node* n = world.objects; n; n = n->next) {
        auto* o = static_cast<object_base*>(n->data);
        if (std::strcmp(o->id, id) == 0)
            return o;
    }
    return nullptr;
}

void follow(creature_track& t)
{
    object_base* o = object_by_id(t.id);
    if (!o || !o->ops->get_phys)
        return;
    const vec3 at = o->ops->get_phys(o)->position;
    ASSERT_FALSE(std::isnan(at.x) || std::isnan(at.y) || std::isnan(at.z)) << t.id;
    if (!t.seen) {
        t.seen = true;
        t.start = at;
    }
    t.farthest = std::fmax(t.farthest, vec3_length(vsub(at, t.start)));
    t.highest = std::fmax(t.highest, at.y - t.start.y);
}

// The player's round of the level, a leg at a time: set down at a place
// facing a way (yaw 0 north, pi/2 east), then the keys of the leg, frame
// numbers counted from the leg's start.
struct leg {
    int start;
    vec3 position;
    float yaw;
    std::vector<key_span> keys;
    const char* near = nullptr;  // the position is relative to this creature's
};

TEST_F(player_level_run, the_player_goes_round_the_level_for_3000_frames_among_its_creatures)
{
    const std::vector<leg> legs = {
        // North from the hall into the garden: the frog, the gem, the breeze.
        {0, {0, 1.8f, 4}, 0, {{ACTION_MOVE_FORWARD, 10, 150}, {ACTION_ROTATE_LEFT, 150, 170}}},
        // Onto the gem, from just south of it.
        {300, {0, 0.7f, 1.0f}, 0, {{ACTION_MOVE_FORWARD, 5, 40}}, "GEM"},
        // West: the sign, the corridor's spider, the vault's power-up.
        {450, {-5, 1.8f, 0}, -HALF_PI, {{ACTION_MOVE_FORWARD, 20, 400}, {ACTION_ROTATE_RIGHT, 260, 275}}},
        // East through the weapon corridor into the shaft and onto its sensor.
        {950,
         {10, 1.8f, 0},
         HALF_PI,
         {{ACTION_MOVE_FORWARD, 10, 200}, {ACTION_ROTATE_LEFT, 200, 215}, {ACTION_MOVE_FORWARD, 215, 300}}},
        // Up in the loft, beside the hole down the shaft, where the bat
        // swoops at the player.
        {1300, {29, 25.8f, 5}, -HALF_PI, {{ACTION_MOVE_FORWARD, 200, 260}, {ACTION_PUNCH, 300, 303}}},
        // South from the hall past the checkpoint to the pool, and a swim
        // above the shark and the driftwood.
        {1800,
         {0, 1.8f, 4},
         PI,
         {{ACTION_MOVE_FORWARD, 10, 400},
          {ACTION_JUMP_SWIM, 420, 422},
          {ACTION_JUMP_SWIM, 440, 442},
          {ACTION_ROTATE_LEFT, 460, 480}}},
        // Back in the hall: a climb of the rope, then a walk about.
        {2400,
         {-5, 1.0f, 6},
         0,
         {{ACTION_MOVE_FORWARD, 10, 200},
          {ACTION_MOVE_BACKWARD, 220, 226},
          {ACTION_JUMP_SWIM, 222, 225},
          {ACTION_ROTATE_RIGHT, 300, 330},
          {ACTION_MOVE_FORWARD, 330, 600}}},
    };
    creature_track creatures[] = {{"FROG"},  {"GEM"},       {"SPIDER"}, {"BAT"},
                                  {"SHARK"}, {"DRIFTWOOD"}, {"HUNTER"}, {"PACER"}};
    exit_trap trap;
    try {
        player_object* p = start(legs[0].position, legs[0].yaw);
        std::set<std::string> rooms;
        std::vector<key_span> keys;
        size_t next_leg = 0;
        float bat_nearest = 1e9f;
        for (int n = 0; n < 3000; ++n) {
            if (next_leg < legs.size() && n == legs[next_leg].start) {
                const leg& l = legs[next_leg++];
                vec3 place = l.position;
                if (l.near)
                    if (object_base* o = object_by_id(l.near))
                        place = vadd(place, o->position);
                phys_set_position(&p->mover.phys, place);
                p->mover.phys.velocity = {0, 0, 0};
                p->orient.yaw.value = l.yaw;
                keys = l.keys;
                for (key_span& k : keys) {
                    k.from += l.start;
                    k.to += l.start;
                }
            }
            frame(keys, n);
            const vec3 at = p->mover.phys.position;
            ASSERT_FALSE(std::isnan(at.x) || std::isnan(at.y) || std::isnan(at.z)) << n;
            rooms.insert(p->base.room->name);
            for (creature_track& t : creatures)
                follow(t);
            if (object_base* bat = object_by_id("BAT"); bat && n >= 1300 && n < 1800)
                bat_nearest = std::fmin(bat_nearest, vec3_length(vsub(bat->position, at)));
        }
        for (const char* name :
             {"HALL", "GARDEN", "CORR3", "VAULT", "CORR1", "SHAFT", "LOFT", "CORR2", "POOL"})
            EXPECT_EQ(rooms.count(name), 1u) << name;
        for (const creature_track& t : creatures)
            EXPECT_TRUE(t.seen) << t.id;
        // Each creature did what its controller does.
        const creature_track &frog = creatures[0], &gem = creatures[1], &spider = creatures[2],
                             &bat = creatures[3], &shark = creatures[4], &drift = creatures[5],
                             &hunter = creatures[6], &pacer = creatures[7];
        EXPECT_GT(frog.highest, 0.1f);  // hopped
        EXPECT_GT(frog.farthest, 0.5f);
        EXPECT_GT(gem.highest, 0.1f);  // hopped before it was taken
        ASSERT_NE(object_by_id("GEM"), nullptr);
        EXPECT_EQ(object_by_id("GEM")->enabled, 0);  // taken
        EXPECT_EQ(level_state.live.score, 100);
        EXPECT_GT(spider.farthest, 0.5f);  // crept about
        EXPECT_GT(bat.farthest, 2.0f);     // left its perch
        EXPECT_LT(bat_nearest, 2.0f);      // and swooped at the player
        EXPECT_GT(shark.farthest, 1.0f);   // circled
        EXPECT_GT(drift.farthest, 0.05f);  // drifted
        EXPECT_GT(hunter.farthest, 1.0f);  // went after the frog
        EXPECT_GT(pacer.farthest, 0.5f);   // paced round
        finish();
    } catch (const trapped_exit& e) {
        ADD_FAILURE() << "ended in the fatal path: " << e.message;
    }
}

// Each creature seen from a few units away, the player facing it: one
// picture a moment later (the bat's once it has left its perch).
TEST_F(player_level_run, each_creature_is_seen_where_it_lives)
{
    struct sighting {
        const char* id;
        vec3 from;  // the player's place, relative to the creature
        int frames;
        bool moves;  // by then
    } sightings[] = {
        {"FROG", {0, 0.6f, 2.5f}, 300, true}, {"GEM", {2, 0.6f, 2}, 90, true},
        {"SPIDER", {3, 0.65f, 0}, 90, true},  {"BAT", {8, -4.6f, 8}, 288, true},
        {"SHARK", {0, 0.5f, 5}, 15, true},    {"DRIFTWOOD", {0, 0.5f, 4}, 45, true},
    };
    exit_trap trap;
    try {
        player_object* p = start({0, 1.8f, 4}, 0);
        for (const sighting& s : sightings) {
            SCOPED_TRACE(s.id);
            object_base* o = object_by_id(s.id);
            ASSERT_NE(o, nullptr);
            const vec3 place = vadd(o->position, s.from);
            phys_set_position(&p->mover.phys, place);
            // Moving slowly towards it, so that a player set down in the
            // water looks ahead rather than down.
            vec3 towards{-s.from.x, 0, -s.from.z};
            vec3_normalize(towards);
            p->mover.phys.velocity = vscale(towards, 0.5f);
            p->orient.yaw.value = std::atan2(-s.from.x, s.from.z);
            // The room's objects become active once it is drawn.
            world_seed_rendered_rooms(p->mover.phys.room);
            const vec3 before = o->position;
            float farthest = 0;
            for (int n = 0; n < s.frames; ++n) {
                frame({}, n);
                farthest = std::fmax(farthest, vec3_length(vsub(o->position, before)));
            }
            compare_golden(std::string("seen_") + s.id);
            EXPECT_EQ(farthest > 0.01f, s.moves);
        }
        finish();
    } catch (const trapped_exit& e) {
        ADD_FAILURE() << "ended in the fatal path: " << e.message;
    }
}

// The loft's bat swoops at a player who stands still below its perches:
// each pass ends and the bat flies back to a perch and hangs there, and
// it goes on flying its round.
TEST_F(player_level_run, the_bats_pass_at_a_player_standing_still_ends_at_its_perch)
{
    exit_trap trap;
    try {
        player_object* p = start({0, 1.8f, 4}, 0);
        phys_set_position(&p->mover.phys, {29, 25.8f, 5});
        p->mover.phys.velocity = {0, 0, 0};
        p->orient.yaw.value = -HALF_PI;
        world_seed_rendered_rooms(p->mover.phys.room);
        object_base* bat_object = object_by_id("BAT");
        ASSERT_NE(bat_object, nullptr);
        const auto* bat =
            reinterpret_cast<const bat_controller*>(reinterpret_cast<intelligent_actor*>(bat_object)->ctrl);
        // Frames (at 30 a second) of the bat's first pass, of its end, and
        // of its next rest at a perch.
        int attack_from = -1, attack_to = -1, perched = -1;
        for (int n = 0; n < 1800 && perched < 0; ++n) {
            frame({}, n);
            if (bat->state == BAT_ATTACKING && attack_from < 0)
                attack_from = n;
            else if (bat->state != BAT_ATTACKING && attack_from >= 0 && attack_to < 0)
                attack_to = n;
            else if (bat->state == BAT_WAITING && attack_to >= 0)
                perched = n;
        }
        ASSERT_GE(attack_from, 0) << "the bat never swooped";
        EXPECT_GE(attack_to, 0) << "the pass that began at frame " << attack_from << " never ended";
        ASSERT_GE(perched, 0) << "the bat never hung at a perch again";
        const vec3 perch = bat->waypoints[bat->waypoint];
        EXPECT_LT(vec3_length(vsub(bat_object->position, perch)), 1.0f);
        finish();
    } catch (const trapped_exit& e) {
        ADD_FAILURE() << "ended in the fatal path: " << e.message;
    }
}

}  // namespace
