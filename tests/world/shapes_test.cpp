// Collision shapes: text form, placement and the contact tests.
#include <cmath>

#include <gtest/gtest.h>

#include "tests/support/exit_trap.h"
#include "world/physics/shape.h"
#include "world/world.h"

namespace {

// Goes through shape_init_sphere and returns the shape by value, so a test can change its copy
// without touching another test's shape.
collision_shape sphere(vec3 c, float r)
{
    collision_shape s;
    shape_init_sphere(&s, c, r);
    return s;
}

// Bit i of flags belongs to the edge from point i to point i + 1, so 1 << 1 marks edge p1-p2. The
// default 0 leaves all three edges able to give contacts.
collision_shape triangle(vec3 a, vec3 b, vec3 c, uint8_t flags = 0)
{
    collision_shape s;
    shape_init_triangle(&s, a, b, c, flags);
    return s;
}

// A triangle in the plane y = 0 whose face normal (p2 - p1) x (p0 - p1)
// points up: p0 = (1, 0, 0), p1 = (0, 0, 0), p2 = (0, 0, 1).
const collision_shape floor_triangle = triangle({1, 0, 0}, {0, 0, 0}, {0, 0, 1});

// The tolerance is absolute, 1e-4 on each axis. EXPECT rather than ASSERT lets one failing vector
// report all of its wrong components.
void expect_vec(vec3 v, vec3 want)
{
    EXPECT_NEAR(v.x, want.x, 1e-4f);
    EXPECT_NEAR(v.y, want.y, 1e-4f);
    EXPECT_NEAR(v.z, want.z, 1e-4f);
}

TEST(shape_parse, reads_every_kind_with_optional_blanks)
{
    collision_shape s;
    shape_parse(&s, "  SPHERE ( 0 1 2 0.5 )");
    EXPECT_EQ(s.kind, SHAPE_SPHERE);
    expect_vec(s.sphere.centre, {0, 1, 2});
    EXPECT_FLOAT_EQ(s.sphere.radius, 0.5f);
    // Reading ends at the closing bracket, so the words after it are no error. A text triangle
    // also comes out with no edge flagged.
    shape_parse(&s, "TRIANGLE(0 0 0 1 0 0 0 0 1) trailing text");
    EXPECT_EQ(s.kind, SHAPE_TRIANGLE);
    expect_vec(s.triangle.p[2], {0, 0, 1});
    EXPECT_EQ(s.triangle.edge_flags, 0);
    shape_parse(&s, "QUAD (0 0 0 1 0 0 1 0 1 0 0 1)");
    EXPECT_EQ(s.kind, SHAPE_QUAD);
    expect_vec(s.quad.p[3], {0, 0, 1});
}

TEST(shape_parse, errors_are_fatal_with_their_messages)
{
    // The message for the blank text ends with that text itself: one space after the colon, then
    // its three blanks. The "sphere" row has good brackets and numbers, so its lower case alone
    // makes it unknown. INF is refused as a radius like a missing number.
    struct {
        const char* text;
        const char* message;
    } cases[] = {
        {"   ", "ERROR: bad shape type:    "},
        {"SPHERE 0 0 0 1", "ERROR: expecting '(' in shape def"},
        {"SPHERE ( 0 0 0 1", "ERROR: expecting ')' in shape def"},
        {"sphere ( 0 0 0 1 )", "ERROR: unknown shape type: sphere"},
        {"SPHERE ( 0 0 0 )", "ERROR: bad sphere string"},
        {"TRIANGLE ( 0 0 0 1 0 0 )", "ERROR: bad triangle string"},
        {"QUAD ( 0 0 0 1 0 0 1 0 1 )", "ERROR: bad quad string"},
        {"SPHERE ( 0 0 0 INF )", "ERROR: bad sphere string"},
    };
    for (const auto& c : cases) {
        collision_shape s;
        EXPECT_FATAL(shape_parse(&s, c.text), c.message);
    }
}

TEST(shape_placement, translate_scale_transform_center)
{
    collision_shape s = sphere({1, 2, 3}, 2), out;
    shape_translate(&out, &s, {1, 1, 1});
    expect_vec(out.sphere.centre, {2, 3, 4});
    // Scales s and not the translated out, so the radius is 2 * 0.5 = 1.
    shape_scale(&out, &s, 0.5f);
    EXPECT_FLOAT_EQ(out.sphere.radius, 1.0f);
    mat34 m = mat34_identity;
    // The scale is set first and the translation follows it: (1, 2, 3) * 3 + (0, 10, 0) = (3, 16,
    // 9). Moving first would give y = (2 + 10) * 3 = 36. The radius takes the matrix's scale too,
    // 2 * 3 = 6.
    mat34_scale(m, 3.0f, mat34_identity);
    mat34_translate(m, {0, 10, 0});
    shape_transform(&out, &s, m);
    expect_vec(out.sphere.centre, {3, 16, 9});
    EXPECT_FLOAT_EQ(out.sphere.radius, 6.0f);
    vec3 c;
    // The centre is the mean of the three corners: (1 + 0 + 0) / 3 in x, and the same in z.
    shape_center(&c, &floor_triangle);
    expect_vec(c, {1.0f / 3, 0, 1.0f / 3});
    EXPECT_FATAL(shape_scale(&out, &floor_triangle, 2), "ERROR: can't scale that shape type yet!!");
}

TEST(sphere_hit_sphere, touching_at_exactly_the_sum_of_radii_is_no_contact)
{
    collision_shape a = sphere({0, 0, 0}, 1), b = sphere({2, 0, 0}, 1), c = sphere({1.9f, 0, 0}, 1);
    // The distance 2 equals 1 + 1, so the comparison has to be strict. No normal is asked for
    // here.
    EXPECT_EQ(sphere_hit_sphere(nullptr, &a, &b, 0), 0);
    vec3 n;
    ASSERT_EQ(sphere_hit_sphere(&n, &a, &c, 0), 1);
    expect_vec(n, {1, 0, 0});
    // With flag 0 the normal points from the first sphere to the second; flag 1 turns it round.
    ASSERT_EQ(sphere_hit_sphere(&n, &a, &c, 1), 1);
    expect_vec(n, {-1, 0, 0});
}

TEST(sphere_hit_sphere_scaled, skinny_objects_count_horizontal_distance_double)
{
    collision_shape a = sphere({0, 0, 0}, 1), side = sphere({1.5f, 0, 0}, 1), above = sphere({0, 1.5f, 0}, 1);
    vec3 n;
    float depth;
    // The sideways offset of 1.5 counts as 3, which is more than the radii's sum of 2. The same
    // offset upwards stays 1.5 and gives a depth of 2 - 1.5 = 0.5.
    EXPECT_EQ(sphere_hit_sphere_scaled(&n, &depth, &a, &side, 0, 0.5f, 2.0f), 0);
    ASSERT_EQ(sphere_hit_sphere_scaled(&n, &depth, &a, &above, 0, 0.5f, 2.0f), 1);
    EXPECT_FLOAT_EQ(depth, 0.5f);
    expect_vec(n, {0, 1, 0});
}

// The sphere's centre over the floor triangle; what the test reports.
TEST(sphere_hit_triangle, regions_of_the_inner_side_edges_and_corners)
{
    // The edge rows follow from the nearest point. For centre (-0.3, 0.4, 0.5) it is (0, 0, 0.5),
    // the offset (-0.3, 0.4, 0) has length 0.5, below the radius 1, and dividing by that length
    // gives (-0.6, 0.8, 0). Flagging the edge removes that contact, while a corner still answers
    // with all three bits set.
    struct {
        const char* what;
        vec3 centre;
        float radius;
        uint8_t edge_flags;
        int hit;
        vec3 normal;  // with flag 1
    } cases[] = {
        {"over the inside", {0.2f, 0.5f, 0.2f}, 1, 0, 1, {0, 1, 0}},
        {"below the plane", {0.2f, -0.1f, 0.2f}, 1, 0, 0, {}},
        {"too high", {0.2f, 1.5f, 0.2f}, 1, 0, 0, {}},
        {"beside edge p1-p2 (x = 0)", {-0.3f, 0.4f, 0.5f}, 1, 0, 1, {-0.6f, 0.8f, 0}},
        {"beside a flagged edge p1-p2", {-0.3f, 0.4f, 0.5f}, 1, 1 << 1, 0, {}},
        {"beyond edge p0-p1 (z = 0)", {0.5f, 0.4f, -0.3f}, 1, 0, 1, {0, 0.8f, -0.6f}},
        {"corner p1, flags do not matter", {-0.3f, 0, -0.4f}, 1, 7, 1, {-0.6f, 0, -0.8f}},
        {"out of reach beside an edge", {-1.5f, 0.1f, 0.5f}, 1, 0, 0, {}},
    };
    for (const auto& c : cases) {
        collision_shape s = sphere(c.centre, c.radius);
        // Copied, as floor_triangle is shared by the tests and must keep its edge flags at 0.
        collision_shape t = floor_triangle;
        t.triangle.edge_flags = c.edge_flags;
        vec3 n{};
        EXPECT_EQ(sphere_hit_triangle(nullptr, &n, &s, &t, 1), c.hit) << c.what;
        if (c.hit)
            expect_vec(n, c.normal);
    }
}

TEST(sphere_hit_triangle, flag_zero_negates_and_test_modes_change_the_kind)
{
    collision_shape s = sphere({-0.3f, 0.4f, 0.5f}, 1);
    vec3 n, point;
    // Flag 0 gives the direction from the sphere to the triangle. The contact point is the nearest
    // point on edge p1-p2 and does not depend on the flag.
    ASSERT_EQ(sphere_hit_triangle(&point, &n, &s, &floor_triangle, 0), 1);
    expect_vec(n, {0.6f, -0.8f, 0});
    expect_vec(point, {0, 0, 0.5f});
    // The mode is global state read by the triangle test. Mode 1 keeps the edge contact but
    // reports the face normal; mode 2 drops edge contacts and keeps those over the inside. It has
    // to be 0 again at the end, or later tests would see different contacts.
    world.triangle_test_mode = 1;
    ASSERT_EQ(sphere_hit_triangle(nullptr, &n, &s, &floor_triangle, 1), 1);
    expect_vec(n, {0, 1, 0});
    world.triangle_test_mode = 2;
    EXPECT_EQ(sphere_hit_triangle(nullptr, &n, &s, &floor_triangle, 1), 0);
    collision_shape inside = sphere({0.2f, 0.5f, 0.2f}, 1);
    EXPECT_EQ(sphere_hit_triangle(nullptr, &n, &inside, &floor_triangle, 1), 1);
    world.triangle_test_mode = 0;
}

TEST(sphere_hit_quad, the_diagonal_never_gives_an_edge_contact)
{
    // Unit square in y = 0 whose face points up; its diagonal runs p0-p2.
    collision_shape q;
    shape_init_quad(&q, {1, 0, 0}, {0, 0, 0}, {0, 0, 1}, {1, 0, 1}, 0);
    vec3 n;
    // The diagonal is the line x + z = 1, and this centre has x + z = 1.02, just past it. If the
    // diagonal counted as an edge the normal could lean sideways; it must be straight up.
    collision_shape near_diagonal = sphere({0.52f, 0.3f, 0.5f}, 0.5f);
    ASSERT_EQ(sphere_hit_quad(&n, &near_diagonal, &q, 1), 1);
    expect_vec(n, {0, 1, 0});
    ASSERT_EQ(sphere_hit_quad(&n, &near_diagonal, &q, 0), 1);
    expect_vec(n, {0, -1, 0});
    // An outer edge does give an edge contact, with the same numbers as for the single triangle.
    collision_shape beside = sphere({-0.3f, 0.4f, 0.5f}, 1);
    ASSERT_EQ(sphere_hit_quad(&n, &beside, &q, 1), 1);
    expect_vec(n, {-0.6f, 0.8f, 0});
    collision_shape away = sphere({3, 0.3f, 3}, 0.5f);
    EXPECT_EQ(sphere_hit_quad(&n, &away, &q, 1), 0);
}

TEST(shapes_intersect, exchanged_kinds_invert_the_flag)
{
    collision_shape s = sphere({0.2f, 0.5f, 0.2f}, 1);
    vec3 n;
    ASSERT_EQ(shapes_intersect(&n, &s, &floor_triangle, 1), 1);
    expect_vec(n, {0, 1, 0});
    // The arguments are exchanged but the flag is not, so the normal comes out reversed: it still
    // runs relative to the first argument. Two triangles give no contact, even when they coincide.
    ASSERT_EQ(shapes_intersect(&n, &floor_triangle, &s, 1), 1);
    expect_vec(n, {0, -1, 0});
    EXPECT_EQ(shapes_intersect(&n, &floor_triangle, &floor_triangle, 1), 0);
}

TEST(capsule, spans_the_sphere_height_and_tests_against_spheres)
{
    capsule cap;
    // The 2 is half the whole height and the 1 is the radius, so the capsule spans y = 8 to 12 and
    // its end spheres are centred at 9 and 11.
    capsule_init(&cap, {0, 10, 0}, 2.0f, 1.0f);
    EXPECT_FLOAT_EQ(cap.bottom.y - cap.radius, 8.0f);
    EXPECT_FLOAT_EQ(cap.top.y + cap.radius, 12.0f);
    float depth;
    vec3 n;
    ASSERT_EQ(capsule_hit_sphere(&depth, &n, &cap, {1.5f, 10, 0}, 1.0f), 1);
    EXPECT_FLOAT_EQ(depth, 0.5f);
    expect_vec(n, {1, 0, 0});
    // Measured from the upper centre at y = 11, this sphere is 1.5 away, within 1 + 1. The one at
    // y = 14 is 3 away and misses.
    ASSERT_EQ(capsule_hit_sphere(&depth, &n, &cap, {0, 12.5f, 0}, 1.0f), 1);
    expect_vec(n, {0, 1, 0});
    EXPECT_EQ(capsule_hit_sphere(&depth, &n, &cap, {0, 14, 0}, 1.0f), 0);
}

}  // namespace
