// The land creature's attack moves and reactions on scripted animation
// modes: escape from a kick, dodges and what they learn, retreat, the boss,
// leap, jump, bites and the chucky bite; the hits that cut them short and
// the modes an animation must never report.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "actors/actors_state.h"
#include "actors/attack.h"
#include "actors/land_ai.h"
#include "actors/player.h"
#include "core/memory.h"
#include "core/random.h"
#include "core/maths.h"
#include "graphics/models/model.h"
#include "tests/actors/land_ai_fixture.h"
#include "tests/support/exit_trap.h"
#include "tools/writers/asset_writers.h"
#include "world/physics/physics.h"
#include "world/world.h"

namespace {

// Plays whole moves through real substeps while the test stands in for the animation. A test
// places the creature and the hero, lets a move begin by itself or writes its entry state, then
// sets animation modes one after another and checks the state, timers, velocities and messages
// after each. An entry state and its running state differ in the lowest bit, so running maps
// either one to the other. A mode set by a test is seen by the controller at the next substep.
// Table tests tear the bench down and set it up again between cases, so that timers, learned
// values and seeds do not leak from one case into the next.
constexpr int running(int entry) { return entry ^ 1; }

// The record carries the list's key as its NAME, so last_sent can be compared with the key itself.
std::string own_list(const std::string& key, const std::string& extra = "")
{
    return "  " + key + " {\n" + anim_record(key, extra) + "  }\n";
}

const std::string DODGES = own_list("DODGE_LEFT") + own_list("DODGE_RIGHT");

float flat_speed(const vec3& v) { return std::sqrt(v.x * v.x + v.z * v.z); }

class land_ai_moves : public land_ai_test {
protected:
    void SetUp() override
    {
        land_ai_test::SetUp();
        // Both random sources get fixed seeds, so picks and random timers repeat from run to run.
        // Cases that set the bench up again start from the same seeds.
        random_seed(5);
        crt_srand(7);
        load_area();
        give_jaw();
    }

    // Also called between the cases of a table. The controller goes first, while the body still
    // has its model, then the pose, then the instance it was made from.
    void TearDown() override
    {
        if (c_) {
            landai_destroy(&c_->base);
            mem_free(c_);
            // With c_ null the base class skips the controller and frees just the physics body.
            c_ = nullptr;
        }
        if (creature_.bdy.pose)
            model_pose_free(creature_.bdy.pose);
        if (creature_.bdy.instance)
            model_instance_free(creature_.bdy.instance);
        // Cleared so that a second teardown without a new model frees nothing twice.
        creature_.bdy.pose = nullptr;
        creature_.bdy.instance = nullptr;
        land_ai_test::TearDown();
    }

    // The creature's body gets a model with a part "jaw" for its blows;
    // the tests say when a blow lands.
    void give_jaw()
    {
        vrx_model jaw;
        // The box lies in front of the body's centre, since a creature at yaw 0 faces -z.
        jaw.objects = {vrx_box("jaw", {-0.2f, -0.2f, -0.6f}, {0.2f, 0.2f, -0.2f}, 1, false)};
        jaw.root = {0, mat34_identity, {}};
        // The model is written to the working directory, then loaded by its name without the
        // extension.
        vrx_write_model((std::filesystem::current_path() / "JAW.vrx").string(), jaw);
        creature_.bdy.instance = model_get_instance("JAW", 0);
        creature_.bdy.pose = model_pose_new(creature_.bdy.instance);
        model_pose_update(creature_.bdy.pose, creature_.bdy.instance);
    }

    // A creature with the required lists, the extra attributes and lists;
    // no random dodges unless asked.
    void make(const std::string& extra, const std::string& lists = "", vec3 at = {0, 0.5f, -6},
              float yaw = PI)
    {
        // With the default yaw of PI a creature at z = -6 faces +z, toward the hero whom the bench
        // puts at the origin.
        make_creature(
            land_creature_lines("RANDOM_DODGE FALSE\nINSTANT_TURNING FALSE\nMAX_FORCE 200\n" + extra,
                                required_lists(), lists),
            at, yaw);
    }

    void blow_lands()
    {
        // Needs an attack already under way. A failed assertion leaves just this helper, not the
        // test that called it.
        ASSERT_NE(c_->active_attack, nullptr);
        // The mark is read by the controller in the next substep, so a test must step once before
        // it checks the result.
        c_->active_attack->has_hit = 1;
    }

    // A horizontal blow from straight ahead: damage 1.
    void hit_from_ahead()
    {
        const vec3 p = creature_.mover.phys.position;
        const float yaw = creature_.orient.yaw.value;
        // The point lies one unit along the facing (sin yaw, -cos yaw): at yaw 0 that is z - 1, at
        // yaw PI it is z + 1.
        send("CONTENTS GET_HIT\nPOSITION " + std::to_string(p.x + std::sin(yaw)) + " " + std::to_string(p.y) +
             " " + std::to_string(p.z - std::cos(yaw)) + "\nIMPULSE 1 0 0");
    }

    // Substeps until the creature is in the air, then until it stands
    // again (each bounded); true when it landed.
    bool fly(int limit = 400)
    {
        // One counter serves both loops, so the take-off and the flight together take at most
        // limit substeps.
        int i = 0;
        while (i++ < limit && phys_on_ground(&creature_.mover.phys))
            substep();
        while (i++ < limit && !phys_on_ground(&creature_.mover.phys))
            substep();
        return phys_on_ground(&creature_.mover.phys);
    }

    // Substeps while the state is the given one; true when it was left.
    bool run_while_state(int state, int limit)
    {
        for (int i = 0; i < limit && c_->state == state; ++i)
            substep();
        // Also true at once, without a substep, when the creature was not in the state to begin
        // with.
        return c_->state != state;
    }

    const phys_object& phys() { return creature_.mover.phys; }
    float dist_to_hero() { return landai_dist(phys().position, world_player_phys()->position); }
};

TEST_F(land_ai_moves, a_kick_coming_close_makes_the_creature_run_off_until_the_hero_stops_winding_up)
{
    // The creature is 1.7 from the hero, close enough to be attacking after one frame, which is
    // the state the kick has to interrupt.
    make("", "", {0, 0.5f, -3});
    hero_at({0, 0.5f, -1.3f});
    frames(1);
    ASSERT_EQ(c_->state, running(ENTER_ATTACK));
    actors_state.player_attack.kind = ATTACK_AIR_KICK;
    actors_state.player_attack.phase = 1;
    substep();
    ASSERT_EQ(c_->state, running(ENTER_ESCAPE));
    // Taken once the escape has begun, so the later checks measure the ground gained by running.
    const float start_dist = dist_to_hero();
    EXPECT_GE(landai_flee_score(c_->flee_start, c_->flee_point, world_player_phys()->position), 0.5f);
    EXPECT_GT(landai_dist(c_->flee_point, world_player_phys()->position), start_dist);

    // The heading is taken in whole-frame steps, then the creature runs
    // (it has no run lists: it walks) and keeps going while the hero
    // winds up.
    frames(6);
    EXPECT_EQ(c_->escape_turning, 0);
    EXPECT_NEAR(c_->yaw, c_->target_yaw, 1e-4f);
    EXPECT_EQ(c_->gait_request, GAIT_WALK);
    frames(1);
    ASSERT_EQ(c_->state, running(ENTER_ESCAPE));
    // The clock stays at zero as long as the hero's attack phase is 1; the escape can run out
    // after the phase has dropped.
    EXPECT_EQ(c_->escape_clock, 0);

    actors_state.player_attack.phase = 0;
    ASSERT_TRUE(run_while_state(running(ENTER_ESCAPE), 150));
    // The timer is drawn from 0.3 to 0.45 and may already have lost one substep of 0.01, hence the
    // slack of 0.011 at the lower end.
    EXPECT_GE(c_->evade_timer, 0.3f - 0.011f);
    EXPECT_LE(c_->evade_timer, 0.45f);
    EXPECT_GT(dist_to_hero(), start_dist + 0.5f);
}

// Both positions are in the world, and provoked is copied into the controller just before the
// dodge is entered.
struct dodge_side_case {
    const char* name;
    vec3 at;
    vec3 hero;
    int provoked;
    const char* expect;  // the list sent, or "" when the dodge is off
};

TEST_F(land_ai_moves, a_dodge_takes_a_free_side)
{
    const dodge_side_case cases[] = {
        // Open room: a provoked dodge hops exactly one radian either way.
        {"open", {0, 0.5f, 0}, {0, 0.5f, 1.5f}, 1, "either"},
        // The wall at x = 10 blocks the right-hand hop (toward +x).
        {"wall right", {8.9f, 0.5f, 0}, {8.9f, 0.5f, 1.5f}, 1, "DODGE_LEFT"},
        // Unprovoked, the only free side leads away from the hero: no hop.
        {"away from the hero", {8.9f, 0.5f, 0}, {9.3f, 0.5f, 2.5f}, 0, ""},
    };
    for (const dodge_side_case& k : cases) {
        SCOPED_TRACE(k.name);
        // At yaw 0 the creature faces -z, so its right is +x. At x = 8.9 the wall is 1.1 away on
        // that side, and the left is the one free hop.
        make("", DODGES, k.at, 0);
        hero_at(k.hero);
        frames(1);
        // Drops the messages of the first frame, so the counts below cover this dodge alone.
        creature_.sent.clear();
        c_->dodge_provoked = k.provoked;
        // Writing the entry state starts the dodge directly; one substep picks the side and goes
        // over to the running state, or refuses.
        c_->state = ENTER_DODGE;
        substep();
        const std::string expect = k.expect;
        if (expect.empty()) {
            EXPECT_NE(c_->state, running(ENTER_DODGE));
            EXPECT_EQ(std::count(creature_.sent.begin(), creature_.sent.end(), "DODGE_LEFT") +
                          std::count(creature_.sent.begin(), creature_.sent.end(), "DODGE_RIGHT"),
                      0);
            // A refused dodge still leaves its timer running, so it is not tried again in the next
            // substep.
            EXPECT_GT(c_->dodge_timer, 0.75f);
        } else {
            ASSERT_EQ(c_->state, running(ENTER_DODGE));
            if (expect == "either") {
                // A negative angle is a hop to the left, a positive one to the right.
                EXPECT_EQ(std::fabs(c_->dodge_angle), 1.0f);
                EXPECT_EQ(last_sent(), c_->dodge_angle < 0 ? "DODGE_LEFT" : "DODGE_RIGHT");
            } else {
                EXPECT_EQ(last_sent(), expect);
                EXPECT_LT(c_->dodge_angle, 0);
            }
            // The heading is wrapped into one turn: yaw 0 with an angle of -1 gives about 5.283,
            // not -1.
            EXPECT_NEAR(c_->dodge_heading, fmod_positive(c_->yaw + c_->dodge_angle, TWO_PI), 1e-5f);
        }
        TearDown();
        // Runs after the last case too, so the fixture's own final teardown finds a complete
        // bench.
        SetUp();
    }
}

TEST_F(land_ai_moves, a_punch_in_the_face_is_dodged_and_the_creature_walks_on)
{
    make("", DODGES, {0, 0.5f, -3});
    hero_at({0, 0.5f, -1.5f});  // facing -z, toward the creature
    frames(1);
    ASSERT_EQ(c_->state, running(ENTER_ATTACK));
    actors_state.player_attack.kind = ATTACK_PUNCH;
    actors_state.player_attack.phase = 1;
    substep();
    // One substep of the punch is enough to provoke the dodge. The phase is put back so that the
    // hero is no longer punching while the hop plays out.
    actors_state.player_attack.phase = 0;
    ASSERT_EQ(c_->state, running(ENTER_DODGE));
    EXPECT_EQ(c_->dodge_provoked, 1);
    EXPECT_EQ(std::fabs(c_->dodge_angle), 1.0f);

    set_mode(666);
    substep();
    // The controller itself rewrites the mode from 666 to 6660, so this is not the value the test
    // set.
    EXPECT_EQ(mode(), 6660);
    EXPECT_GT(phys().velocity.y, 2.5f);
    // The hop goes one radian off the facing at a flat speed of 2, while the body still has its
    // old yaw.
    const vec3 hop = landai_facing(c_->yaw + c_->dodge_angle);
    EXPECT_NEAR(phys().velocity.x, hop.x * 2.0f, 0.15f);
    ASSERT_TRUE(fly());
    // By the time it has landed the creature has turned to the direction in which it hopped.
    EXPECT_NEAR(c_->yaw, c_->dodge_heading, 1e-4f);

    set_mode(668);
    substep();
    EXPECT_NE(c_->state, running(ENTER_DODGE));
    EXPECT_EQ(c_->gait_request, GAIT_WALK);
    // Another message may follow the walk message, so the last two are searched; at least two must
    // have been sent by now.
    EXPECT_NE(std::find(creature_.sent.end() - 2, creature_.sent.end(), "WALK0_MESSAGES"),
              creature_.sent.end());
    EXPECT_GE(c_->random_dodge_timer, 0.5f - 0.011f);
    EXPECT_LE(c_->random_dodge_timer, 2.5f);
}

// The controller adjusts its upward impulse after a dodge: start is the value from the attributes
// and learned the value after one dodge.
struct dodge_learning_case {
    const char* name;
    float start;
    bool stays_up;  // the landing phase (667) begins while still in the air
    float learned;
};

TEST_F(land_ai_moves, dodges_learn_how_hard_to_jump)
{
    // Touching down before the landing phase means the jump was too weak, so 3.0 rises to 3.15.
    // Being in the air when that phase begins means it was too strong, so 4.0 falls to 3.95. The
    // result is held between 3 and 6: 5.95 stops at 6.0 and 3.02 stops at 3.0.
    const dodge_learning_case cases[] = {
        {"landed early", 3.0f, false, 3.15f},
        {"landed early at the top", 5.95f, false, 6.0f},
        {"stayed up too long", 4.0f, true, 3.95f},
        {"stayed up too long at the bottom", 3.02f, true, 3.0f},
    };
    for (const dodge_learning_case& k : cases) {
        SCOPED_TRACE(k.name);
        make("DODGE_UP_IMPULSE " + std::to_string(k.start), DODGES, {0, 0.5f, 0}, 0);
        hero_at({0, 0.5f, 3});
        frames(1);
        c_->dodge_provoked = 1;
        c_->state = ENTER_DODGE;
        substep();
        ASSERT_EQ(c_->state, running(ENTER_DODGE));
        set_mode(666);
        substep();
        // Lift-off can take a few substeps after the jump-off mode, and both kinds of case need a
        // creature that is really in the air.
        for (int i = 0; i < 100 && phys_on_ground(&creature_.mover.phys); ++i)
            substep();
        ASSERT_FALSE(phys_on_ground(&creature_.mover.phys));
        if (k.stays_up) {
            set_mode(667);
            frames(1);
        } else {
            ASSERT_TRUE(fly());
            frames(1);
        }
        EXPECT_NEAR(c_->p.dodge_up_impulse, k.learned, 1e-5f);
        frames(10);  // the change happens once a dodge
        EXPECT_NEAR(c_->p.dodge_up_impulse, k.learned, 1e-5f);
        TearDown();
        SetUp();
    }
}

TEST_F(land_ai_moves, a_losing_creature_retreats_from_the_hero)
{
    // The creature starts with 45 health, which is under the 50 set here, so it retreats from the
    // first frame without having been hurt.
    make("RETREATING TRUE\nALWAYS_RETREAT_HEALTH 50", "", {0, 0.5f, -2});
    hero_at({0, 0.5f, 0});
    frames(1);
    ASSERT_EQ(c_->state, running(ENTER_RETREAT));
    ASSERT_EQ(c_->flee_found, 1);
    // The chosen way must score at least both radii plus a quarter unit.
    EXPECT_GE(landai_flee_score(c_->flee_start, c_->flee_point, world_player_phys()->position),
              c_->own_radius + c_->hero_radius + 0.25f);
    EXPECT_GE(c_->flee_goal, 13.0f);
    const float start = dist_to_hero();
    // Up to 2500 substeps, 25 seconds of bench time, because the goal is at least 13 units off and
    // the creature has no run lists.
    ASSERT_TRUE(run_while_state(running(ENTER_RETREAT), 2500));
    EXPECT_GT(dist_to_hero(), start + 3);
    EXPECT_GE(c_->retreat_timer, 4.0f);
    EXPECT_LE(c_->retreat_timer, 10.0f);
}

TEST_F(land_ai_moves, a_retreat_into_a_corner_gives_up_at_once)
{
    // The creature stands in the corner with the hero about 1.1 away on the diagonal, between it
    // and the open room, so no flee point is found.
    make("RETREATING TRUE", "", {-9.2f, 0.5f, -9.2f});
    hero_at({-8.4f, 0.5f, -8.4f});
    frames(1);
    c_->state = ENTER_RETREAT;
    substep();
    EXPECT_NE(c_->state, running(ENTER_RETREAT));
    EXPECT_EQ(c_->flee_found, 0);
    // Giving up sets a short fixed timer, where a completed retreat draws one from 4 to 10
    // seconds.
    EXPECT_FLOAT_EQ(c_->retreat_timer, 0.5f);
}

// The boss: it holds its spot, throws on request and pounds.
class land_ai_boss : public land_ai_moves {
protected:
    void make_boss(const std::string& extra = "", const std::string& lists = "")
    {
        // The boss starts at x = -4 facing -z, and this starting spot is the home its distance
        // limit is measured from.
        make("MBOSS_MODE TRUE\nMBOSS_MAX_DIST_FROM_START 1.6\n" + extra,
             own_list("TURN_LEFT_MESSAGES") + own_list("TURN_RIGHT_MESSAGES") + "  THROW_TIMER_MAX 0\n" +
                 lists,
             {-4, 0.5f, 0}, 0);
    }
};

TEST_F(land_ai_boss, a_thrown_request_plays_its_throw_and_a_missing_one_is_dropped)
{
    make_boss("", own_list("THROW1_MESSAGES"));
    // Straight ahead and 8 units off, the hero gives the boss no cause to turn or pound, so the
    // throws are the one thing that changes.
    hero_at({-4, 0.5f, -8});
    frames(2);
    ASSERT_EQ(c_->state, running(ENTER_MBOSS));
    ASSERT_EQ(c_->gait_kind, ANIM_STAND);

    send("CONTENTS THROW2");  // no THROW2_MESSAGES: dropped
    frames(1);
    // Equal read and write places mean an empty queue: the request was taken out although nothing
    // was played for it.
    EXPECT_EQ(c_->throws.read, c_->throws.write);
    EXPECT_NE(last_sent(), "THROW2_MESSAGES");

    send("CONTENTS THROW1");
    frames(1);
    EXPECT_EQ(last_sent(), "THROW1_MESSAGES");
    EXPECT_EQ(c_->boss_phase, 5);
    // The request stays queued while the throw animation runs. Mode 681 takes it out, and mode 682
    // ends the throw and returns the boss to phase 1.
    EXPECT_NE(c_->throws.read, c_->throws.write);
    set_mode(681);
    substep();
    EXPECT_EQ(c_->throws.read, c_->throws.write);
    set_mode(682);
    substep();
    EXPECT_EQ(c_->boss_phase, 1);
    EXPECT_EQ(c_->state, running(ENTER_MBOSS));
}

TEST_F(land_ai_boss, a_boss_pushed_from_home_walks_back_toward_the_hero_side)
{
    make_boss();
    hero_at({-4, 0.5f, -8});
    frames(2);
    // Copied before the push, so the expected target is built from the spot the boss had at the
    // start.
    const vec3 home = c_->home;
    // Pushed 2.5 from home (beyond 1.2 x 1.6), the hero 5 away from it.
    creature_.mover.phys.position = {-4, 0.5f, -2.5f};
    hero_at({-1, 0.5f, 1.5f});
    frames(1);
    ASSERT_EQ(c_->state, running(ENTER_MBOSS));
    EXPECT_EQ(c_->boss_phase, 3);
    const vec3 u{0.6f, 0, 0.8f};  // from the creature, not from home
    // The hero is at (3, 4) from the creature, a distance of 5, which gives the direction (0.6,
    // 0.8). Laid off from home at 1.6 it puts the target at x = -3.04, z = 1.28. The direction
    // from home would be about (0.89, 0.45) and would fail here.
    EXPECT_NEAR(c_->target.x, home.x + 1.6f * u.x, 1e-3f);
    EXPECT_NEAR(c_->target.z, home.z + 1.6f * u.z, 1e-3f);
    EXPECT_FLOAT_EQ(c_->target.y, home.y);
    EXPECT_EQ(c_->gait_request, GAIT_WALK);
}

struct boss_case {
    const char* name;
    vec3 hero;  // from the boss at home, which faces -z
    int state;  // the state the boss goes to, or -1 when it holds its spot
};

TEST_F(land_ai_boss, the_boss_turns_to_a_hero_off_to_the_side_and_pounds_a_near_one)
{
    // Offsets from the boss: (4, 0, -4) is 45 degrees to the right of its facing, and (0, 0, -2)
    // is straight ahead within reach of a pound.
    const boss_case cases[] = {
        {"ahead and far", {0, 0, -8}, -1},
        {"off to the side", {4, 0, -4}, ENTER_TURN},
        {"ahead and near", {0, 0, -2}, ENTER_POUND},
    };
    for (const boss_case& k : cases) {
        SCOPED_TRACE(k.name);
        make_boss("", own_list("POUND_MESSAGES"));
        hero_at({-4, 0.5f, -8});
        frames(2);
        ASSERT_EQ(c_->state, running(ENTER_MBOSS));
        c_->pound_timer = 100;  // only the forced pound
        hero_at(vadd({-4, 0.5f, 0}, k.hero));
        int went = -1;
        // Watches for up to 30 substeps, three frames, and keeps the first state that is not the
        // boss state.
        for (int i = 0; i < 30 && went < 0; ++i) {
            substep();
            // Setting the lowest bit on both sides makes the entry and the running state count as
            // the same one.
            if ((c_->state | 1) != (ENTER_MBOSS | 1))
                went = c_->state;
        }
        if (k.state < 0) {
            EXPECT_EQ(went, -1);
            // Goes to the next case on the same bench; make_boss then frees this boss before it
            // makes another.
            continue;
        }
        // The move may be caught at its entry or already running, depending on where in the
        // substep the state changed.
        EXPECT_TRUE(went == k.state || went == running(k.state)) << went;
        if (k.state == ENTER_POUND) {
            // With the hero still near it pounds again; gone, it holds its
            // spot instead of lurking.
            set_mode(5002);
            substep();
            EXPECT_EQ(c_->state, running(ENTER_POUND));
            EXPECT_EQ(c_->pounds_left, 1);
            hero_at({-4, 0.5f, -8});
            set_mode(5002);
            substep();
            EXPECT_EQ(c_->state, running(ENTER_MBOSS));
        }
        TearDown();
        SetUp();
    }
}

TEST_F(land_ai_moves, a_leap_glides_nose_up_then_down_and_counts_a_blow_that_landed)
{
    make("LEAP_IMPULSE 4", own_list("LEAP_START_MESSAGES") + own_list("LEAP_GLIDE_MESSAGES") +
                               own_list("LEAP_END_MESSAGES") + "  LEAP_PART jaw\n");
    // The creature walks in by itself, so this also tests that the leap waits until the distance
    // is inside its limits.
    ASSERT_TRUE(run_until_state(running(ENTER_LEAP), 2000)) << "distance " << c_->dist_to_vurda;
    EXPECT_GE(c_->dist_to_vurda, c_->p.leap_dist_lo);
    EXPECT_LE(c_->dist_to_vurda, c_->p.leap_dist_hi);
    EXPECT_EQ(last_sent(), "LEAP_START_MESSAGES");
    // No blow is armed during the take-off animation; mode 81 starts the glide and arms the one
    // part named by LEAP_PART.
    EXPECT_EQ(c_->active_attack, nullptr);
    hero_at({6, 0.5f, 6});  // out of the way of the glide

    set_mode(81);
    substep();
    EXPECT_EQ(last_sent(), "LEAP_GLIDE_MESSAGES");
    ASSERT_NE(c_->active_attack, nullptr);
    EXPECT_EQ(c_->active_attack->parts.size(), 1u);
    substep();
    EXPECT_GT(phys().velocity.y, 2.0f);
    EXPECT_GT(creature_.orient.pitch.value, 0);
    blow_lands();
    ASSERT_TRUE(fly());
    substep();
    EXPECT_EQ(last_sent(), "LEAP_END_MESSAGES");
    // Landing levels the body at once, whatever pitch the glide had reached.
    EXPECT_EQ(creature_.orient.pitch.value, 0);
    set_mode(83);
    frames(1);
    EXPECT_EQ(c_->state, running(ENTER_LEAP));
    set_mode(84);
    substep();
    EXPECT_NE(c_->state, running(ENTER_LEAP));
    // The blow marked during the glide is counted when mode 84 ends the leap, and the attack is
    // released with it.
    EXPECT_EQ(c_->blows_landed, 1);
    EXPECT_EQ(c_->active_attack, nullptr);
}

struct glide_case {
    const char* name;
    const char* extra;
    // Times must rise within a case, because the glide clock is only ever stepped forward.
    std::vector<std::pair<float, float>> pitch;  // (glide time, degrees)
};

TEST_F(land_ai_moves, the_glide_pitch_falls_from_the_start_pitch_to_minus_the_end_pitch)
{
    const glide_case cases[] = {
        // 20 degrees at the start, 0 at LEAP_UP_TIME, -13 from LEAP_DOWN_TIME.
        {"default", "", {{0.0f, 20}, {0.15f, 10}, {0.3f, 0}, {0.55f, -6.5f}, {0.8f, -13}, {1.0f, -13}}},
        // Equal times: straight from level to the end pitch, no division.
        {"equal times", "LEAP_DOWN_TIME 0.3", {{0.15f, 10}, {0.3f, 0}, {0.31f, -13}, {0.6f, -13}}},
    };
    for (const glide_case& k : cases) {
        SCOPED_TRACE(k.name);
        // The strong impulse keeps the creature in the air past the last sample at 1.0 s.
        make(std::string("LEAP_IMPULSE 9\n") + k.extra, own_list("LEAP_START_MESSAGES") +
                                                            own_list("LEAP_GLIDE_MESSAGES") +
                                                            own_list("LEAP_END_MESSAGES"));
        hero_at({0, 0.5f, 6});
        frames(1);
        c_->state = ENTER_LEAP;
        substep();
        set_mode(81);
        substep();
        ASSERT_EQ(c_->leap_phase, 1);
        // For t = 0.15 the loop stops once the clock shows 0.16, after the substep that began at
        // 0.15. Halfway to 0.3 the pitch is half of 20 degrees, so 10; at 0.55, halfway from 0.3
        // to 0.8, it is half of -13, so -6.5.
        for (const auto& [t, degrees] : k.pitch) {
            // The pitch of a substep is that of the glide time it began with.
            while (c_->leap_clock < t + dt_ - 1e-4f)
                substep();
            // The earliest sample is left out, since the body may not have left the ground yet.
            if (t > 0.05f) {
                ASSERT_FALSE(phys_on_ground(&creature_.mover.phys)) << t;
            }
            EXPECT_NEAR(creature_.orient.pitch.value * 180 / PI, degrees, 0.1f) << t;
        }
        TearDown();
        SetUp();
    }
}

TEST_F(land_ai_moves, a_first_jump_teaches_the_flight_time)
{
    // With no flight time known yet, the first jump uses fixed speeds, 4.9 up and 2 forward, and
    // the time it takes is kept for aiming later ones.
    make("JUMP TRUE\nMIN_JUMP_FORWARD_DIST 2\nINDIRECT_TARGETING FALSE\nJUMP_YAW_TOL 20",
         own_list("JUMP_MESSAGES") + "  JUMP_PART jaw\n", {0, 0.5f, -8});
    ASSERT_TRUE(run_until_state(running(ENTER_JUMPING), 2000)) << "distance " << c_->dist_to_vurda;
    // The state is reached before the jump animation is sent, so the modes must wait for the
    // launch.
    for (int i = 0; i < 50 && !c_->jump_launched; ++i)
        substep();
    ASSERT_EQ(c_->jump_launched, 1);
    EXPECT_EQ(last_sent(), "JUMP_MESSAGES");
    set_mode(40);
    substep();
    // The tolerance leaves room for the gravity of the substep in which the impulse is applied.
    EXPECT_NEAR(phys().velocity.y, 4.9f, 0.2f);
    EXPECT_NEAR(flat_speed(phys().velocity), 2.0f, 0.1f);
    // Mode 41 arms the blow and 45 ends it while the creature is still flying; the jump itself
    // goes on to the landing and ends with mode 44.
    set_mode(41);
    substep();
    ASSERT_NE(c_->active_attack, nullptr);
    set_mode(45);
    substep();
    EXPECT_EQ(c_->active_attack, nullptr);
    ASSERT_TRUE(fly());
    substep();
    EXPECT_EQ(c_->jump_phase, 4);
    EXPECT_GT(c_->jump_flight_time, 0.5f);  // about 2 x 4.9 / g
    EXPECT_LT(c_->jump_flight_time, 1.5f);
    set_mode(44);
    substep();
    EXPECT_NE(c_->state, running(ENTER_JUMPING));
    EXPECT_GE(c_->jump_timer, 0.5f);
    EXPECT_LE(c_->jump_timer, 1.0f);
}

struct aimed_jump_case {
    const char* name;
    float wall_radius;
    bool abandoned;
};

TEST_F(land_ai_moves, a_later_jump_aims_no_farther_than_the_free_room_allows)
{
    // Twice the wall radius is kept free at the end of the jump, so 0.5 takes 1 off the free
    // distance and 2.0 takes 4, which leaves too little to jump.
    const aimed_jump_case cases[] = {
        {"room for the jump", 0.5f, false},
        {"too little room", 2.0f, true},
    };
    for (const aimed_jump_case& k : cases) {
        SCOPED_TRACE(k.name);
        make("JUMP TRUE\nMIN_JUMP_FORWARD_DIST 2\nWALL_RADIUS " + std::to_string(k.wall_radius),
             own_list("JUMP_MESSAGES"), {0, 0.5f, -8}, PI);
        hero_at({0, 0.5f, 8});  // far ahead: the aim is cut to the limits
        frames(1);
        // A flight time already on record makes this a later jump, which is aimed by distance.
        c_->jump_flight_time = 0.9f;
        c_->state = ENTER_JUMPING;
        ASSERT_TRUE(run_until_state(running(ENTER_JUMPING), 5));
        for (int i = 0; i < 50 && !c_->jump_launched; ++i)
            substep();
        ASSERT_EQ(c_->jump_launched, 1);
        const float on_map = landai_free_distance(c_, c_->cell, c_->yaw, c_->p.jump_dist_hi);
        // The probe refreshes forward_dist, so it has to run before that field is read and before
        // the take-off moves the creature.
        landai_forward_probe(c_, &creature_.mover.phys);
        const float free = std::min(on_map, c_->forward_dist);
        // The same limit the controller must keep: the shorter of the map's and the probe's
        // distance, less the wall margin, and never past the longest jump.
        const float d = std::min(c_->p.jump_dist_hi, free - 2 * k.wall_radius);
        set_mode(40);
        substep();
        if (k.abandoned) {
            EXPECT_NE(c_->state, running(ENTER_JUMPING));
            EXPECT_GE(c_->jump_timer, 0.8f - 0.011f);
            EXPECT_LE(c_->jump_timer, 1.4f);
        } else {
            EXPECT_EQ(c_->jump_phase, 2);
            // To cover d in the known 0.9 s the flat speed must be d / 0.9, within five percent.
            EXPECT_NEAR(flat_speed(phys().velocity), d / 0.9f, 0.05f * d / 0.9f);
        }
        TearDown();
        SetUp();
    }
}

TEST_F(land_ai_moves, two_bites_that_land_end_the_attack_and_a_missed_bite_lets_go)
{
    // Equal low and high limits take the chance out of it: exactly two landed bites are wanted.
    make("BITE_DAMAGE_LO 1\nBITE_DAMAGE_HI 1\nBITE_MAX_DIST 0.4\nNUM_BITES_LO 2\nNUM_BITES_HI 2\n"
         "LURK_AFTER_BITE_TIME_LO 1\nLURK_AFTER_BITE_TIME_HI 2\nINDIRECT_TARGETING FALSE",
         "  BITE_PART jaw\n", {0, 0.5f, -8});
    // The hero keeps a step ahead of the walking creature, within reach.
    auto hero_ahead = [this](float d) {
        hero_at(vadd(creature_.mover.phys.position, vscale(landai_facing(c_->yaw), d)));
    };
    // The hero is moved ahead again before every substep, because the creature keeps walking and
    // would otherwise change the distance.
    auto until_a_bite = [&] {
        for (int i = 0; i < 150 && !c_->active_attack; ++i) {
            hero_ahead(1.2f);
            substep();
        }
        ASSERT_NE(c_->active_attack, nullptr);
    };
    hero_ahead(1.2f);
    ASSERT_TRUE(run_until_state(running(ENTER_ATTACK), 100));
    until_a_bite();
    EXPECT_EQ(c_->bites_wanted, 2);

    // A bite that does not land: re-armed every 0.1 s, gone after 0.3 s.
    for (int i = 0; i < 40; ++i) {
        hero_ahead(1.2f);
        substep();
    }
    EXPECT_EQ(c_->active_attack, nullptr);
    // A bite that missed is not counted, and the creature stays in its attack.
    EXPECT_EQ(c_->bites_done, 0);
    EXPECT_EQ(c_->state, running(ENTER_ATTACK));

    // Waits for a fresh bite, marks it as landed and steps once; the controller must then count it
    // and release the attack.
    auto bite_lands = [&](int count) {
        until_a_bite();
        blow_lands();
        substep();
        EXPECT_EQ(c_->bites_done, count);
        EXPECT_EQ(c_->active_attack, nullptr);
    };
    bite_lands(1);
    EXPECT_EQ(c_->state, running(ENTER_ATTACK));

    // The hero out of reach clears the count.
    hero_ahead(4);
    substep();
    EXPECT_EQ(c_->bites_done, 0);
    EXPECT_EQ(c_->bites_wanted, 0);
    // After the reset this is the first bite again, so it takes one more to reach the two wanted.
    bite_lands(1);
    EXPECT_EQ(c_->bites_wanted, 2);
    bite_lands(2);
    EXPECT_NE(c_->state, running(ENTER_ATTACK));
    // The limits are those of the LURK_AFTER_BITE_TIME attributes set above.
    EXPECT_GE(c_->lurk_timer, 1.0f);
    EXPECT_LE(c_->lurk_timer, 2.0f);
}

struct cbite_case {
    const char* name;
    const char* extra;
    int sound;         // the hero's sound the bite carries
    bool stops_dead;   // on landing
    const char* then;  // the list played at the end
};

TEST_F(land_ai_moves, a_chucky_bite_flies_at_the_hero_and_pops_back_to_walking)
{
    const cbite_case cases[] = {
        {"bite", "", BITE_IMPACT_SOUND, false, "WALK0_MESSAGES"},
        {"punch sound, stop on landing", "CBITE_STOP_ON_LAND TRUE\nCBITE_POP_TO_WALK2 TRUE\n",
         PUNCH_IMPACT_SOUND, true, "WALK2_MESSAGES"},
    };
    for (const cbite_case& k : cases) {
        SCOPED_TRACE(k.name);
        make(std::string("CBITE_MIN_DIST 3.5\nCBITE_MIN_FORWARD_DIST 2\n") + k.extra,
             own_list("CHUCKY_BITE") + "  CHUCKY_BITE_PART jaw\n" +
                 (k.sound == PUNCH_IMPACT_SOUND ? "  BITE_SOUND FALSE\n" : ""));
        // Two different values, so the hit sound shows which of the hero's sounds the attack took.
        world.current_player->sounds[BITE_IMPACT_SOUND] = 7;
        world.current_player->sounds[PUNCH_IMPACT_SOUND] = 8;
        ASSERT_TRUE(run_until_state(running(ENTER_CBITE), 2000)) << "distance " << c_->dist_to_vurda;
        // The bite starts between the two distances given in the attributes, 2 and 3.5.
        EXPECT_GE(c_->dist_to_vurda, 2.0f);
        EXPECT_LE(c_->dist_to_vurda, 3.5f);
        EXPECT_EQ(last_sent(), "CHUCKY_BITE");

        set_mode(668);
        frames(1);
        // Taken before mode 669 launches the bite, because the walking speed is kept and just the
        // change can be compared.
        const vec3 before = phys().velocity;
        const vec3 facing = landai_facing(c_->yaw);
        set_mode(669);
        substep();
        ASSERT_NE(c_->active_attack, nullptr);
        EXPECT_EQ(c_->active_attack->hit_sound, world.current_player->sounds[k.sound]);
        // The controller moves the mode on to 672 after both 669 and 670, so neither is acted on
        // twice.
        EXPECT_EQ(mode(), 672);
        // The impulse adds to the walk: up 3, forward 2.
        const vec3 change = vsub(phys().velocity, before);
        EXPECT_NEAR(change.y, 3.0f, 0.2f);
        EXPECT_NEAR(vdot(change, facing), 2.0f, 0.15f);
        set_mode(670);
        substep();
        EXPECT_EQ(c_->active_attack, nullptr);
        EXPECT_EQ(mode(), 672);
        ASSERT_TRUE(fly());
        substep();
        // The same landing separates the two cases: with CBITE_STOP_ON_LAND the flat speed drops
        // to nearly nothing, without it the creature keeps moving.
        if (k.stops_dead)
            EXPECT_LT(flat_speed(phys().velocity), 0.05f);
        else
            EXPECT_GT(flat_speed(phys().velocity), 0.5f);

        set_mode(671);
        substep();
        EXPECT_NE(c_->state, running(ENTER_CBITE));
        EXPECT_EQ(c_->gait_request, GAIT_WALK);
        EXPECT_NE(std::find(creature_.sent.end() - 2, creature_.sent.end(), k.then), creature_.sent.end());
        EXPECT_GE(c_->cbite_timer, 3.0f);
        EXPECT_LE(c_->cbite_timer, 6.0f);
        TearDown();
        SetUp();
    }
}

// The check looks at the timers this move must set when it is cut short; an empty one leaves just
// the common expectations.
struct hit_case {
    const char* name;
    int entry;
    const char* extra;
    std::function<void(const landai_controller*)> check;
};

TEST_F(land_ai_moves, a_hit_cuts_every_move_short_with_its_own_timers)
{
    const hit_case cases[] = {
        {"escape", ENTER_ESCAPE, "", [](const landai_controller*) {}},
        {"dodge", ENTER_DODGE, "",
         [](const landai_controller* c) {
             EXPECT_GE(c->random_dodge_timer, 0.5f);
             EXPECT_LE(c->random_dodge_timer, 2.5f);
             EXPECT_GE(c->dodge_timer, 0.8f);
             EXPECT_LE(c->dodge_timer, 1.0f);
         }},
        {"retreat, scared", ENTER_RETREAT, "BEHAVIOR SCARED",
         [](const landai_controller* c) {
             EXPECT_FLOAT_EQ(c->retreat_timer, 0.25f);
             EXPECT_GE(c->scared_timer, 8.0f);
             EXPECT_LE(c->scared_timer, 12.0f);
         }},
        {"retreat, hesitant", ENTER_RETREAT, "BEHAVIOR HESITANT",
         [](const landai_controller* c) {
             EXPECT_GE(c->hesitant_timer, 8.0f);
             EXPECT_LE(c->hesitant_timer, 12.0f);
         }},
        {"chucky bite", ENTER_CBITE, "",
         [](const landai_controller* c) {
             EXPECT_GE(c->cbite_timer, 3.0f);
             EXPECT_LE(c->cbite_timer, 6.0f);
         }},
        {"jump", ENTER_JUMPING, "JUMP TRUE", [](const landai_controller*) {}},
        {"boss", ENTER_MBOSS, "MBOSS_MODE TRUE", [](const landai_controller*) {}},
    };
    for (const hit_case& k : cases) {
        SCOPED_TRACE(k.name);
        // The lists of the moves are present for every case, and STUN is the name that shows the
        // reaction was played.
        make(k.extra, STUN_LIST + DODGES + own_list("JUMP_MESSAGES") + own_list("CHUCKY_BITE"));
        hero_at({6, 0.5f, 6});
        frames(1);
        c_->state = k.entry;
        // Sent after the entry state is written and before the substep, so the hit meets the move
        // at its very start.
        hit_from_ahead();
        substep();
        EXPECT_EQ(c_->state, running(ENTER_HIT));
        EXPECT_EQ(last_sent(), "STUN");
        // The blow takes one point from a starting health of 45.
        EXPECT_FLOAT_EQ(c_->health, 44);
        k.check(c_);
        TearDown();
        SetUp();
    }
}

// A mode of -1 means the test sets none itself: the animation message brings the bad mode with it.
struct fatal_case {
    const char* name;
    const char* extra;
    std::string lists;
    int entry;
    int mode;  // reported once the move is under way
    const char* message;
};

TEST_F(land_ai_moves, modes_an_animation_must_not_report_are_fatal)
{
    const fatal_case cases[] = {
        {"punch", "", PUNCH_LIST, ENTER_PUNCH, 54, "landai: unexpected anim mode 54 in punch_state!\n"},
        {"jump", "JUMP TRUE\nMIN_JUMP_FORWARD_DIST 2", own_list("JUMP_MESSAGES"), ENTER_JUMPING, 42,
         "landai: unexpected body anim mode 42 in jump state\n"},
        {"leap start", "", own_list("LEAP_START_MESSAGES") + own_list("LEAP_GLIDE_MESSAGES"), ENTER_LEAP, 82,
         "leap_state: bad anim mode!\n"},
        // The dodge animation starts at the jump-off mode at once.
        {"dodge", "",
         own_list("DODGE_LEFT", "      INIT_MODE 666\n") + own_list("DODGE_RIGHT", "      INIT_MODE 666\n"),
         ENTER_DODGE, -1, "landai: dodge state changed, please update your OAT file!\n"},
    };
    for (const fatal_case& k : cases) {
        SCOPED_TRACE(k.name);
        make(k.extra, k.lists, {0, 0.5f, -6}, PI);
        hero_at({0, 0.5f, -4.9f});
        frames(1);
        // Picks the first punch, the one record that PUNCH_LIST holds.
        c_->chosen_punch = 0;
        c_->dodge_provoked = 1;
        c_->state = k.entry;
        if (k.mode < 0) {
            EXPECT_FATAL(substep(), k.message);
        } else {
            // The move has to be under way before the bad mode is set; a jump must also have been
            // launched, since its running state begins earlier.
            for (int i = 0;
                 i < 50 && (c_->state == k.entry || (k.entry == ENTER_JUMPING && !c_->jump_launched)); ++i)
                substep();
            ASSERT_EQ(c_->state, running(k.entry));
            set_mode(k.mode);
            EXPECT_FATAL(substep(), k.message);
        }
        // A fatal error leaves the substep part way through, so the next case needs a bench built
        // anew.
        TearDown();
        SetUp();
    }
}

}  // namespace
