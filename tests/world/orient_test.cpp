// The body orientation controller: damped angles, the up frame, axes and
// the facing kept across a change of up function.
#include <cmath>

#include <gtest/gtest.h>

#include "core/oat.h"
#include "tests/support/exit_trap.h"
#include "tests/world/world_fixture.h"
#include "world/bodies/orient.h"
#include "world/objects/placement.h"
#include "world/physics/room_physics.h"
#include "world/rooms/room.h"
#include "world/world.h"

namespace {

// Steps damped angles and whole orientation frames by hand and checks values, rates and axes.
// free_angle gives limits of four pi either way, wide enough that only the rate limit and
// acceleration shape the motion, while make() builds a frame from attribute text. An angle is
// driven either by a target pointer, which the step clears on arrival, or by inputs, which last a
// single step and must be set again before the next. The last tests change the up function and
// follow the facing.
damped_angle free_angle(float value, float rate)
{
    damped_angle a{};
    a.value = value;
    a.rate = rate;
    a.acceleration = 8 * PI;
    a.rate_limit = PI;
    a.lowest = -4 * PI;
    a.highest = 4 * PI;
    return a;
}

class orient : public world_test {
protected:
    orient_frame make(const char* attributes = "")
    {
        oat_scope* scope = scope_from_text(attributes);
        object_placement placement{};
        orient_frame f;
        orient_init(&f, &placement, scope);
        scope_delete(scope);
        return f;
    }
};

TEST_F(orient, a_target_within_a_hundredth_is_taken_at_once)
{
    damped_angle a = free_angle(0, 0);
    float target = 0.005f;
    // The angle keeps a pointer and not a number, so the variable must outlive the steps; null
    // afterwards means the target was reached.
    a.target = &target;
    damped_angle_step(&a, 0.01f);
    EXPECT_NEAR(a.value, target, 1e-6);
    EXPECT_EQ(a.rate, 0);
    EXPECT_EQ(a.target, nullptr);
}

TEST_F(orient, a_near_target_is_approached_and_then_snapped)
{
    damped_angle a = free_angle(0, 0);
    float target = 0.2f;
    a.target = &target;
    int steps = 0;
    // The bound of 1000 turns a target that is never reached into a failure instead of an endless
    // loop.
    while (a.target && steps < 1000) {
        float before = a.value;
        damped_angle_step(&a, 0.01f);
        EXPECT_GE(a.value, before);
        EXPECT_LE(a.value, target + 1e-6f);
        ++steps;
    }
    EXPECT_GT(steps, 1);
    EXPECT_LT(steps, 1000);
    EXPECT_FLOAT_EQ(a.value, target);
}

TEST_F(orient, a_spinning_angle_brakes_to_rest_without_reversing)
{
    damped_angle a = free_angle(0, 1.0f);
    // At 8 pi a step of 0.01 can change the rate by about 0.25, so four full steps would cover a
    // rate of 1 and twenty leave ample room. The bound below, about -0.025, is a tenth of one such
    // change.
    for (int i = 0; i < 20; ++i) {
        damped_angle_step(&a, 0.01f);
        // A brake that would swing it round at speed stops it instead.
        EXPECT_GT(a.rate, -0.8f * PI * 0.01f);
    }
    EXPECT_EQ(a.rate, 0.0f);
}

TEST_F(orient, inputs_last_one_step_and_b_wins)
{
    damped_angle a = free_angle(0, 0);
    a.input_a = 10;
    a.input_b = -10;
    damped_angle_step(&a, 0.01f);
    // Inputs act as accelerations: -10 over 0.01 gives -0.1. Had the two been summed, the rate
    // would be 0.
    EXPECT_FLOAT_EQ(a.rate, -0.1f);
    EXPECT_EQ(a.input_a, 0);
    EXPECT_EQ(a.input_b, 0);
}

TEST_F(orient, values_wrap_and_pitch_is_held)
{
    damped_angle yaw = free_angle(3.1f, PI);
    yaw.input_a = 1;
    // The rate is already at its limit of pi, so the value goes to 3.1 + 0.157 = 3.257, which
    // wraps to about -3.026.
    damped_angle_step(&yaw, 0.05f);
    EXPECT_GE(yaw.value, -PI);
    EXPECT_LT(yaw.value, 0.0f);

    orient_frame f = make();
    f.pitch.value = 1.5f;
    f.pitch.input_a = 100;
    for (int i = 0; i < 10; ++i) {
        // The step clears the input, so it is given again each time to keep pushing against the
        // stop.
        f.pitch.input_a = 100;
        damped_angle_step(&f.pitch, 0.05f);
    }
    EXPECT_FLOAT_EQ(f.pitch.value, PI / 2);
}

TEST_F(orient, yaw_to_measures_from_the_flat_forward)
{
    orient_frame f = make();
    vec3 forward;
    vec3 side;
    orient_get_axes(nullptr, &forward, &side, &f, 0);
    EXPECT_NEAR(forward.z, -1, 1e-6);
    EXPECT_NEAR(side.x, 1, 1e-6);
    EXPECT_NEAR(orient_yaw_to(&f, forward), 0, 1e-6);
    EXPECT_NEAR(orient_yaw_to(&f, side), PI / 2, 1e-6);
    // Straight up has no flat part to measure, and the answer is exactly 0.
    EXPECT_EQ(orient_yaw_to(&f, {0, 1, 0}), 0);
    // A positive yaw turns forward from -z towards +x, the same sense in which yaw_to gave the
    // side pi / 2.
    f.yaw.value = PI / 2;
    orient_get_axes(nullptr, &forward, nullptr, &f, 0);
    EXPECT_NEAR(forward.x, 1, 1e-6);
    mat34 m;
    orient_to_matrix(&m, {1, 2, 3}, &f);
    EXPECT_NEAR(m.m[2][0], -1, 1e-6);  // local z points backwards
    EXPECT_EQ(m.m[3][1], 2);
}

TEST_F(orient, viewer_up_is_world_up_before_the_first_substep)
{
    world.substep_count = 0;
    // Starts at zero, so the 1 can only have been written by the call, which gets neither body nor
    // frame here.
    vec3 up{0, 0, 0};
    up_fun_viewer(&up, nullptr, nullptr);
    EXPECT_EQ(up.y, 1);
}

TEST_F(orient, a_new_up_function_keeps_the_facing)
{
    room* r = add_room("SLOPE", {-10, -10, -10}, {10, 10, 10});
    phys_object body{};
    body.room = r;
    // Already of unit length: 0.36 + 0.64 = 1. The body only points at it.
    vec3 slope{0.6f, 0.8f, 0};
    body.ground_normal = &slope;
    orient_frame f = make();
    f.yaw.value = 0.3f;
    orient_tick(&f, &body, 0.01f);
    vec3 before;
    orient_get_axes(nullptr, &before, nullptr, &f, 0);
    orient_set_up_fun(&f, &body, up_fun_surface);
    vec3 up;
    vec3 after;
    orient_get_axes(&up, &after, nullptr, &f, 0);
    EXPECT_NEAR(up.x, 0.6f, 1e-5);
    EXPECT_NEAR(up.y, 0.8f, 1e-5);
    // The up axis turned about z, so the facing turned with it about z:
    // its z part stays and it lies flat in the new frame.
    EXPECT_NEAR(after.z, before.z, 1e-5);
    // A zero dot product means the facing lies at right angles to the new up.
    EXPECT_NEAR(after.x * up.x + after.y * up.y + after.z * up.z, 0, 1e-5);
    EXPECT_NEAR(after.x * after.x + after.y * after.y + after.z * after.z, 1, 1e-5);
}

TEST_F(orient, an_unknown_up_function_is_fatal)
{
    exit_trap trap;
    EXPECT_FATAL(make("UP_FUN SIDEWAYS"), "ERROR: bad UP_FUN");
}

}  // namespace
