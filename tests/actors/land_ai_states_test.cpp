// The land creature's state machine on the room's path-finding area, with
// the animation modes scripted by the test: asleep, woken, chasing and
// punching the hero; stunned, killed; turning, pounding and falling.
#include <algorithm>
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "actors/land_ai.h"
#include "actors/pathfind/mapman.h"
#include "core/random.h"
#include "platform/common/vidman.h"
#include "tests/support/fake_platform/fake_platform.h"
#include "tests/actors/land_ai_fixture.h"
#include "tests/support/exit_trap.h"
#include "world/physics/gravity.h"
#include "world/world.h"

namespace {

// Each state has an entry value and a running value that differ in the lowest bit. A test forces a
// state by storing the ENTER_ value; the next substep does the entry work and goes on to the
// running value, which these constants name.
constexpr int SLEEPING = ENTER_SLEEP ^ 1;
constexpr int WAKING = ENTER_WAKE_UP ^ 1;
constexpr int ATTACKING = ENTER_ATTACK ^ 1;
constexpr int PUNCHING = ENTER_PUNCH ^ 1;
constexpr int STUNNED = ENTER_HIT ^ 1;
constexpr int DEAD = ENTER_DIE ^ 1;
constexpr int LURKING = ENTER_LURKING ^ 1;
constexpr int FALLING = ENTER_FALLING ^ 1;

// A message list with a single entry. The name is what turns up in creature_.sent when the list is
// played, so tests can tell the lists apart.
std::string list(const std::string& key, const std::string& name)
{
    return "  " + key + " {\n" + anim_record(name) + "  }\n";
}

class land_ai_states : public land_ai_test {
protected:
    void SetUp() override
    {
        land_ai_test::SetUp();
        // Both random generators get fixed seeds, so that the creature's random choices are the
        // same on each run.
        random_seed(99);
        crt_srand(1);
        // The area comes from this fixture and not from the base one; the last test of the file
        // relies on that to run without any.
        load_area();
    }
    // A creature that lurks, chases and punches.
    void make(const std::string& extra, const std::string& lists = "", vec3 at = {0, 0.5f, -6},
              float yaw = PI)
    {
        std::vector<std::string> keys = required_lists();
        keys.push_back("DEATH_MESSAGES");
        // Dodging is switched off so that it can't interrupt the states under test. The lists
        // argument goes in behind the punches and stuns, inside the message list, so it can hold
        // plain attributes as well as lists.
        make_creature(land_creature_lines("RANDOM_DODGE FALSE\nDODGE FALSE\n" + extra, keys,
                                          PUNCH_LIST + STUN_LIST + lists),
                      at, yaw);
    }
    // A horizontal blow from straight ahead: damage 1.
    void hit_from_ahead()
    {
        // The heading for a yaw is (sin yaw, -cos yaw) in x and z, and the blow is placed one unit
        // along it. With make's defaults, z = -6 and yaw PI, that is z = -5.
        const vec3 p = creature_.mover.phys.position;
        const float yaw = creature_.orient.yaw.value;
        send("CONTENTS GET_HIT\nPOSITION " + std::to_string(p.x + std::sin(yaw)) + " " + std::to_string(p.y) +
             " " + std::to_string(p.z - std::cos(yaw)) + "\nIMPULSE 1 0 0");
    }
    // Moves the room's map up or down: lifted by 5 it is out of every
    // lookup's reach and the creature is off the map.
    static void lift_map(float dy) { mapman_area_get(0)->org_point.y += dy; }
    // Substeps while the creature runs the state (at most limit); true
    // when it left it.
    bool leaves(int running, int limit)
    {
        // The state is tested before each substep, so the loop stops on the very substep that
        // leaves it and the caller sees the creature at that moment.
        for (int i = 0; i < limit && c_->state == running; ++i)
            substep();
        return c_->state != running;
    }
    int sent_count(const std::string& name) const
    {
        int n = 0;
        for (const std::string& s : creature_.sent)
            n += s == name;
        return n;
    }
};

// Follows one creature through the whole chain. The test plays the part of the animation: set_mode
// supplies the mode that each state waits for.
TEST_F(land_ai_states, a_sleeper_wakes_chases_and_punches)
{
    make("START_ASLEEP TRUE", list("SLEEP_MESSAGES", "SLEEP") + list("WAKE_UP_MESSAGES", "WAKE"));
    substep();
    EXPECT_EQ(c_->state, SLEEPING);
    EXPECT_EQ(last_sent(), "SLEEP");
    set_mode(60);
    frames(3);
    EXPECT_EQ(c_->state, SLEEPING);
    // Mode 60 keeps the sleep going; 61 has the list sent a second time while the creature stays
    // asleep.
    set_mode(61);
    substep();
    EXPECT_EQ(sent_count("SLEEP"), 2);

    send("CONTENTS WAKE_UP");
    substep();
    EXPECT_EQ(c_->state, WAKING);
    EXPECT_EQ(last_sent(), "WAKE");
    // Waking up also gives the creature its home area.
    EXPECT_NE(c_->home_area, nullptr);

    set_mode(64);
    ASSERT_TRUE(run_until_state(ATTACKING, 50));
    const float start = c_->dist_to_vurda;
    ASSERT_TRUE(run_until_state(PUNCHING, 3000)) << "distance " << c_->dist_to_vurda;
    EXPECT_LT(c_->dist_to_vurda, start);
    // The chase ends in a punch only once the hero is within the punch's own starting distance.
    EXPECT_LE(c_->dist_to_vurda, c_->punches[0].init_dist);
    EXPECT_EQ(last_sent(), "PUNCH");

    // The two modes must be seen in this order, each for a substep, for the punch to run its
    // course. The delay left behind holds off the next punch.
    set_mode(51);
    substep();
    set_mode(53);
    substep();
    EXPECT_NE(c_->state, PUNCHING);
    EXPECT_GT(c_->punch_delay_timer, 0);
}

// A mode the state doesn't know stops the game with the state's name instead of leaving the
// creature asleep for good.
TEST_F(land_ai_states, the_sleep_animation_must_report_known_modes)
{
    make("START_ASLEEP TRUE", list("SLEEP_MESSAGES", "SLEEP"));
    substep();
    set_mode(62);
    EXPECT_FATAL(substep(), "sleep_state: anim_mode is bad\n");
}

TEST_F(land_ai_states, a_hit_stuns_and_the_stun_ends_walking)
{
    make("");
    hero_at({8, 4, 8});  // out of reach: the creature lurks
    // The creature has to be started before the blow, since messages that come earlier are
    // dropped.
    frames(1);
    hit_from_ahead();
    substep();
    EXPECT_EQ(c_->state, STUNNED);
    EXPECT_EQ(last_sent(), "STUN");
    // The default health of 45 less the full damage of 1.
    EXPECT_FLOAT_EQ(c_->health, 44);
    EXPECT_EQ(c_->recent_hits, 1);
    // Mode 43 keeps the stun running and 44 ends it.
    set_mode(43);
    frames(1);
    EXPECT_EQ(c_->state, STUNNED);
    set_mode(44);
    substep();
    EXPECT_NE(c_->state, STUNNED);
    EXPECT_EQ(c_->gait_request, GAIT_WALK);
    // Either walk may be picked, so both are accepted.
    EXPECT_TRUE(last_sent() == "WALK0_MESSAGES" || last_sent() == "WALK1_MESSAGES") << last_sent();
}

// The blow's damage of 1 lies under the threshold of 2. It still costs health but doesn't
// interrupt the walk.
TEST_F(land_ai_states, a_light_hit_on_a_walker_is_shaken_off)
{
    make("", "  DAMAGE_THRESHOLD 2\n");
    hero_at({8, 4, 8});
    frames(20);
    ASSERT_TRUE(c_->gait_kind >= ANIM_WALK0 && c_->gait_kind <= ANIM_WALK3) << int(c_->gait_kind);
    // Only messages sent from here on are searched, so that nothing from before the blow can fail
    // the test.
    const size_t before = creature_.sent.size();
    hit_from_ahead();
    substep();
    EXPECT_FLOAT_EQ(c_->health, 44);
    EXPECT_NE(c_->state, STUNNED);
    for (size_t i = before; i < creature_.sent.size(); ++i)
        EXPECT_NE(creature_.sent[i], "STUN");
}

TEST_F(land_ai_states, a_hit_that_ends_the_health_kills)
{
    // A blow of 1 brings the health to exactly 0, which already counts as dead.
    make("INIT_HEALTH 1");
    hero_at({8, 4, 8});
    frames(1);
    hit_from_ahead();
    substep();
    EXPECT_EQ(c_->state, DEAD);
    EXPECT_LE(c_->health, 0);
    EXPECT_EQ(last_sent(), "DEATH_MESSAGES");
    EXPECT_FLOAT_EQ(creature_.base.lifetime, 0.001f);
}

// The health stands at 0 from the start, yet the creature must not die of it: a blow leads to the
// stun and takes nothing off.
TEST_F(land_ai_states, an_invulnerable_creature_is_stunned_but_not_hurt)
{
    make("INIT_HEALTH 0");
    hero_at({8, 4, 8});
    frames(1);
    hit_from_ahead();
    substep();
    EXPECT_EQ(c_->state, STUNNED);
    EXPECT_EQ(c_->health, 0);
}

TEST_F(land_ai_states, an_instant_turn_of_ninety_degrees_takes_five_frames)
{
    make("");
    hero_at({8, 4, 8});
    frames(1);
    // Force the turn at the start of a frame.
    while (world.substep_count % WORLD_SUBSTEPS != 0)
        substep();
    // The controller and the body each hold a yaw; both are set so that the turn starts from the
    // same heading.
    c_->yaw = 0;
    creature_.orient.yaw.value = 0;
    c_->target_yaw = HALF_PI;
    c_->state = ENTER_ITURN;
    substep();
    // INSTANT_TURNING_FRAMES is 5 by default, so each frame turns 90 / 5 = 18 degrees. The step is
    // taken in the first substep of a frame, which is why the test lines itself up with a frame
    // first.
    EXPECT_NEAR(c_->yaw, HALF_PI / 5, 1e-4f);
    for (int frame = 2; frame <= 5; ++frame) {
        for (int i = 0; i < WORLD_SUBSTEPS; ++i)
            substep();
        EXPECT_NEAR(c_->yaw, frame * HALF_PI / 5, 1e-4f) << frame;
        EXPECT_EQ(c_->state, ENTER_ITURN ^ 1);
    }
    // The fifth frame completes the angle but still belongs to the turn; the state is left in the
    // frame after it.
    for (int i = 0; i < WORLD_SUBSTEPS; ++i)
        substep();
    EXPECT_NE(c_->state, ENTER_ITURN ^ 1);
    EXPECT_GT(c_->iturn_timer, 0);
}

// The animation's length sets how long the turn lasts, so the turn rate has to bring the whole gap
// round in that time: no less, or the creature walks off in the wrong direction.
TEST_F(land_ai_states, a_walking_turn_turns_the_whole_gap_at_one_rate)
{
    struct turn_case {
        float degrees;        // the target's bearing off the heading
        const char* started;  // the list sent when the turn starts
        const char* ended;    // the walk it goes on with
    };
    const turn_case cases[] = {
        {90, "WALK_RIGHT", "WALK0_MESSAGES"},  // wide: 120 degrees a second
        {50, "SWALK_RIGHT", "WALK0_MESSAGES"},  // small: the whole gap in 0.55 s
        {-90, "WALK_LEFT", "WALK2_MESSAGES"},
    };
    for (const turn_case& t : cases) {
        SCOPED_TRACE(t.degrees);
        make("", list("WALK_LEFT_MESSAGES", "WALK_LEFT") + list("WALK_RIGHT_MESSAGES", "WALK_RIGHT") +
                     list("SWALK_LEFT_MESSAGES", "SWALK_LEFT") + list("SWALK_RIGHT_MESSAGES", "SWALK_RIGHT"),
             {0, 0.5f, 0}, 0);
        hero_at({8, 4, 8});
        frames(1);
        // The target t.degrees off the heading, far ahead.
        const float bearing = c_->yaw + t.degrees * DEGREE;
        const vec3 p = creature_.mover.phys.position;
        // The target lies 6 units away along the bearing, using the same (sin, -cos) heading as
        // the blows.
        c_->target = {p.x + 6 * std::sin(bearing), p.y, p.z - 6 * std::cos(bearing)};
        c_->state = ENTER_WTURN;
        set_mode(0);
        substep();  // no foot phase yet: the turn waits
        ASSERT_EQ(c_->turning, 0);
        // A right turn starts on mode 1 and a left turn on mode 3. The sign was worked out in the
        // substep before, so that one can't be skipped.
        set_mode(c_->yaw_sign > 0 ? 1 : 3);
        substep();
        ASSERT_EQ(c_->turning, 1);
        EXPECT_EQ(last_sent(), t.started);
        // The animation lasts as long as the gap measured at the start
        // takes at the turn's rate; by its end the whole gap is turned.
        const float gap = c_->yaw_gap;
        const float start = c_->yaw;
        // From 67 degrees up the rate is fixed: 90 degrees take 90 / 120 = 0.75 s. Below that the
        // time is fixed, so 50 degrees in 0.55 s means about 91 degrees a second. At 67 degrees
        // both rules give nearly the same time.
        const float seconds = gap >= 67 * DEGREE ? gap / (120 * DEGREE) : 0.55f;
        set_mode(80);
        for (int i = 0; i < static_cast<int>(std::lround(seconds / dt_)); ++i)
            substep();
        EXPECT_NEAR(std::fabs(angle_diff(c_->yaw, start)), gap, 0.012f);
        set_mode(81);
        // Remembers where the next message will land, so that the first one after the turn is
        // checked even if more follow in the same substep.
        const size_t before = creature_.sent.size();
        substep();
        EXPECT_NE(c_->state, ENTER_WTURN ^ 1);
        ASSERT_GT(creature_.sent.size(), before);
        EXPECT_EQ(creature_.sent[before], t.ended);
    }
}

TEST_F(land_ai_states, a_small_gap_gives_up_the_walking_turn)
{
    make("", list("WALK_LEFT_MESSAGES", "WALK_LEFT") + list("WALK_RIGHT_MESSAGES", "WALK_RIGHT"), {0, 0.5f, 0}, 0);
    hero_at({8, 4, 8});
    frames(1);
    const vec3 p = creature_.mover.phys.position;
    // 20 degrees is too little for a walking turn.
    const float bearing = c_->yaw + 20 * DEGREE;
    c_->target = {p.x + 6 * std::sin(bearing), p.y, p.z - 6 * std::cos(bearing)};
    c_->state = ENTER_WTURN;
    // The foot phase is already right for a start, so the turn is given up because of the gap and
    // not because it is still waiting.
    set_mode(1);
    substep();
    // The substep only stores the next state, so the entry value is seen here and not LURKING.
    EXPECT_EQ(c_->state, ENTER_LURKING);
    EXPECT_EQ(c_->turning, 0);
}

TEST_F(land_ai_states, off_the_map_a_lurker_retrains_and_wanders_until_it_finds_the_map)
{
    make("", "", {0, 0.5f, 0}, 0);
    hero_at({8, 4, 8});
    frames(1);
    // The creature must have been on the map first, because retraining heads back to the last cell
    // it knew.
    ASSERT_TRUE(run_until_state(LURKING, 500));
    ASSERT_NE(c_->last_area, nullptr);
    lift_map(5);
    ASSERT_TRUE(run_until_state(ENTER_RETRAIN ^ 1, 3000));
    EXPECT_EQ(c_->gait_request, GAIT_WALK);
    // The way back to the last cell runs into the west wall; held there
    // for 2 s, the creature walks to points 2.5 away instead.
    c_->last_cell[0] -= 1000;
    // Stops on the substep that picks the first wander point. Any further steps would move the
    // creature and spoil the distance of 2.5 checked below.
    const bool wandered = [&] {
        for (int i = 0; i < 3000; ++i) {
            substep();
            if (c_->wander)
                return true;
        }
        return false;
    }();
    ASSERT_TRUE(wandered);
    const vec3 p = creature_.mover.phys.position;
    EXPECT_NEAR(std::hypot(c_->wander_target.x - p.x, c_->wander_target.z - p.z), 2.5f, 0.05f);
    // Back on the map it lurks again.
    lift_map(-5);
    EXPECT_TRUE(leaves(ENTER_RETRAIN ^ 1, 500));
    EXPECT_NE(c_->area, nullptr);
}

TEST_F(land_ai_states, off_the_map_a_creature_walks_straight_on_until_it_reaches_one)
{
    make("", "", {0, 0.5f, 6}, 0);
    hero_at({8, 4, 8});
    frames(1);
    lift_map(5);
    c_->state = ENTER_WFORWD;
    const vec3 start = creature_.mover.phys.position;
    const float heading = c_->yaw;
    for (int i = 0; i < 20; ++i)
        substep();
    EXPECT_EQ(c_->state, ENTER_WFORWD ^ 1);
    const vec3 p = creature_.mover.phys.position;
    // The path is split into the part along the heading and the part across it. For a heading of 0
    // that is along = -dz and across = dx.
    const float along = (p.x - start.x) * std::sin(heading) - (p.z - start.z) * std::cos(heading);
    const float across = (p.x - start.x) * std::cos(heading) + (p.z - start.z) * std::sin(heading);
    EXPECT_GT(along, 0.3f);
    // Sideways drift must stay under a tenth of the way covered.
    EXPECT_LT(std::fabs(across), 0.1f * along);
    lift_map(-5);
    EXPECT_TRUE(leaves(ENTER_WFORWD ^ 1, 100));
    EXPECT_NE(c_->area, nullptr);
}

TEST_F(land_ai_states, a_creature_landing_off_the_map_stops_and_stands)
{
    make("", "", {0, 6, 0}, 0);
    hero_at({8, 4, 8});
    lift_map(5);
    substep();  // the first substep starts the creature
    // The creature starts out marked as on the ground although it hangs at height 6, so the test
    // waits until the flag clears before it forces the state.
    for (int i = 0; i < 100 && c_->on_ground; ++i)
        substep();
    ASSERT_EQ(c_->on_ground, 0);
    c_->state = ENTER_WFORWD;
    for (int i = 0; i < 300 && !c_->on_ground; ++i)
        substep();
    ASSERT_EQ(c_->on_ground, 1);
    EXPECT_EQ(last_sent(), "STAND_MESSAGES");
    const vec3 landed = creature_.mover.phys.position;
    frames(10);
    // The state itself doesn't change on landing; only the gait does, so the creature stays put
    // until there is a map under it.
    EXPECT_EQ(c_->state, ENTER_WFORWD ^ 1);
    EXPECT_EQ(c_->gait_request, GAIT_STOP);
    EXPECT_NEAR(creature_.mover.phys.position.x, landed.x, 0.05f);
    EXPECT_NEAR(creature_.mover.phys.position.z, landed.z, 0.05f);
    lift_map(-5);
}

TEST_F(land_ai_states, a_pound_repeats_between_its_bounds)
{
    make("", list("POUND_MESSAGES", "POUND") + "  NUM_POUNDS_MIN 2\n  NUM_POUNDS_MAX 3\n");
    hero_at({8, 4, 8});
    frames(1);
    c_->state = ENTER_POUND;
    substep();
    ASSERT_EQ(last_sent(), "POUND");
    // Read after the first pound has been sent, this is still the full number, with the first one
    // included; played therefore starts at 1.
    const int wanted = c_->pounds_left;
    EXPECT_TRUE(wanted == 2 || wanted == 3) << wanted;
    int played = 1;
    // Each mode 5002 ends one pound. With 2 wanted, the first starts another and the second leaves
    // the state. Five rounds are more than the maximum of 3 needs.
    for (int i = 0; i < 5 && c_->state == (ENTER_POUND ^ 1); ++i) {
        set_mode(5002);
        substep();
        if (c_->state == (ENTER_POUND ^ 1))
            played += 1;
    }
    EXPECT_EQ(played, wanted);
    EXPECT_EQ(sent_count("POUND"), wanted);
}

TEST_F(land_ai_states, a_creature_in_the_air_falls_and_lurks_on_landing)
{
    make("", "", {0, 4, -6});
    hero_at({8, 4, 8});
    bool fell = false;
    // The loop must see the fall begin before it accepts its end, because the creature isn't in
    // FALLING on the first substeps either.
    for (int i = 0; i < 300 && !(fell && c_->state != FALLING); ++i) {
        substep();
        fell = fell || c_->state == FALLING;
    }
    EXPECT_TRUE(fell);
    EXPECT_NE(c_->state, FALLING);
    EXPECT_EQ(c_->on_ground, 1);
}

TEST_F(land_ai_states, the_map_overlay_stays_in_its_corner_of_a_small_frame)
{
    video_stand_in_reset();
    ASSERT_EQ(vidman_set_graphics(0, 320, 200, 0, 0, 0), 0);
    make("DRAW_MAP TRUE");
    hero_at({3, 0.5f, -3});
    const int pitch = vidman_bytes_per_line();
    uint8_t* page = vidman_get_target_page();
    ASSERT_NE(page, nullptr);
    // Fills the page with a marker value, so that any pixel that no longer holds it counts as
    // written.
    std::fill(page, page + pitch * 200, uint8_t(0xAB));
    frames(1);
    int inside = 0;
    int outside = 0;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 320; ++x) {
            // Rows are pitch bytes apart, which need not be the visible width of 320.
            const bool written = page[y * pitch + x] != 0xAB;
            if (x < 160 && y < 160)
                inside += written;
            else
                outside += written;
        }
    // Exactly 160 * 160 = 25600 means that the overlay covers its whole corner and leaves no gaps.
    EXPECT_EQ(inside, 160 * 160);
    EXPECT_EQ(outside, 0);
    vidman_shutdown();
}

// Uses the base fixture, which loads no area. The hero stands 2 units straight ahead, yet the
// creature is never started: it sends nothing and doesn't move.
TEST_F(land_ai_test, without_path_finding_areas_the_creature_stands_still)
{
    make_creature(land_creature_lines("", required_lists()), {0, 0.5f, -3}, PI);
    hero_at({0, 0.5f, -1});
    frames(20);
    EXPECT_EQ(c_->not_started, 1);
    EXPECT_TRUE(creature_.sent.empty());
    EXPECT_FLOAT_EQ(creature_.mover.phys.position.x, 0);
    EXPECT_FLOAT_EQ(creature_.mover.phys.position.z, -3);
}

}  // namespace
