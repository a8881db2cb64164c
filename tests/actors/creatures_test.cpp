// The small creatures: the brains' demands and the simple controller
// types, on bodies in the closed test room (floor y = 0).
#include <cmath>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "actors/brains.h"
#include "actors/controller.h"
#include "actors/simple_controllers.h"
#include "core/list.h"
#include "core/memory.h"
#include "core/oat.h"
#include "core/random.h"
#include "tests/actors/actors_fixture.h"
#include "tests/support/exit_trap.h"
#include "world/bodies/orient.h"
#include "world/physics/physics.h"
#include "world/objects/object_types.h"
#include "world/objects/placement.h"
#include "world/world.h"

namespace {

// A creature's body: an orientation and a sphere in the test room.
struct creature_body {
    // The body is given the address of this member, so a creature_body must stay where it was
    // built. A copy would also free the same controller twice.
    orient_frame orient{};
    moving_body mover{};

    // The mass of 2 enters the expected forces below. Flying creatures pass flags of 0 to switch
    // off gravity and collision.
    creature_body(vec3 position, room* r, uint32_t flags = GRAVITY_AFFECTED | COLLIDE_WITH_ENV)
    {
        orient_reset(&orient);
        orient.yaw.rate_limit = 100;
        orient.yaw.acceleration = 100;
        orient.pitch.rate_limit = 100;
        orient.pitch.acceleration = 100;
        phys_params params{};
        params.mass = 2;
        params.radius = 0.25f;
        params.flags = flags;
        params.gravity_accel_factor = 1;
        shape_init_sphere(&params.shape, {0, 0, 0}, 0.25f);
        phys_init(&mover.phys, position, {0, 0, 0}, &orient, &params);
        // The room is set by hand after phys_init(), so the body belongs to the test room without
        // being placed through the world.
        mover.phys.room = r;
    }
    // Frees a controller only if it was hung on the mover. A test that keeps its controller apart
    // must call mem_free() itself, and one that sets mover.ctrl must not.
    ~creature_body()
    {
        if (mover.ctrl)
            mem_free(mover.ctrl);
        phys_free(&mover.phys);
    }
    phys_object& phys() { return mover.phys; }
};

class creatures : public actors_test {
protected:
    // The caller owns the controller returned. The scope is released before the first tick.
    controller* make(const std::string& lines)
    {
        oat_scope* scope = scope_from_lines(lines);
        controller* c = controller_create(scope);
        scope_release(scope);
        return c;
    }
    // Calls the controller directly, without a physics step. The body moves only if the controller
    // or the test writes to it, and forces are merely reported in the output.
    controller_output tick(controller* c, creature_body& b, float dt = DT)
    {
        controller_output out{};
        c->tick(c, &out, &b.phys(), dt);
        return out;
    }
    // The input starts zeroed, so a field the brain leaves alone reads as no demand.
    motion_input ask(input_provider* brain, creature_body& b, float dt = DT)
    {
        motion_input in{};
        brain->get_input(brain, &in, nullptr, &b.phys(), dt);
        return in;
    }
};

// Other tests count on these sequences: their seeds are chosen for a known first draw. The values
// agree with the sample generator of the C standard: seed 1 gives 1103515245 + 12345 = 1103527590,
// and divided by 65536 that is 16838.
TEST(crt_rand, first_values_after_seeds_1_and_1001)
{
    struct seed_case {
        uint32_t seed;
        int values[5];
    } cases[] = {
        {1, {16838, 5758, 10113, 17515, 31051}},
        {1001, {12392, 25001, 4779, 3531, 26446}},
    };
    for (const seed_case& c : cases) {
        crt_srand(c.seed);
        for (int v : c.values)
            EXPECT_EQ(crt_rand(), v) << c.seed;
    }
}

TEST_F(creatures, every_simple_type_builds_from_its_attributes)
{
    // Types with required attributes get them here; the next test leaves some of them out.
    const char* scopes[] = {
        "CONTROLLER_TYPE PLATFORM",
        "CONTROLLER_TYPE CATAPULT",
        "CONTROLLER_TYPE SKULL",
        "CONTROLLER_TYPE PLAYER_RELATIVE\nREL_POS 1 2 0",
        "CONTROLLER_TYPE LEGS\nREL_POS 1 2 0",
        "CONTROLLER_TYPE BUBBLE",
        "CONTROLLER_TYPE DEMO2",
        "CONTROLLER_TYPE BAT\nWAIT_TIME 1\nTARGET_0 0 5 0\nTARGET_1 3 5 0\nATTACK_PASS 2\nTARGET PLAYER",
        "CONTROLLER_TYPE DAGGER\nRADIUS_START 0.1\nRADIUS_END 0.3\nRADIUS_TIME 1",
        "CONTROLLER_TYPE BULLET\nRADIUS_START 0.1\nRADIUS_END 0.3\nRADIUS_TIME 1",
        "CONTROLLER_TYPE FIRE_BALL\nTARGET PLAYER\nMAX_SPEED 3\nACCELLERATION 4",
        "CONTROLLER_TYPE DEMO",
        "CONTROLLER_TYPE FROG",
        "CONTROLLER_TYPE TARGETED_LAND\nTARGET PLAYER",
        "CONTROLLER_TYPE SHARK",
        "CONTROLLER_TYPE SPIDER",
    };
    for (const char* lines : scopes) {
        SCOPED_TRACE(lines);
        controller* c = make(lines);
        ASSERT_NE(c, nullptr);
        EXPECT_NE(c->tick, nullptr);
        // These types have neither a destroy nor a message function, so a plain mem_free() is all
        // it takes to release them.
        EXPECT_EQ(c->destroy, nullptr);
        EXPECT_EQ(c->message, nullptr);
        mem_free(c);
    }
}

TEST_F(creatures, required_attributes_are_fatal_when_missing)
{
    // Each row leaves out one required attribute and gives the others, so the message has to name
    // exactly that one.
    struct missing_case {
        const char* lines;
        const char* field;
    } cases[] = {
        {"CONTROLLER_TYPE LEGS", "REL_POS"},
        {"CONTROLLER_TYPE BAT\nWAIT_TIME 1\nTARGET_0 0 5 0\nTARGET_1 3 5 0\nATTACK_PASS 2", "TARGET"},
        {"CONTROLLER_TYPE DAGGER\nRADIUS_START 0.1\nRADIUS_END 0.3", "RADIUS_TIME"},
        {"CONTROLLER_TYPE FIRE_BALL\nTARGET PLAYER\nMAX_SPEED 3", "ACCELLERATION"},
        {"CONTROLLER_TYPE TARGETED_LAND", "TARGET"},
    };
    for (const missing_case& k : cases) {
        SCOPED_TRACE(k.lines);
        oat_scope* scope = scope_from_lines(k.lines);
        trapped_exit e = run_to_exit([&] { controller_create(scope); });
        EXPECT_EQ(e.code, 1);
        // The search includes the quotes round the name, so a complaint about "TARGET_0" would not
        // pass for one about "TARGET".
        EXPECT_NE(e.message.find(std::string("no value for field \"") + k.field + "\""), std::string::npos)
            << e.message;
        scope_release(scope);
    }
}

TEST_F(creatures, shark_circles_and_strokes_in_a_quarter_of_the_steps)
{
    shark_brain brain;
    shark_brain_init(&brain);
    creature_body b({0, 1, 0}, room_);
    // Seeds are picked for their first draw. A quarter of the range 0 to 32767 ends at 8192: 908
    // lies below it and strokes, 16838 lies above it and does not.
    crt_srand(2);  // first draw 908: a stroke
    motion_input in = ask(&brain.base, b);
    EXPECT_EQ(in.turn, -1.0f);
    EXPECT_EQ(in.jump1, 1);
    crt_srand(1);  // first draw 16838: no stroke
    EXPECT_EQ(ask(&brain.base, b).jump1, 0);
    // About 1000 strokes are expected, and the tolerance of 0.03 allows 120 either way. The
    // sequence continues from seed 1, so the count is the same in each run.
    int strokes = 0;
    for (int i = 0; i < 4000; ++i)
        strokes += ask(&brain.base, b).jump1;
    EXPECT_NEAR(strokes / 4000.0, 0.25, 0.03);
}

TEST_F(creatures, demo_brain_turns_always_and_walks_half_of_each_6_seconds)
{
    demo_brain brain;
    demo_brain_init(&brain);
    creature_body b({0, 1, 0}, room_);
    // The times add up to 1.0, 2.9, 3.1, 5.9 and 6.1 seconds. The brain walks before 3 and stands
    // until 6, and 6.1 is 0.1 into the next cycle. The last step of 6.0 is a whole cycle, so it
    // walks again.
    struct step_case {
        float dt;
        float forward;
    } steps[] = {{1.0f, 1}, {1.9f, 1}, {0.2f, 0}, {2.8f, 0}, {0.2f, 1}, {6.0f, 1}};
    for (const step_case& s : steps) {
        motion_input in = ask(&brain.base, b, s.dt);
        EXPECT_EQ(in.turn, -1.0f);
        EXPECT_EQ(in.forward, s.forward) << brain.cycle_timer;
    }
}

TEST_F(creatures, seeker_walks_to_its_target_and_stands_without_one)
{
    creature_body b({0, 0.25f, 0}, room_);
    oat_scope* scope = scope_from_lines("TARGET MARKER");
    seeker_brain brain;
    seeker_brain_init(&brain, scope);
    scope_release(scope);

    // No object is called MARKER yet, so the brain demands neither a step nor a turn.
    motion_input in = ask(&brain.base, b);
    EXPECT_EQ(in.forward, 0.0f);
    EXPECT_EQ(in.turn, 0.0f);

    // The target appears only after the brain was set up, so its name has to be looked up when
    // input is asked for, not once at the start.
    target_object* t = make_target({3, 0.25f, 0});
    std::strcpy(t->base.id, "MARKER");
    in = ask(&brain.base, b);
    EXPECT_EQ(in.forward, 1.0f);
    EXPECT_NEAR(in.turn, 1.0f, 1e-5f);  // a quarter turn to the right (+x), clamped

    // With no horizontal distance left there is nowhere to walk, however high the target is.
    t->base.position = {0, 5, 0};  // straight above: stand
    in = ask(&brain.base, b);
    EXPECT_EQ(in.forward, 0.0f);
}

TEST_F(creatures, frog_keeps_its_mode_until_at_rest)
{
    frog_brain brain;
    frog_brain_init(&brain);
    creature_body b({0, 0.25f, 0}, room_);
    b.phys().velocity = {0, 0.5f, 0};  // in mid-air
    brain.mode = FROG_TURNING_RIGHT;
    // In mid-air the mode holds through 50 asks of a whole second each. Time alone must not end
    // the turn or start a jump.
    for (int i = 0; i < 50; ++i) {
        motion_input in = ask(&brain.base, b, 1.0f);
        EXPECT_EQ(in.turn, -1.0f);
        EXPECT_EQ(in.jump1 + in.jump2, 0);
    }
    b.phys().velocity = {0, 0, 0};
    // The draw of 908 out of 32768 is about 0.028. The long step of one second is what makes a
    // jump certain here.
    crt_srand(2);  // 908: 1.0 > 3 x 0.028, a big jump
    motion_input in = ask(&brain.base, b, 1.0f);
    EXPECT_EQ(in.jump2, 1);
    EXPECT_EQ(brain.mode, FROG_JUMPING);
    // The brain writes the leap straight into the body's velocity; no physics step has run.
    EXPECT_NEAR(b.phys().velocity.z, -2.0f, 1e-5f);  // facing -z
}

TEST_F(creatures, spider_without_ground_ahead_creeps_in_move_phase_1)
{
    spider_brain brain;
    spider_brain_init(&brain);
    // The floor lies 5 units below, so the spider finds no ground ahead of it.
    creature_body b({0, 5, 0}, room_);  // far above the floor
    brain.move_phase = 1;
    brain.move_timer = 100;  // would switch to phase 0 without the rule
    brain.move_phase = 0;
    for (int i = 0; i < 100; ++i) {
        motion_input in = ask(&brain.base, b);
        // The phase was 0 before the first ask, so the rule has to take effect within that same
        // ask and then hold for all 100.
        EXPECT_EQ(brain.move_phase, 1);
        EXPECT_GE(in.forward, 0.0f);
        EXPECT_LE(in.forward, 0.05f);
        EXPECT_LE(std::fabs(in.turn), 0.3f);
    }
}

TEST_F(creatures, spider_on_the_floor_backs_off_a_player_it_sees)
{
    // One unit along -z, straight ahead of a body whose yaw is 0, so the spider can see the
    // player.
    make_player({0, 0.5f, -1.0f});
    spider_brain brain;
    spider_brain_init(&brain);
    // With a radius of 0.25, a centre at height 0.2 reaches the floor, so the rule for missing
    // ground stays out of play.
    creature_body b({0, 0.2f, 0}, room_);
    brain.turn_timer = 100;
    brain.move_timer = 100;
    motion_input in = ask(&brain.base, b);
    EXPECT_EQ(brain.move_phase, 0);
    EXPECT_EQ(brain.turn_phase, 1);
    // Backing off is a forward demand between -0.3 and 0; a demand of zero is allowed as well.
    EXPECT_LE(in.forward, 0.0f);
    EXPECT_GE(in.forward, -0.3f);
}

TEST_F(creatures, platform_lifts_between_heights_4_and_22)
{
    controller* c = make("CONTROLLER_TYPE PLATFORM");
    creature_body b({0, 2, 0}, room_);
    // Below 4 the lift is put at 4, stopped and pushed with 500. Between the limits it gets 200
    // while rising and nothing while sinking. Above 22 it is put at 3 with its velocity kept,
    // which is below 4 again, so the next tick would lift it.
    struct lift_case {
        float y, vy;
        float new_y, new_vy, force;
    } cases[] = {
        {2, -1, 4, 0, 500},  // below 4: lifted at once
        {10, 0.5f, 10, 0.5f, 200},
        {10, -0.5f, 10, -0.5f, 0},
        {23, 1, 3, 1, 0},
    };
    for (const lift_case& k : cases) {
        // Position and velocity are set anew for each row, so the rows do not depend on one
        // another.
        b.phys().position.y = k.y;
        b.phys().velocity.y = k.vy;
        controller_output out = tick(c, b);
        EXPECT_EQ(b.phys().position.y, k.new_y) << k.y;
        EXPECT_EQ(b.phys().velocity.y, k.new_vy) << k.y;
        EXPECT_EQ(out.force.y, k.force) << k.y;
    }
    mem_free(c);
}

TEST_F(creatures, legs_and_player_relative_ride_along_identically)
{
    player_object* p = make_player({2, 0.5f, 1}, 1.0f);
    (void)p;
    creature_body a({0, 0, 0}, room_);
    creature_body l({0, 0, 0}, room_);
    // Hung on the movers, so the bodies' destructors free both controllers.
    a.mover.ctrl = make("CONTROLLER_TYPE PLAYER_RELATIVE\nREL_POS 1 0.5 0.25");
    l.mover.ctrl = make("CONTROLLER_TYPE LEGS\nREL_POS 1 0.5 0.25");
    controller_output oa = tick(a.mover.ctrl, a);
    controller_output ol = tick(l.mover.ctrl, l);
    const phys_object* player = world_player_phys();
    vec3 f;
    // The player's yaw is 1.0, so its forward axis is not along a world axis. REL_POS 1 0.5 0.25
    // means 1 unit along that axis, 0.5 up and 0.25 added to the yaw, which gives 1.25.
    orient_get_axes(nullptr, &f, nullptr, player->orient, 0);
    for (creature_body* b : {&a, &l}) {
        EXPECT_NEAR(b->phys().position.x, player->position.x + f.x, 1e-5f);
        EXPECT_NEAR(b->phys().position.y, player->position.y + 0.5f, 1e-5f);
        EXPECT_NEAR(b->phys().position.z, player->position.z + f.z, 1e-5f);
        EXPECT_NEAR(b->orient.yaw.value, player->orient->yaw.value + 0.25f, 1e-5f);
    }
    // Comparing whole records bytewise works because tick() zeroes each output first, so fields
    // the controllers leave alone are equal.
    EXPECT_EQ(std::memcmp(&oa, &ol, sizeof oa), 0);
    EXPECT_EQ(oa.force.x, 0.0f);
}

TEST_F(creatures, fire_ball_waits_out_its_follow_delay_then_homes_in)
{
    target_object* t = make_target({5, 1, 0});
    std::strcpy(t->base.id, "GOAL");
    controller* c = make("CONTROLLER_TYPE FIRE_BALL\nTARGET GOAL\nMAX_SPEED 3\nACCELLERATION 4\n"
                         "FOLLOW_DELAY 2");
    creature_body b({0, 1, 0}, room_, 0);
    // These ticks all fall within the FOLLOW_DELAY of 2, during which the ball must not steer.
    for (int i = 0; i < 199; ++i) {
        controller_output out = tick(c, b);
        ASSERT_EQ(out.force.x, 0.0f) << i;
    }
    // A few ticks to spare, so that rounding in the summed time cannot leave the ball still
    // waiting.
    for (int i = 0; i < 3; ++i)
        tick(c, b);
    // Twice MAX_SPEED and across the direction of the goal: the speed must be cut to 3 while the
    // pull still points along x.
    b.phys().velocity = {0, 0, 6};
    controller_output out = tick(c, b);
    EXPECT_NEAR(out.force.x, 4 * 2, 1e-4f);                 // ACCELLERATION x MASS toward the goal
    EXPECT_NEAR(vec3_length(b.phys().velocity), 3, 1e-4f);  // held at MAX_SPEED
    mem_free(c);
}

TEST_F(creatures, dagger_sticks_at_its_first_contact_and_keeps_growing)
{
    // A RADIUS_TIME of 0 must not lead to a division by zero: the dagger has its end radius from
    // the first tick on.
    for (const char* time : {"1", "0"}) {
        SCOPED_TRACE(time);
        controller* c = make(std::string("CONTROLLER_TYPE DAGGER\nRADIUS_START 0.1\nRADIUS_END 0.3\n"
                                         "RADIUS_TIME ") +
                             time);
        creature_body b({0, 3, 0}, room_);
        b.phys().velocity = {1, 0, 0};
        tick(c, b, 0.25f);
        EXPECT_EQ(b.phys().flags & GRAVITY_AFFECTED, 0u);
        EXPECT_NEAR(b.phys().radius, time[0] == '0' ? 0.3f : 0.1f, 1e-6f);
        // The contact is faked by its count alone, as no physics step runs to find one.
        b.phys().contacts.count = 1;
        tick(c, b, 0.25f);
        EXPECT_EQ(b.phys().velocity.x, 0.0f);
        vec3 stuck = b.phys().position;
        // Pushed away on purpose: the next tick has to put the dagger back where it stuck.
        b.phys().position = {4, 4, 4};
        tick(c, b, 0.25f);
        EXPECT_EQ(b.phys().position.x, stuck.x);
        // The radius follows the time before the current tick. At the third tick that is 2 x 0.25
        // = 0.5 of 1 second, so 0.1 + 0.5 x (0.3 - 0.1) = 0.2. The first tick therefore still
        // showed 0.1.
        EXPECT_NEAR(b.phys().radius, time[0] == '0' ? 0.3f : 0.2f, 1e-6f);
        EXPECT_TRUE(std::isfinite(b.phys().radius));
        mem_free(c);
    }
}

TEST_F(creatures, bat_hangs_flies_its_waypoints_and_goes_home_without_a_target)
{
    controller* c = make("CONTROLLER_TYPE BAT\nWAIT_TIME 0.5\nTARGET_0 0 5 0\nTARGET_1 3 5 0\n"
                         "ATTACK_PASS 2\nTARGET NOBODY");
    auto* bat = reinterpret_cast<bat_controller*>(c);
    // Just 0.2 above TARGET_0, near enough to count as having arrived.
    creature_body b({0, 5.2f, 0}, room_, 0);
    tick(c, b);  // at TARGET_0: starts waiting
    EXPECT_EQ(bat->state, BAT_WAITING);
    tick(c, b, 0.1f);
    EXPECT_NEAR(b.orient.pitch.value, -HALF_PI, 1e-5f);  // hanging
    // Together with the 0.1 before, this passes the WAIT_TIME of 0.5. The countdown of passes
    // starts at 0, so the first departure is already an attack.
    tick(c, b, 0.5f);                                    // countdown 0: an attack pass
    EXPECT_EQ(bat->state, BAT_ATTACKING);
    EXPECT_EQ(bat->waypoint, 1);
    tick(c, b);  // no object NOBODY: back to waiting
    EXPECT_EQ(bat->state, BAT_WAITING);
    // The wait is still over after the failed attack, so a single tick launches the bat again. The
    // countdown now stands at 2, which makes this an ordinary flight, and the waypoint wraps from
    // 1 to 0.
    tick(c, b);
    EXPECT_EQ(bat->state, BAT_FLYING);  // countdown reloaded to ATTACK_PASS
    EXPECT_EQ(bat->waypoint, 0);
    b.phys().position = {0, 2, 0};
    // The body was made without gravity, so the flag seen next was set by the bat for its drop.
    controller_output out = tick(c, b, 0.5f);  // first second: it drops from the perch
    EXPECT_NE(b.phys().flags & GRAVITY_AFFECTED, 0u);
    EXPECT_EQ(out.force.y, 0.0f);
    // The flight has now lasted 0.5 + 0.6 = 1.1 seconds. Past the first second gravity goes off
    // again, and the bat steers from y = 2 up to TARGET_0 at y = 5.
    out = tick(c, b, 0.6f);
    EXPECT_EQ(b.phys().flags & GRAVITY_AFFECTED, 0u);
    EXPECT_GT(out.force.y, 0.0f);  // up toward TARGET_0
    mem_free(c);
}

// The same seed gives the same path: a spider and a frog stepped with
// the physics from one seed twice.
TEST_F(creatures, same_seed_same_positions)
{
    // Seeds before anything is made, so draws during creation belong to the sequence too.
    auto run = [&](uint32_t seed) {
        crt_srand(seed);
        creature_body spider({0, 0.25f, 0}, room_);
        creature_body frog({3, 0.25f, 3}, room_);
        spider.mover.ctrl = make("CONTROLLER_TYPE SPIDER");
        frog.mover.ctrl = make("CONTROLLER_TYPE FROG");
        // Both creatures draw from the one generator, so the order of the steps is part of the
        // result: swapping spider and frog would give each other numbers.
        for (int i = 0; i < 300; ++i) {
            phys_step(&spider.mover, DT);
            orient_tick(&spider.orient, &spider.phys(), DT);
            phys_step(&frog.mover, DT);
            orient_tick(&frog.orient, &frog.phys(), DT);
        }
        // The positions are copied out before the bodies, and with them their controllers, are
        // destroyed.
        return std::array<vec3, 2>{spider.phys().position, frog.phys().position};
    };
    auto first = run(7);
    auto second = run(7);
    // Compared exactly, without a tolerance, because a replay from the same seed must agree to the
    // last bit.
    auto same = [](const vec3& a, const vec3& b) { return a.x == b.x && a.y == b.y && a.z == b.z; };
    EXPECT_TRUE(same(first[0], second[0]));
    EXPECT_TRUE(same(first[1], second[1]));
    // A different seed must change at least one path; otherwise the equality above would hold even
    // if the random numbers had no effect.
    auto other = run(8);
    EXPECT_FALSE(same(first[0], other[0]) && same(first[1], other[1]));
}

}  // namespace

namespace {

// An INTELLIGENT_ACTOR's controller comes from the characters' table
// through the world's hook: a lift placed below height 4 is at 4 (and
// pushed up) after its first step, in either form of CONTROLLER_TYPE;
// an actor without one stays where it is.
TEST_F(creatures, an_actor_gets_its_controller_from_the_table_through_the_hook)
{
    // Gravity and all collisions are off, so an actor without a controller stays at its height and
    // any change comes from the controller.
    const std::string actor = "OBJECT_TYPE INTELLIGENT_ACTOR\nBODY ROOMK\nBODY_VISIBLE FALSE\n"
                              "BODY_COLLIDE FALSE\nBODY_BOUNDS_COLLIDE FALSE\nMASS 2\nRADIUS 0.25\n"
                              "BOUNCE_FACTOR 0\nAIR_RESISTANCE_FACTOR 0\nSURFACE_FRICTION_FACTOR 1\n"
                              "GRAVITY_ACCEL_FACTOR 1\nGRAVITY_AFFECTED FALSE\nCOLLIDE_WITH_ENV FALSE\n"
                              "COLLIDE_WITH_OBJ FALSE\nCOLLIDE_WITH_OTHER FALSE\nCOLLIDE_SURFACE DEFAULT\n";
    struct hook_case {
        const char* controller;
        float height_after_one_step;
    } cases[] = {
        {"CONTROLLER_TYPE PLATFORM\n", 4.0f},
        {"CONTROLLER_TYPE {\nTYPE PLATFORM\n}\n", 4.0f},
        {"", 2.0f},
    };
    for (const hook_case& k : cases) {
        SCOPED_TRACE(k.controller);
        oat_scope* scope = scope_from_lines(actor + k.controller);
        object_placement placement{};
        placement.position = {0, 2, 0};
        placement.scale = {1, 1, 1};
        // The matrix is worked out from the placement, so position and scale have to be filled in
        // first.
        placement_matrix(&placement.transform, &placement);
        object_base* o = object_create_by_type(&placement, scope);
        scope_release(scope);
        // The object is linked into the world by hand, with owning_list naming the same list it is
        // pushed on. The test does not free it itself.
        o->owning_list = &world.objects;
        list_push(&world.objects, o);
        o->ops->tick(o, DT);
        // The tolerance leaves room for the small rise that the upward push may cause within this
        // same step.
        EXPECT_NEAR(o->ops->get_phys(o)->position.y, k.height_after_one_step, 0.03f);
    }
}

}  // namespace
