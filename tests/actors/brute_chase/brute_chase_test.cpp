// The brute of the demo world's depths, in the level as the game starts it
// by name, one frame of 1/30 s per step of the state machine on the
// virtual clock, the player driven by keys only. The brute sleeps in its
// lair south of the gate; the player walks into the lair's door (its zone
// wakes the brute), backs away west along the gate's south wall and waits
// there facing the door. The wall between the lair and the gate stands in
// the straight line from the brute to the player, so the brute's path runs
// through the door round the wall's end. Once it is near, the player's
// keys follow it: turn towards it, step in, punch and kick, until it dies.
// Frames of the chase, the attack and the beaten brute are compared with
// the pictures under golden/ (VURDA_UPDATE_GOLDENS=1 writes them).
#include <cmath>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "actors/land_ai.h"
#include "actors/player.h"
#include "core/list.h"
#include "core/resource.h"
#include "graphics/video/vidsys.h"
#include "host/host.h"
#include "platform/common/actions.h"
#include "platform/common/common_state.h"
#include "platform/common/keyboard.h"
#include "platform/dos/dos_platform.h"
#include "platform/pc/machine.h"
#include "platform/pc/video.h"
#include "shell/config.h"
#include "shell/frame_clock.h"
#include "shell/level.h"
#include "shell/startup.h"
#include "shell/state_machine.h"
#include "tests/support/exit_trap.h"
#include "tests/support/golden/golden.h"
#include "tests/support/headless_dos/headless_dos.h"
#include "tests/support/test_files.h"
#include "world/classes/intelligent_actor.h"
#include "world/game_hooks.h"
#include "world/level_state.h"
#include "world/objects/object.h"
#include "world/world.h"

namespace {

constexpr float CHASE_FRAME = 1.0f / 30;
constexpr int CHASE_FRAMES = 660;
constexpr int CHASE_START_STEPS = 20;  // state machine steps until play begins

// The lair's north wall (world z) with its door, x in [-2, 2].
constexpr float LAIR_WALL_Z = 6.0f;
constexpr float LAIR_DOOR_HALF_WIDTH = 2.0f;
// A path's turn round the wall's end lies this near the wall's line.
constexpr float DOOR_TURN_REACH = 1.0f;
// The door zone of the lair, world z.
constexpr float DOOR_ZONE_FROM_Z = 6.0f;
constexpr float DOOR_ZONE_TO_Z = 8.0f;

// Which actions are held during which frames [from, to).
struct held_keys {
    int action;
    int from;
    int to;
};

// Facing north at the gate's start: turn to face south, walk into the
// lair's door, back off north, slide west (right, facing south) along the
// wall and turn left to face the door.
const held_keys approach_keys[] = {
    {ACTION_ROTATE_RIGHT, 5, 33},   {ACTION_MOVE_FORWARD, 45, 68},  {ACTION_MOVE_BACKWARD, 80, 105},
    {ACTION_SLIDE_RIGHT, 110, 140}, {ACTION_ROTATE_LEFT, 150, 160},
};
// From this frame on the player fights whatever brute is near.
constexpr int FIGHT_FROM = 330;
// The fighter turns to the brute beyond this angle, steps in while it is
// between these distances, and strikes at this distance or nearer.
constexpr float FIGHT_AIM = 0.15f;
constexpr float FIGHT_STEP_FROM = 1.2f;
constexpr float FIGHT_STEP_TO = 2.5f;
constexpr float FIGHT_REACH = 1.4f;
constexpr int FIGHT_BEAT = 12;  // frames between blows, punch and kick in turn

// The dead brute lies 2 to 5 seconds before its body goes.
constexpr int BODY_STAYS_FRAMES_MIN = 60;
constexpr int BODY_STAYS_FRAMES_MAX = 150;

// Frames compared with golden pictures: the brute in the door, the brute
// punching the player, the beaten brute on the floor (two seconds after
// its death, before its body goes).
const struct {
    int frame;
    const char* name;
} chase_goldens[] = {{290, "chase"}, {360, "attack"}, {480, "beaten"}};

void press(int action)
{
    platform_common.key_state_table[platform_common.key_bindings[action]] = KEY_STATE_DOWN;
}

bool in_state(const landai_controller* c, int entry) { return (c->state >> 1) == (entry >> 1); }

intelligent_actor* actor_by_id(const char* id)
{
    for (list_node* n = world.objects; n; n = n->next) {
        auto* object = static_cast<object_base*>(n->data);
        if (std::strcmp(object->id, id) == 0)
            return reinterpret_cast<intelligent_actor*>(object);
    }
    return nullptr;
}

// The keys of frame n: the approach, then the fight (none once the
// brute's body is gone).
void chase_keys(int n, const phys_object* hero, float hero_yaw, const intelligent_actor* brute,
                const landai_controller* c)
{
    for (uint8_t& k : platform_common.key_state_table)
        k = 0;
    for (const held_keys& h : approach_keys)
        if (n >= h.from && n < h.to)
            press(h.action);
    if (n < FIGHT_FROM || !brute)
        return;
    const vec3& at = brute->mover.phys.position;
    const float dx = at.x - hero->position.x, dz = at.z - hero->position.z;
    const float dist = std::hypot(dx, dz);
    const float off = std::remainder(std::atan2(dx, -dz) - hero_yaw, TWO_PI);
    if (off > FIGHT_AIM)
        press(ACTION_ROTATE_RIGHT);
    else if (off < -FIGHT_AIM)
        press(ACTION_ROTATE_LEFT);
    // The beaten brute is only looked at, down on the floor.
    if (in_state(c, ENTER_DIE)) {
        press(ACTION_LOOK_DOWN);
        return;
    }
    if (dist > FIGHT_STEP_FROM && dist < FIGHT_STEP_TO && std::fabs(off) < 0.5f)
        press(ACTION_MOVE_FORWARD);
    if (dist < FIGHT_REACH && std::fabs(off) < 0.4f && n % FIGHT_BEAT < 3)
        press((n / FIGHT_BEAT) % 2 ? ACTION_KICK : ACTION_PUNCH);
}

class brute_chase : public ::testing::Test {
protected:
    void SetUp() override
    {
        headless_dos_start();
        // A game folder of its own: the demo world and a 256-colour screen.
        copy_files_here(VURDA_DEMO_DATA_DIR, {"main.wpr", "depths.wpr", "vurda.gam"});
        write_file(CONFIG_FILE_NAME, "R320x200x256 0\r\nM9\r\nS9\r\nFMV=OFF\r\nPATH=\r\nL0\r\n");
        frame_clock = {[] { return CHASE_FRAME; }, [](float) {}};
    }

    void TearDown() override
    {
        for (uint8_t& k : platform_common.key_state_table)
            k = 0;
        frame_clock = {};
        platform_dos_reset();
        pc_machine_shutdown();
    }

    temp_directory game_folder_;
};

TEST_F(brute_chase, the_brute_wakes_chases_the_player_round_the_wall_punches_and_is_beaten)
{
    exit_trap trap;
    try {
        std::string archive_switch = "-Wdepths.wpr";
        std::string level = "depths";
        char* argv[] = {const_cast<char*>("vurda"), archive_switch.data(), level.data(), nullptr};
        vurda_init(3, argv);
        for (int i = 0; i < CHASE_START_STEPS && state_machine.game_state != GAME_STATE_PLAYING; ++i)
            game_state_step();
        ASSERT_EQ(state_machine.game_state, GAME_STATE_PLAYING);

        intelligent_actor* brute = actor_by_id("BRUTE");
        ASSERT_NE(brute, nullptr);
        ASSERT_EQ(brute->ctrl->tick, landai_update);
        const auto* c = reinterpret_cast<const landai_controller*>(brute->ctrl);
        const float brute_radius = c->own_radius;
        const vec3 lair = brute->mover.phys.position;
        const phys_object* hero = world_game.player_get_phys(world.current_player);

        int woke = -1, attacked = -1, punched = -1, died = -1;
        bool turns_in_door = false;
        int longest_path = 0;                      // points of the brute's paths while in its lair
        float crossed_x = 1e9f;                    // where the brute came through the wall's line
        float hero_stand_x = 0, hero_stand_z = 0;  // where the player waited
        float lowest_health = 1;
        vec3 dead_at{};
        float moved_after_rest = 0;
        // What the brute was at its last frame, and when its body went.
        int hit_count = 0, removed = -1;
        float health = 0;
        bool dying = false, attacking = false;
        size_t next_golden = 0;
        for (int n = 0; n < CHASE_FRAMES; ++n) {
            chase_keys(n, hero, world.current_player->orient.yaw.value, brute, c);
            const vec3 before = brute ? brute->mover.phys.position : vec3{};
            const bool was_asleep = brute && in_state(c, ENTER_SLEEP);
            vidsys_lock_page();
            game_state_step();
            vidsys_unlock_page();
            ASSERT_EQ(state_machine.game_state, GAME_STATE_PLAYING) << "frame " << n;
            if (brute && actor_by_id("BRUTE") != brute) {
                // Only its death ends its object (and frees its records).
                ASSERT_GE(died, 0) << "the living brute was removed, frame " << n;
                ASSERT_EQ(actor_by_id("BRUTE"), nullptr) << "frame " << n;
                removed = n;
                brute = nullptr;
                c = nullptr;
            }
            if (next_golden < std::size(chase_goldens) && n == chase_goldens[next_golden].frame) {
                pc_video_present();
                SCOPED_TRACE(chase_goldens[next_golden].name);
                EXPECT_EQ(golden_compare(chase_goldens[next_golden].name, pc_host().last_frame()), "");
                ++next_golden;
            }
            if (!brute)
                continue;
            const vec3& at = brute->mover.phys.position;

            if (was_asleep) {
                EXPECT_LT(std::hypot(at.x - lair.x, at.z - lair.z), 0.01f) << "moved asleep, frame " << n;
                if (!in_state(c, ENTER_SLEEP)) {
                    woke = n;
                    // Woken by the door zone, with the player in it.
                    EXPECT_GE(hero->position.z, DOOR_ZONE_FROM_Z) << n;
                    EXPECT_LE(hero->position.z, DOOR_ZONE_TO_Z) << n;
                    EXPECT_TRUE(in_state(c, ENTER_WAKE_UP)) << c->state;
                }
            }
            if (attacked < 0 && in_state(c, ENTER_ATTACK))
                attacked = n;
            // Its paths out of the lair: a turn in the door, round the wall.
            if (in_state(c, ENTER_ATTACK) && at.z > LAIR_WALL_Z + c->own_radius) {
                longest_path = std::max(longest_path, c->path_count);
                for (int i = 1; i + 1 < c->path_count; ++i) {
                    const vec3 corner = landai_path_point(c, i);
                    turns_in_door |= std::fabs(corner.x) < LAIR_DOOR_HALF_WIDTH &&
                                     std::fabs(corner.z - LAIR_WALL_Z) < DOOR_TURN_REACH;
                }
            }
            if (before.z > LAIR_WALL_Z && at.z <= LAIR_WALL_Z && crossed_x > 1e8f) {
                crossed_x = before.x + (at.x - before.x) * (before.z - LAIR_WALL_Z) / (before.z - at.z);
                hero_stand_x = hero->position.x;
                hero_stand_z = hero->position.z;
            }
            if (punched < 0 && in_state(c, ENTER_PUNCH))
                punched = n;
            lowest_health = std::fmin(lowest_health, level_state.live.health);
            if (died < 0 && in_state(c, ENTER_DIE)) {
                died = n;
                dead_at = at;
            }
            // A second after its death the body lies still.
            if (died >= 0 && n == died + 30)
                dead_at = at;
            if (died >= 0 && n > died + 30)
                moved_after_rest =
                    std::fmax(moved_after_rest, std::hypot(at.x - dead_at.x, at.z - dead_at.z));
            hit_count = c->hit_count;
            health = c->health;
            dying = in_state(c, ENTER_DIE);
            attacking = c->active_attack != nullptr;
        }

        // Asleep until the player came to the door, then awake and hunting.
        ASSERT_GE(woke, 0) << "the brute never woke";
        ASSERT_GT(attacked, woke);
        // The straight line from the lair to where the player waited runs
        // into the wall beside the door; the brute's path had more than one
        // leg, and the brute came through the door, clear of its sides.
        const float t = (lair.z - LAIR_WALL_Z) / (lair.z - hero_stand_z);
        EXPECT_GT(std::fabs(lair.x + (hero_stand_x - lair.x) * t), LAIR_DOOR_HALF_WIDTH);
        EXPECT_GE(longest_path, 3) << "a path of more than one segment";
        EXPECT_TRUE(turns_in_door);
        ASSERT_LT(crossed_x, 1e8f) << "the brute never left its lair";
        EXPECT_LE(std::fabs(crossed_x), LAIR_DOOR_HALF_WIDTH - brute_radius);
        // It punched and its blows hurt the player.
        ASSERT_GT(punched, attacked);
        EXPECT_LE(lowest_health, 0.9f);
        EXPECT_GT(level_state.live.health, 0.0f);
        // The player's blows beat it: it took several, died and lies still.
        ASSERT_GT(died, punched) << "the brute was not beaten";
        EXPECT_GE(hit_count, 3);
        EXPECT_LE(health, 0.0f);
        EXPECT_TRUE(dying);
        EXPECT_FALSE(attacking);
        EXPECT_LT(moved_after_rest, 0.01f);
        EXPECT_GE(level_state.live.attacks_landed, 3);
        // Its body lies a few seconds after its death, then goes, and the
        // level counts the kill.
        ASSERT_GE(removed, 0) << "the brute's body never went";
        EXPECT_GT(removed - died, BODY_STAYS_FRAMES_MIN);
        EXPECT_LT(removed - died, BODY_STAYS_FRAMES_MAX);
        EXPECT_EQ(level_state.live.enemies_killed, 1);

        level_end();
        vurda_deinit();
        resource_reset();
    } catch (const trapped_exit& e) {
        ADD_FAILURE() << "ended in the fatal path: " << e.message;
    }
}

}  // namespace
