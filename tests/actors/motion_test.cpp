// The motion controller: steering, jumps, swim strokes, the rope modes,
// the stun and the mode switching, on the player's own controller with a
// scripted demand.
#include <cmath>

#include <gtest/gtest.h>

#include "actors/actors_state.h"
#include "actors/motion.h"
#include "actors/player.h"
#include "tests/actors/actors_fixture.h"
#include "world/bodies/orient.h"
#include "world/physics/physics.h"
#include "world/physics/rope.h"

namespace {

// Checks the forces, impulses and mode changes the motion controller gives for a demand written by
// the test. The demand sits in the shared scripted, and scripted_input copies it out whenever the
// controller asks its input provider. run() makes one motion_run call without integrating, so
// tests place the body, its contacts and its rope by hand. A mode request takes effect in the next
// run(), which is why many tests run once more with an empty demand before looking at the mode.
motion_input scripted;

void scripted_input(input_provider*, motion_input* out, motion_runner*, phys_object*, float)
{
    *out = scripted;
}

class motion : public actors_test {
protected:
    void SetUp() override
    {
        actors_test::SetUp();
        // scripted outlives each test, so the demand left by the previous one is dropped before
        // the settling steps.
        scripted = motion_input{};
        p_ = make_player({0, 0.5f, 0});
        p_->input.get_input = scripted_input;
        activate();
        // Settle on the floor.
        for (int i = 0; i < 5; ++i)
            phys_step(&p_->mover, DT);
        // Speed left from settling would lower the steering force, which shrinks as the speed
        // along the demand grows.
        phys().velocity = {0, 0, 0};
    }

    phys_object& phys() { return p_->mover.phys; }

    // One controller tick without the integration.
    controller_output run(const motion_input& input, float dt = DT)
    {
        scripted = input;
        controller_output out{};
        motion_run(&p_->runner.base, &out, &phys(), dt);
        return out;
    }

    player_object* p_ = nullptr;
};

TEST(motion_axis, force_along_an_axis_is_clamped_to_the_demand_side)
{
    // The expected values fit 3500 * (demand - speed / 4.5), cut to zero when the sign differs
    // from the demand's. At speed 2 that is 3500 - 1555.56 = 1944.44; at speed 9 it would be
    // -3500, so the result is 0.
    struct axis_case {
        vec3 velocity;
        vec3 desired;
        float force;
    } cases[] = {
        {{0, 0, 0}, {1, 0, 0}, 3500.0f},  // full demand, at rest
        {{2, 0, 0}, {1, 0, 0}, 3500.0f - 1555.5556f},
        {{9, 0, 0}, {1, 0, 0}, 0.0f},  // faster than asked: no braking
        {{0, 0, 0}, {-0.5f, 0, 0}, -1750.0f},
        {{-9, 0, 0}, {-1, 0, 0}, 0.0f},
        {{3, 0, 0}, {0.005f, 0, 0}, 0.0f},  // no demand along the axis
    };
    for (const axis_case& c : cases)
        EXPECT_NEAR(motion_axis_force({1, 0, 0}, c.velocity, c.desired), c.force, 0.01f);
}

TEST_F(motion, steering_gives_less_control_in_the_air)
{
    // Without ground contact the first force would already be the reduced one, and the comparison
    // would mean nothing.
    ASSERT_TRUE(phys_on_ground(&phys()));
    controller_output ground = run({.forward = 1});
    EXPECT_NEAR(ground.force.z, -3500.0f, 0.5f);  // facing -z
    EXPECT_NEAR(ground.force.x, 0.0f, 0.5f);

    // Clearing the contact is enough to put the body in the air: run() does no collision step that
    // could find the floor again.
    phys().ground_contact = nullptr;
    controller_output air = run({.forward = 1});
    EXPECT_NEAR(air.force.z, -3500.0f * 0.855f, 0.5f);

    // Strafing left pushes along -x when facing -z.
    controller_output left = run({.strafe = 1});
    EXPECT_NEAR(left.force.x, -3500.0f * 0.855f, 0.5f);
}

TEST_F(motion, a_held_jump_does_not_repeat_and_floats_while_held)
{
    controller_output first = run({.jump1 = 1});
    EXPECT_NEAR(first.impulse.y, 300.0f, 0.01f);
    vec3 gravity;
    phys_gravity_force(&gravity, &phys());
    const float weight = vec3_length(gravity);
    ASSERT_GT(weight, 0.0f);
    controller_output held = run({.jump1 = 1});
    EXPECT_EQ(held.impulse.y, 0.0f);
    EXPECT_NEAR(held.force.y, 0.7f * weight, 0.01f);  // the float
    for (int i = 0; i < 60; ++i)
        held = run({.jump1 = 1});
    EXPECT_EQ(held.impulse.y, 0.0f);
    EXPECT_NEAR(held.force.y, 0.0f, 0.01f);  // the float ran out
    // A tick with the key up is needed before the next jump; otherwise the press would still count
    // as the held one.
    run({});
    controller_output again = run({.jump1 = 1});
    EXPECT_NEAR(again.impulse.y, 300.0f, 0.01f);
}

TEST_F(motion, a_jump_from_a_wall_is_refused)
{
    // In the air beside the wall at x = 10: the probe of 1.2 radii finds
    // only the wall, whose normal has no upward part.
    phys().position = {9.55f, 3, 0};
    // No integration step follows the move, so the world shape, contact and room are set by hand
    // to agree with the new position.
    shape_translate(&phys().world_shape, &phys().shape, phys().position);
    phys().ground_contact = nullptr;
    phys().room = room_;
    controller_output out = run({.jump1 = 1});
    EXPECT_EQ(out.impulse.y, 0.0f);
    // A refused jump must not start the float either, or holding the key would still give lift.
    EXPECT_EQ(p_->runner.float_timer, 0.0f);
}

TEST_F(motion, swim_strokes_are_stronger_when_pressed_and_quick_pairs_burst)
{
    // A mode request lasts for one update, so it is renewed before every tick to stay submerged.
    auto swim = [&](const motion_input& input) {
        motion_request_mode(&p_->motion, MOTION_SUBMERGED);
        return run(input);
    };
    // The idle tick enters the mode with the key up, so that the next jump1 counts as a fresh
    // press.
    swim({});
    ASSERT_EQ(p_->motion.current_mode, MOTION_SUBMERGED);
    const float stroke = 300.0f;
    controller_output pressed = swim({.jump1 = 1});
    EXPECT_NEAR(vec3_length(pressed.impulse), stroke * 0.6f, 0.01f);
    // Holding repeats weaker strokes each time the float runs out.
    float held_impulse = 0;
    // Stops at the first repeated stroke, 300 * 0.4 = 120. The limit of 50 ticks turns a stroke
    // that never comes into a failed check instead of an endless loop.
    for (int i = 0; i < 50 && held_impulse == 0; ++i)
        held_impulse = vec3_length(swim({.jump1 = 1}).impulse);
    EXPECT_NEAR(held_impulse, stroke * 0.4f, 0.01f);
    EXPECT_GT(actors_state.swim_burst_time, 0.4f);
    // A press 0.15 s into the float strokes anew; a second one within
    // 0.4 s of it is a burst.
    for (int i = 0; i < 20; ++i)
        swim({});
    EXPECT_NEAR(vec3_length(swim({.jump1 = 1}).impulse), stroke * 0.6f, 0.01f);
    EXPECT_GT(actors_state.swim_burst_time, 0.4f);
    for (int i = 0; i < 20; ++i)
        swim({});
    swim({.jump1 = 1});
    EXPECT_LT(actors_state.swim_burst_time, 0.02f);
    // Leaving the water restores the turn limits.
    run({});
    EXPECT_EQ(p_->motion.current_mode, MOTION_GROUND);
    EXPECT_EQ(p_->orient.yaw.rate_limit, actors_state.player_turn_limits.yaw_max_rate);
}

class rope_motion : public motion {
protected:
    // Attaches the rope before the tick that enters the mode. The vertical flag has to match the
    // mode asked for. A failed ASSERT here leaves only this helper, and the test body goes on.
    void hold(vec3 end_a, vec3 end_b, int vertical, int mode)
    {
        rope_init(&rope_, nullptr, end_a, end_b, 0.4f, 1.0f, vertical, 0, 0, 0);
        phys().rope = &rope_;
        motion_request_mode(&p_->motion, mode);
        run({});
        ASSERT_EQ(p_->motion.current_mode, mode);
    }
    // A member, because the body keeps a pointer to it after hold() returns.
    rope_record rope_{};
};

TEST_F(rope_motion, pulling_back_lets_go_of_a_climbed_rope_away_from_it)
{
    // The body is 0.4 to the +x side of the rope, so letting go has to push it along +x.
    phys().position = {0.4f, 4, 0};
    hold({0, 1, 0}, {0, 8, 0}, 1, MOTION_ROPE_VERTICAL);
    EXPECT_EQ(actors_state.rope_top_flag, 0);
    run({.forward = -1, .jump1 = 1});
    EXPECT_EQ(p_->motion.rope_climb.rope_state, ROPE_LETTING_GO);
    run({});  // back to the ground mode: the rope is let go
    EXPECT_EQ(p_->motion.current_mode, MOTION_GROUND);
    EXPECT_EQ(phys().rope, nullptr);
    EXPECT_GE(phys().velocity.x, 1.0f - 1e-5f);
}

TEST_F(rope_motion, climbing_over_the_top_pushes_up_along_the_rope)
{
    // Only 0.1 below the upper end at y = 8, near enough for climbing to turn into climbing over.
    phys().position = {0.4f, 7.9f, 0};
    hold({0, 1, 0}, {0, 8, 0}, 1, MOTION_ROPE_VERTICAL);
    controller_output out = run({.forward = 1, .jump1 = 1});
    EXPECT_EQ(p_->motion.rope_climb.rope_state, ROPE_CLIMBING_OVER);
    EXPECT_NEAR(out.impulse.y, 50.0f * 5.0f, 0.01f);
    EXPECT_EQ(actors_state.rope_top_flag, 1);
}

TEST_F(rope_motion, a_jump_from_a_hanging_rope_lets_go_outwards)
{
    // Half a unit below the rope at y = 5, so the outward direction is straight down.
    phys().position = {0, 4.5f, 0};
    hold({-5, 5, 0}, {5, 5, 0}, 0, MOTION_ROPE_OTHER);
    run({.jump1 = 1});
    EXPECT_EQ(p_->motion.current_mode, MOTION_ROPE_OTHER);  // the request takes effect next
    run({});
    EXPECT_EQ(p_->motion.current_mode, MOTION_GROUND);
    EXPECT_EQ(phys().rope, nullptr);
    EXPECT_NEAR(phys().velocity.y, -1.0f, 1e-4f);  // one unit away from the axis above
}

TEST_F(motion, a_stun_lasts_three_seconds_and_a_kick_restarts_it)
{
    motion_request_mode(&p_->motion, MOTION_STUNNED);
    run({});
    ASSERT_EQ(p_->motion.current_mode, MOTION_STUNNED);
    float t = 0;
    // No request is renewed here, so the stun has to keep itself going until its timer ends. Three
    // seconds are 60 ticks of 0.05, plus about one for the mode change.
    while (p_->motion.current_mode == MOTION_STUNNED && t < 10) {
        run({}, 0.05f);
        t += 0.05f;
    }
    EXPECT_NEAR(t, 3.05f, 0.06f);

    motion_request_mode(&p_->motion, MOTION_STUNNED);
    run({});
    for (int i = 0; i < 40; ++i)
        run({}, 0.05f);
    EXPECT_NEAR(p_->motion.stunned.stun_timer, 2.0f, 0.02f);
    // A jump in speed of 16 between the old and the new velocity is the kick; it sets the timer
    // from about 2 back to 0.
    phys().old_velocity = {0, 0, 0};
    phys().velocity = {0, 16, 0};
    run({}, 0.05f);
    EXPECT_EQ(p_->motion.stunned.stun_timer, 0.0f);
}

TEST_F(motion, unknown_mode_numbers_select_the_stunned_slot)
{
    // Mode 3 has a slot of its own, while numbers without one, even far out of range, must still
    // give a valid slot.
    for (int mode : {0, 6, 7, 255})
        EXPECT_EQ(motion_slot_for_mode(&p_->motion, mode), &p_->motion.stunned) << mode;
    EXPECT_EQ(motion_slot_for_mode(&p_->motion, 3), &p_->motion.surface);
}

TEST_F(motion, requests_fall_back_to_the_ground_mode_after_one_update)
{
    motion_request_mode(&p_->motion, MOTION_WATER_SURFACE);
    run({});
    EXPECT_EQ(p_->motion.current_mode, MOTION_WATER_SURFACE);
    // The update uses up the request and puts ground in its place, so a mode lasts only while
    // something keeps asking for it.
    EXPECT_EQ(p_->motion.requested_mode, MOTION_GROUND);
    run({});
    EXPECT_EQ(p_->motion.current_mode, MOTION_GROUND);
}

}  // namespace
