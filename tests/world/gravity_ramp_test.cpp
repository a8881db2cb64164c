// Gravity fields, angle_diff and value ramps.
#include <gtest/gtest.h>

#include "tests/support/exit_trap.h"
#include "world/physics/gravity.h"
#include "world/physics/room_physics.h"
#include "world/ramp.h"

namespace {

void expect_vec(vec3 v, vec3 want)
{
    EXPECT_NEAR(v.x, want.x, 1e-5f);
    EXPECT_NEAR(v.y, want.y, 1e-5f);
    EXPECT_NEAR(v.z, want.z, 1e-5f);
}

TEST(gravity, room_default_and_negative_uniform_strength)
{
    room_physics physics;
    room_physics_init(&physics);
    vec3 a, up;
    gravity_accel(&a, &physics.gravity, {5, 5, 5});
    gravity_up(&up, &physics.gravity, {5, 5, 5});
    expect_vec(a, {0, -10, 0});
    expect_vec(up, {0, 1, 0});
    EXPECT_FLOAT_EQ(physics.air_friction, 1.0f);

    // The strength ends up positive: -4 is stored as 4, and the pull that goes with it is the
    // opposite of the {0, -1, 0} passed in.
    gravity_set_uniform(&physics.gravity, {0, 1, 0}, {0, -1, 0}, -4);
    expect_vec(physics.gravity.pull, {0, 1, 0});
    EXPECT_FLOAT_EQ(physics.gravity.strength, 4.0f);
}

gravity_field central(std::initializer_list<gravity_attractor> attractors)
{
    // Starts zeroed, so the first attractor goes into an empty field.
    gravity_field f{};
    for (const gravity_attractor& a : attractors)
        gravity_add_attractor(&f, a);
    return f;
}

TEST(gravity, central_fields_choose_their_attractor)
{
    // Each attractor is a centre, a strength and an inner and outer radius. In the fourth row the
    // point is 20 from both centres: 15 outside the first shell (outer radius 5) but 2 outside the
    // second (18), so the second pulls. In the last row both shells hold the point at distance 10,
    // which is 10 from the first inner radius and 1 from the second.
    struct {
        const char* what;
        gravity_field field;
        vec3 point;
        vec3 accel;
        vec3 up;
    } cases[] = {
        {"one attractor pulls whatever its radii",
         central({{{0, 0, 0}, 5, 100, 200}}),
         {0, 10, 0},
         {0, -5, 0},
         {0, 1, 0}},
        {"a pushing attractor", central({{{0, 0, 0}, -5, 0, 1}}), {0, 10, 0}, {0, 5, 0}, {0, -1, 0}},
        {"the shell that holds the point wins",
         central({{{20, 0, 0}, 5, 0, 5}, {{0, 0, 10}, 3, 0, 50}}),
         {0, 0, 0},
         {0, 0, 3},
         {0, 0, -1}},
        {"the nearer shell wins when none holds the point",
         central({{{0, 0, 20}, 4, 0, 5}, {{0, 0, -20}, 2, 0, 18}}),
         {0, 0, 0},
         {0, 0, -2},
         {0, 0, 1}},
        {"among holding shells the point nearest to the inner radius",
         central({{{0, 10, 0}, 1, 0, 50}, {{0, -10, 0}, 2, 9, 50}}),
         {0, 0, 0},
         {0, -2, 0},
         {0, 1, 0}},
    };
    for (const auto& c : cases) {
        vec3 a, up;
        gravity_accel(&a, &c.field, c.point);
        gravity_up(&up, &c.field, c.point);
        // expect_vec reports its own lines on failure, so the trace is what tells which row
        // failed.
        SCOPED_TRACE(c.what);
        expect_vec(a, c.accel);
        expect_vec(up, c.up);
    }
}

TEST(gravity, attractors_beyond_the_room_record_are_fatal)
{
    gravity_field f{};
    // Fills the field to its limit without a fatal error; the next add is the one refused.
    for (int i = 0; i < MAX_ATTRACTORS; ++i)
        gravity_add_attractor(&f, {{0, 0, 0}, 1, 0, 1});
    EXPECT_FATAL(gravity_add_attractor(&f, {{0, 0, 0}, 1, 0, 1}),
                 "ERROR: more than 20 GRAVITY CENTRAL attractors in a room");
}

TEST(angle_diff, takes_the_shorter_way)
{
    // 0.1 - 6.2 is -6.1, the long way round; adding a full turn of 6.2831853 leaves 0.1831853.
    EXPECT_NEAR(angle_diff(0.1f, 6.2f), 0.1831853f, 1e-5f);
    EXPECT_NEAR(angle_diff(-0.1f, 0.1f), -0.2f, 1e-5f);
}

TEST(ramp, advance_stops_on_the_target)
{
    ramp r{};
    ramp_set(&r, 0);
    EXPECT_EQ(ramp_advance(&r, 1), 0);
    ramp_to_at_rate(&r, 1, 4);
    // 4 per second for 0.3 s would go 1.2, past the target, so the value is held at exactly 1.
    EXPECT_EQ(ramp_advance(&r, 0.3f), 1);
    EXPECT_EQ(r.current, 1.0f);
    ramp_to(&r, 0, 0.5f);
    EXPECT_FLOAT_EQ(r.rate, -2.0f);
    ramp_advance(&r, 0.25f);
    EXPECT_FLOAT_EQ(r.current, 0.5f);
    // With no time to ramp, the value jumps to 7 and the rate keeps its earlier -2, so nothing is
    // divided by zero.
    ramp_to(&r, 7, 0);
    EXPECT_EQ(r.current, 7.0f);
    EXPECT_FLOAT_EQ(r.rate, -2.0f);
}

}  // namespace
