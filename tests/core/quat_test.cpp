// Quaternions against closed-form rotations.
#include <cmath>
#include <numbers>

#include <gtest/gtest.h>

#include "core/quat.h"
#include "tests/core/float_checks.h"

namespace {

// The rotation by `angle` about the z axis.
quat about_z(float angle) { return {0, 0, std::sin(angle / 2), std::cos(angle / 2)}; }

// Compares component by component. q and -q are the same rotation but differ here, so each use of
// this also fixes the sign of the result.
void expect_quat(const quat& q, const quat& e, float tolerance = eps)
{
    EXPECT_NEAR(q.x, e.x, tolerance);
    EXPECT_NEAR(q.y, e.y, tolerance);
    EXPECT_NEAR(q.z, e.z, tolerance);
    EXPECT_NEAR(q.w, e.w, tolerance);
}

// Row i holds the image of axis i: a first row of {0, 1, 0} means that x goes to y. The streamed
// indices name the entry that differs.
void expect_rows(const float m[3][3], const float e[3][3], float tolerance = eps)
{
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            EXPECT_NEAR(m[i][j], e[i][j], tolerance) << i << "," << j;
}

TEST(quaternions, from_rotation_rows)
{
    // The three half turns have trace 1 - 1 - 1 = -1, so 4w² = 1 + trace is 0 and nothing can be
    // divided by w. Each has its 1 at a different place on the diagonal, so x, y and z are each
    // the largest component once.
    const struct {
        mat33 rows;
        quat expected;
    } cases[] = {
        {{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}}, {0, 0, 0, 1}},
        {{{{-1, 0, 0}, {0, 1, 0}, {0, 0, -1}}}, {0, 1, 0, 0}},    // pi about y
        {{{{0, 1, 0}, {-1, 0, 0}, {0, 0, 1}}}, about_z(pi / 2)},  // x to y
        {{{{1, 0, 0}, {0, -1, 0}, {0, 0, -1}}}, {1, 0, 0, 0}},    // pi about x
        {{{{-1, 0, 0}, {0, -1, 0}, {0, 0, 1}}}, {0, 0, 1, 0}},    // pi about z
    };
    for (const auto& c : cases) {
        quat q;
        quat_from_mat33(q, c.rows);
        expect_quat(q, c.expected);
    }
}

TEST(quaternions, to_rotation_rows_in_both_conventions)
{
    mat33 m;
    quat_to_mat33(m, {0, 0, 0, 2});  // the length does not matter
    const float identity[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    expect_rows(m.m, identity);

    quat q;
    // The axis has length 5, yet the result must be a unit quaternion: z is sin(pi/4) = 0.707, not
    // 3.54.
    quat_from_axis_angle(q, {0, 0, 5}, pi / 2);
    expect_quat(q, about_z(pi / 2));
    quat_to_mat33(m, q);
    const float x_to_y[3][3] = {{0, 1, 0}, {-1, 0, 0}, {0, 0, 1}};
    expect_rows(m.m, x_to_y);
    // The transpose of a rotation is its inverse, so the same q now gives rows that take x to -y.
    quat_to_mat33_transposed(m, q);
    const float transposed[3][3] = {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}};
    expect_rows(m.m, transposed);
}

TEST(quaternions, matrix_round_trip)
{
    for (vec3 angles : {vec3{0.3f, -1.2f, 2.5f}, vec3{3.0f, 0.1f, -0.4f}, vec3{-2.9f, 1.5f, 3.1f}}) {
        mat34 m = mat34_identity;
        mat34_rotate_xyz(m, angles);
        quat q;
        quat_from_mat33(q, m.m);
        // Checked by itself because quat_to_mat33 accepts any length and would hide a q that is
        // not a unit quaternion.
        EXPECT_NEAR(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w, 1.0f, 1e-5f);
        float back[3][3];
        quat_to_mat33(back, q);
        // Views the first three rows of the matrix as a 3x3 array; row 3, the translation, stays
        // out. Comparing matrices and not quaternions leaves q free to have either sign.
        const float(&rows)[3][3] = reinterpret_cast<const float(&)[3][3]>(m.m);
        expect_rows(back, rows);
    }
}

TEST(quaternions, products_and_inverse)
{
    quat q;
    // Two quarter turns make a half turn: z = sin(pi/2) = 1 and w = cos(pi/2) = 0.
    quat_mul(q, about_z(pi / 2), about_z(pi / 2));
    expect_quat(q, {0, 0, 1, 0});
    quat c;
    quat_conjugate(c, about_z(0.7f));
    quat_mul(q, c, about_z(0.7f));
    expect_quat(q, {0, 0, 0, 1});
    // i.j = k
    quat_mul(q, {1, 0, 0, 0}, {0, 1, 0, 0});
    // Fixes the order of the factors: j.i would give -k. The products above, both about z, come
    // out the same in either order.
    expect_quat(q, {0, 0, 1, 0});
    // The length is sqrt(9 + 16) = 5, so 3 and 4 become 0.6 and 0.8.
    quat_normalize(q, {0, 3, 0, 4});
    expect_quat(q, {0, 0.6f, 0, 0.8f});
}

TEST(quaternions, axis_and_angle)
{
    // With no turn the vector part is 0 and gives no direction, so x is the agreed axis. w = -1 is
    // no turn either and must give 0, not 2 pi. The last case has length 2, which must not change
    // the angle.
    const struct {
        quat q;
        float angle;
        vec3 axis;
    } cases[] = {
        {{0, 0, 0, 1}, 0, {1, 0, 0}},
        {{0, 0, 0, -1}, 0, {1, 0, 0}},
        {about_z(pi / 3), pi / 3, {0, 0, 1}},
        {{0, 2, 0, 0}, pi, {0, 1, 0}},
    };
    for (const auto& c : cases) {
        vec3 axis;
        float angle;
        quat_to_axis_angle(&axis, &angle, c.q);
        EXPECT_NEAR(angle, c.angle, 1e-3f);
        EXPECT_NEAR(axis.x, c.axis.x, eps);
        EXPECT_NEAR(axis.y, c.axis.y, eps);
        EXPECT_NEAR(axis.z, c.axis.z, eps);
    }
    float angle;
    // The axis may be null when only the angle is wanted.
    quat_to_axis_angle(nullptr, &angle, about_z(1.0f));
    EXPECT_NEAR(angle, 1.0f, 1e-5f);
}

TEST(quaternions, slerp_follows_the_arc)
{
    quat q;
    for (float t : {0.0f, 0.25f, 0.5f, 1.0f}) {
        // The angle grows evenly with t: at t = 0.25 the result is the turn by pi/8.
        quat_slerp(q, about_z(0), about_z(pi / 2), t);
        expect_quat(q, about_z(t * pi / 2));
    }
    // -b is the same rotation: the shortest arc goes the same way.
    const quat b = about_z(pi / 2);
    quat_slerp_shortest(q, about_z(0), {-b.x, -b.y, -b.z, -b.w}, 0.5f);
    // The ends have a negative dot product, -cos(pi/4), so one of them has to be negated. The
    // negative result shows that it is the first: the path runs from -a to the -b that was passed
    // in.
    expect_quat(q, {-about_z(pi / 4).x, -about_z(pi / 4).y, -about_z(pi / 4).z, -about_z(pi / 4).w});
    // Equal ends: the linear mix, exactly.
    const quat a = {0.1f, 0.2f, 0.3f, 0.927362f};
    // A unit quaternion: 0.01 + 0.04 + 0.09 + 0.86 = 1. The angle between equal ends is 0, and
    // slerp weights divided by its sine would be 0/0. The exact comparisons need the same two
    // products as the mix, since their sum may differ from a.x in the last bit.
    quat_slerp(q, a, a, 0.3f);
    EXPECT_EQ(q.x, a.x * 0.7f + a.x * 0.3f);
    EXPECT_EQ(q.w, a.w * 0.7f + a.w * 0.3f);
    quat_slerp_shortest(q, a, a, 0.3f);
    EXPECT_EQ(q.y, a.y * 0.7f + a.y * 0.3f);
}

TEST(quaternions, squad_with_inner_points_on_the_ends_is_slerp)
{
    const quat q1 = about_z(0), q2 = about_z(pi / 2);
    squad_prep prep;
    // The order is end, inner, inner, end. With each inner point on its end, the outer and inner
    // slerps agree for each t, and blending them changes nothing.
    quat_squad_prepare(prep, q1, q1, q2, q2);
    EXPECT_NEAR(prep.pair[0].angle, pi / 4, eps);  // the 4D angle is half the turn
    EXPECT_NEAR(prep.pair[0].inv_sin, 1 / std::sin(pi / 4), 1e-4f);
    for (float t : {0.0f, 0.3f, 0.5f, 1.0f}) {
        quat q;
        quat_squad_prepared(q, prep, q1, q1, q2, q2, t);
        expect_quat(q, about_z(t * pi / 2));
    }
}

TEST(quaternions, squad_passes_through_its_ends)
{
    const quat q1 = about_z(0.2f), q2 = about_z(1.4f);
    quat a1, a2;
    quat_from_axis_angle(a1, {1, 1, 0}, 0.5f);
    quat_from_axis_angle(a2, {0, 1, 1}, -0.8f);
    squad_prep prep;
    // The prepared angles belong to these four quaternions, so the calls below pass the same four
    // in the same order.
    quat_squad_prepare(prep, q1, a1, a2, q2);
    quat q;
    // The inner curve is blended in by 2t(1 - t), which is 0 at t = 0 and at t = 1, so a1 and a2
    // cannot move the ends.
    quat_squad_prepared(q, prep, q1, a1, a2, q2, 0);
    expect_quat(q, q1);
    quat_squad_prepared(q, prep, q1, a1, a2, q2, 1);
    expect_quat(q, q2);
    // Midway: slerp(slerp(q1,q2,.5), slerp(a1,a2,.5), .5).
    quat outer, inner, expected;
    quat_slerp(outer, q1, q2, 0.5f);
    quat_slerp(inner, a1, a2, 0.5f);
    quat_slerp(expected, outer, inner, 0.5f);
    // Here the blend weight is 2 * 0.5 * 0.5 = 0.5, as in the last slerp above.
    quat_squad_prepared(q, prep, q1, a1, a2, q2, 0.5f);
    expect_quat(q, expected);
}

TEST(quaternions, rotation_between_vectors)
{
    quat q;
    quat_between_vectors(q, {1, 0, 0}, {0, 1, 0});
    expect_quat(q, about_z(pi / 2));
    quat_between_vectors(q, {0, 0, 1}, {0, 0, 1});
    expect_quat(q, {0, 0, 0, 1});
    quat_between_vectors(q, {0, 0, 1}, {0, 0, -1});
    // A half turn about an axis perpendicular to the vectors.
    EXPECT_NEAR(q.w, 0, eps);
    EXPECT_NEAR(q.z, 0, eps);
    // Opposite vectors have a zero cross product and so no axis of their own. Any unit axis in the
    // xy plane is accepted; which one is left open.
    EXPECT_NEAR(q.x * q.x + q.y * q.y, 1, eps);
}

TEST(quaternions, angular_velocity)
{
    vec3 w;
    // A turn of 0.01 over a time of 0.01 is a rate of 1 about z.
    quat_angular_velocity(w, about_z(0), about_z(0.01f), 0.01f);
    EXPECT_NEAR(w.x, 0, 1e-3f);
    EXPECT_NEAR(w.y, 0, 1e-3f);
    EXPECT_NEAR(w.z, 1, 1e-2f);
    // A time this short gives exactly zero; dividing by it would make a rate of 1 / 0.00005 =
    // 20000.
    quat_angular_velocity(w, about_z(0), about_z(1), 0.00005f);
    EXPECT_EQ(w.x, 0);
    EXPECT_EQ(w.y, 0);
    EXPECT_EQ(w.z, 0);
}

TEST(quaternions, turn_towards_is_bounded)
{
    mat34 from = mat34_identity;
    mat34 to = mat34_identity;
    mat34_rotate_xyz(to, {0, 0, pi / 2});
    // `to` and `out` get different translations, so the checks below can tell which one `out` ends
    // up with.
    to.m[3][0] = 5;
    mat34 out = mat34_identity;
    out.m[3][1] = 7;

    // The ends are pi/2 apart and one call may turn pi/6, so the result is 1: the target is not
    // reached yet.
    EXPECT_EQ(mat34_turn_towards(out, from, to, pi / 6), 1);
    const float c = std::cos(pi / 6), s = std::sin(pi / 6);
    const float turned[3][3] = {{c, s, 0}, {-s, c, 0}, {0, 0, 1}};
    // Refers to out's own storage, so it also shows what the next call writes.
    const float(&rows)[3][3] = reinterpret_cast<const float(&)[3][3]>(out.m);
    expect_rows(rows, turned);
    EXPECT_EQ(out.m[3][1], 7);  // translation left as it was

    // With no turn allowed the rotation is that of `from`, replacing the one left in `out` by the
    // call before.
    EXPECT_EQ(mat34_turn_towards(out, from, to, 0), 1);
    const float none[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    expect_rows(rows, none);
    EXPECT_EQ(out.m[3][1], 7);

    // The limit pi exceeds the pi/2 that is left, so the target is reached and the result is 0.
    EXPECT_EQ(mat34_turn_towards(out, from, to, pi), 0);
    EXPECT_EQ(out.m[3][0], 5);  // within reach: `to` whole
    EXPECT_NEAR(out.m[0][1], 1, eps);
}

}  // namespace
