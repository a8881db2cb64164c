// Collisions between pairs of moving objects.
// Tables here are laid out by hand; the formatter leaves this file alone.
// clang-format off
#include <cmath>

#include <gtest/gtest.h>

#include "tests/world/world_fixture.h"
#include "world/objects/object.h"
#include "world/physics/collide_objects.h"
#include "world/physics/phys_object.h"
#include "world/physics/shape.h"

namespace {

// Collides pairs of unit spheres laid out by hand and checks the speeds, touch counts and forces
// left on the two bodies. The first test runs a table through spheres_collide; the others check
// the speed formula alone, the penalty force, and the fallback for objects without contact
// finding. Whether two bodies met and whether they touched are separate results: spheres that
// overlap while moving apart have met, yet record no touch and keep their speeds.
struct pair_case {
    const char* what;
    vec3 pos_a, pos_b;
    vec3 vel_a, vel_b;
    float mass_a, mass_b;
    // Given to both bodies: 1 returns the full closing speed and 0 leaves them moving together.
    float bounce;
    uint32_t flags;
    // The value spheres_collide returns.
    int met;
    bool touched;
    vec3 out_a, out_b;
};

TEST(pairs, spheres_exchange_speeds_by_their_masses)
{
    const uint32_t skinny = SKINNY_OBJECT;
    const pair_case cases[] = {
        {"elastic head-on", {0, 0, 0}, {1.5f, 0, 0}, {2, 0, 0}, {-2, 0, 0}, 1, 1, 1, 0, 1, true,
         {-2, 0, 0}, {2, 0, 0}},
        {"inelastic head-on", {0, 0, 0}, {1.5f, 0, 0}, {2, 0, 0}, {-2, 0, 0}, 1, 1, 0, 0, 1, true,
         {0, 0, 0}, {0, 0, 0}},
        {"overlapping but parting", {0, 0, 0}, {1.5f, 0, 0}, {-1, 0, 0}, {1, 0, 0}, 1, 1, 1, 0, 1,
         false, {-1, 0, 0}, {1, 0, 0}},
        {"apart", {0, 0, 0}, {2.5f, 0, 0}, {1, 0, 0}, {-1, 0, 0}, 1, 1, 1, 0, 0, false,
         {1, 0, 0}, {-1, 0, 0}},
        {"skinny side by side", {0, 0, 0}, {1.5f, 0, 0}, {1, 0, 0}, {-1, 0, 0}, 1, 1, 1, skinny, 0,
         false, {1, 0, 0}, {-1, 0, 0}},
        {"skinny one above the other", {0, 0, 0}, {0, 1.5f, 0}, {0, 1, 0}, {0, -1, 0}, 1, 1, 1,
         skinny, 1, true, {0, -1, 0}, {0, 1, 0}},
        {"coincident centres part along up", {0, 0, 0}, {0, 0, 0}, {0, 1, 0}, {0, -1, 0}, 1, 1, 1,
         0, 1, true, {0, -1, 0}, {0, 1, 0}},
    };
    for (const pair_case& c : cases) {
        object_base a{};
        object_base b{};
        phys_object pa{};
        phys_object pb{};
        // With radii of 1, centres 1.5 apart overlap and centres 2.5 apart do not. The skinny flag
        // narrows a body sideways only: at 1.5 side by side there is no meeting, while one above
        // the other there still is.
        shape_init_sphere(&pa.world_shape, c.pos_a, 1.0f);
        shape_init_sphere(&pb.world_shape, c.pos_b, 1.0f);
        pa.velocity = c.vel_a;
        pb.velocity = c.vel_b;
        pa.mass = c.mass_a;
        pb.mass = c.mass_b;
        pa.bounce_factor = pb.bounce_factor = c.bounce;
        pa.flags = pb.flags = c.flags;
        EXPECT_EQ(spheres_collide(&a, &b, &pa, &pb), c.met) << c.what;
        EXPECT_EQ(pa.touched_count, c.touched ? 1 : 0) << c.what;
        EXPECT_EQ(pb.touched_count, c.touched ? 1 : 0) << c.what;
        EXPECT_NEAR(pa.velocity.x, c.out_a.x, 1e-5) << c.what;
        EXPECT_NEAR(pa.velocity.y, c.out_a.y, 1e-5) << c.what;
        EXPECT_NEAR(pb.velocity.x, c.out_b.x, 1e-5) << c.what;
        EXPECT_NEAR(pb.velocity.y, c.out_b.y, 1e-5) << c.what;
        // Coincident centres give no direction to push along; the row for them expects the up axis
        // in its place.
        EXPECT_FALSE(std::isnan(pa.velocity.y)) << c.what;
    }
}

TEST(pairs, a_heavy_mover_keeps_most_of_its_speed)
{
    float a;
    float b;
    // Speeds 1 and 0, masses 100 and 1, full bounce: the heavy one keeps 99 / 101 = 0.980 and the
    // light one leaves at 200 / 101 = 1.980.
    bounce_speeds(&a, &b, 1.0f, 0.0f, 100.0f, 1.0f, 1.0f, 1.0f);
    EXPECT_NEAR(a, 0.98f, 0.001f);
    EXPECT_NEAR(b, 1.98f, 0.001f);
    // Two masses of zero would make the sum that divides zero too; the results must still be
    // numbers.
    bounce_speeds(&a, &b, 1.0f, -1.0f, 0.0f, 0.0f, 1.0f, 1.0f);
    EXPECT_FALSE(std::isnan(a));
    EXPECT_FALSE(std::isnan(b));
}

TEST(pairs, penalties_push_apart_only_when_both_ask)
{
    object_base a{};
    object_base b{};
    for (uint32_t flags_b : {0u, static_cast<uint32_t>(PENETRATE_PENALTY)}) {
        // New bodies for each pass, because the forces add up in force_accum.
        phys_object pa{};
        phys_object pb{};
        shape_init_sphere(&pa.world_shape, {0, 0, 0}, 1.0f);
        shape_init_sphere(&pb.world_shape, {1.5f, 0, 0}, 1.0f);
        pa.velocity = {1, 0, 0};
        pa.mass = pb.mass = 1;
        pa.flags = PENETRATE_PENALTY;
        pb.flags = flags_b;
        spheres_collide(&a, &b, &pa, &pb);
        // The overlap is 2 - 1.5 = 0.5, which gives 10000 along the line of centres, a pushed to
        // -x and b to +x. One body asking alone gives no force.
        float expected = flags_b ? 20000.0f * 0.5f : 0.0f;
        EXPECT_NEAR(pa.force_accum.x, -expected, 1e-2);
        EXPECT_NEAR(pb.force_accum.x, expected, 1e-2);
    }
}

TEST(pairs, a_body_without_find_contacts_is_met_by_spheres_only)
{
    // Only tick is set, so the remaining members, find_contacts among them, are null. The pair
    // must then be settled by the spheres alone.
    static const object_ops plain = {
        .tick = [](object_base*, float) {},
    };
    object_base a{};
    object_base b{};
    a.ops = b.ops = &plain;
    phys_object pa{};
    phys_object pb{};
    shape_init_sphere(&pa.world_shape, {0, 0, 0}, 1.0f);
    shape_init_sphere(&pb.world_shape, {1.5f, 0, 0}, 1.0f);
    pa.velocity = {1, 0, 0};
    pa.mass = pb.mass = 1;
    EXPECT_EQ(objects_collide_pair(&a, &b, &pa, &pb, 0.01f), 1);
    EXPECT_EQ(pa.touched_count, 1);
}

}  // namespace
