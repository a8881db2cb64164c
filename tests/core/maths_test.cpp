// Vector and matrix maths against closed-form values.
#include <bit>
#include <cmath>
#include <cstring>
#include <numbers>

#include <gtest/gtest.h>

#include "core/core_reset.h"
#include "core/maths.h"
#include "core/random.h"
#include "tests/core/float_checks.h"

namespace {

// Compares the vector, matrix, fast-maths and random-number code with results worked out by hand.
// A mat34 acts on row vectors: rows 0 to 2 hold the turned and scaled axes, row 3 the translation,
// and in a product the left matrix acts first. A mat33 acts on column vectors instead, so its
// elements sit transposed for the same turn. Results that pass through rounding are compared
// within a tolerance, while values that must be copied or left untouched are compared exactly. The
// fast-maths tables and both random generators are shared state, so those tests set them up before
// use.
void expect_vec(const vec3& v, float x, float y, float z, float tolerance = eps)
{
    EXPECT_NEAR(v.x, x, tolerance);
    EXPECT_NEAR(v.y, y, tolerance);
    EXPECT_NEAR(v.z, z, tolerance);
}

// Angles are in radians, and the turns are added to an identity matrix, so the translation row
// stays zero.
mat34 rotated(vec3 angles)
{
    mat34 m = mat34_identity;
    mat34_rotate_xyz(m, angles);
    return m;
}

TEST(vectors, length_and_normalize)
{
    vec3 v = {3, 4, 12};
    EXPECT_FLOAT_EQ(vec3_length(v), 13.0f);
    EXPECT_FLOAT_EQ(vec3_normalize(v), 13.0f);
    expect_vec(v, 3 / 13.0f, 4 / 13.0f, 12 / 13.0f);
    vec3 tiny = {0, 0.00005f, 0};
    EXPECT_FLOAT_EQ(vec3_normalize(tiny), 0.00005f);
    // A vector this short is not scaled to length 1, though its length is still returned.
    EXPECT_EQ(tiny.y, 0.00005f);
}

TEST(vectors, splits_along_a_normal)
{
    const vec3 v = {1, 2, 0}, n = {0, 1, 0};
    vec3 out;
    vec3_remove_normal(out, v, n);
    // Along n the vector has 2, which is removed; the rest, (1,0,0), stays.
    expect_vec(out, 1, 0, 0);
    vec3_split_scale(out, v, n, 0.5f, 2.0f);
    // The first factor scales the part along the normal, 2 * 0.5 = 1, and the second the part
    // across it, 1 * 2 = 2.
    expect_vec(out, 2, 1, 0);
    // The normal here has length 4 and gives the same result as the unit one, so it is normalized
    // before the split.
    vec3_split_scale_norm(out, v, {0, 4, 0}, 0.5f, 2.0f);
    expect_vec(out, 2, 1, 0);
    vec3_replace_normal(out, {3, 4, 5}, n, -1.0f);
    // Only the part along n changes, from 4 to -1.
    expect_vec(out, 3, -1, 5);
}

TEST(transforms, quarter_turns_follow_the_right_hand)
{
    // x turns towards y about z, y towards z about x, z towards x about y.
    const struct {
        vec3 angles, point, expected;
    } cases[] = {
        {{0, 0, pi / 2}, {1, 0, 0}, {0, 1, 0}},
        {{pi / 2, 0, 0}, {0, 1, 0}, {0, 0, 1}},
        {{0, pi / 2, 0}, {0, 0, 1}, {1, 0, 0}},
        {{0, 0, pi}, {1, 2, 3}, {-1, -2, 3}},
    };
    for (const auto& c : cases) {
        vec3 out;
        mat34_transform_point(out, c.point, rotated(c.angles));
        expect_vec(out, c.expected.x, c.expected.y, c.expected.z);
    }
}

TEST(transforms, rotations_apply_x_then_y_then_z)
{
    // (1,0,0) -x90-> (1,0,0) -y90-> (0,0,-1) -z90-> (0,0,-1);
    // (0,1,0) -x90-> (0,0,1) -y90-> (1,0,0) -z90-> (0,1,0).
    const mat34 m = rotated({pi / 2, pi / 2, pi / 2});
    vec3 out;
    mat34_rotate_vector(out, {1, 0, 0}, m);
    expect_vec(out, 0, 0, -1);
    mat34_rotate_vector(out, {0, 1, 0}, m);
    expect_vec(out, 0, 1, 0);
}

TEST(transforms, zero_angles_leave_the_matrix_bit_for_bit)
{
    mat34 m = rotated({0.3f, -1.1f, 2.0f});
    m.m[3][0] = 7;
    const mat34 before = m;
    // A negative zero counts as no turn too. Comparing bytes also catches a rounding change that a
    // tolerance would let through.
    mat34_rotate_xyz(m, {0.0f, -0.0f, 0.0f});
    EXPECT_EQ(std::memcmp(&m, &before, sizeof m), 0);
}

TEST(transforms, scale_rotate_then_move)
{
    mat34 m;
    mat34_from_scale_rot_pos(m, {{2, 3, 4}, {0, 0, pi / 2}, {10, 20, 30}});
    vec3 out;
    // x scaled to 2, turned to +y, moved.
    mat34_transform_point(out, {1, 0, 0}, m);
    expect_vec(out, 10, 22, 30, 1e-4f);
    mat34_transform_point(out, {0, 0, 1}, m);
    // Scaling comes first: z grows from 1 to 4, the turn about z leaves it alone, and the move
    // gives 30 + 4 = 34.
    expect_vec(out, 10, 20, 34, 1e-4f);
}

TEST(transforms, product_applies_the_left_matrix_first)
{
    mat34 move = mat34_identity;
    mat34_translate(move, {1, 0, 0});
    const mat34 turn = rotated({0, 0, pi / 2});
    mat34 both;
    mat34_mul(both, move, turn);  // move, then turn
    vec3 out;
    mat34_transform_point(out, {0, 0, 0}, both);
    // The origin moves to (1,0,0) and then turns to (0,1,0); turning first would leave it at
    // (1,0,0).
    expect_vec(out, 0, 1, 0);
    mat34_mul(both, turn, move);  // turn, then move
    mat34_transform_point(out, {1, 0, 0}, both);
    expect_vec(out, 1, 1, 0);
}

TEST(transforms, inverses_undo_the_transform)
{
    mat34 rigid = rotated({0.4f, 1.2f, -0.7f});
    mat34_translate(rigid, {3, -2, 5});
    mat34 general;
    mat34_from_scale_rot_pos(general, {{2, 0.5f, 3}, {0.2f, 0.3f, 0.4f}, {1, 2, 3}});
    for (const mat34& m : {rigid, general}) {
        mat34 inv;
        if (&m == &rigid)
            mat34_invert_rigid(inv, m);
        else
            ASSERT_EQ(mat34_invert(inv, m), 1);
        vec3 there, back;
        mat34_transform_point(there, {0.5f, -4, 9}, m);
        mat34_transform_point(back, there, inv);
        expect_vec(back, 0.5f, -4, 9, 1e-4f);
    }
}

TEST(transforms, singular_matrix_is_not_inverted)
{
    mat34 m = mat34_identity;
    m.m[1][0] = m.m[1][1] = m.m[1][2] = 0;  // a zero row
    mat34 out;
    // The fill pattern shows whether a failed inversion wrote anything: the output must keep every
    // byte.
    std::memset(&out, 0x5A, sizeof out);
    const mat34 before = out;
    EXPECT_EQ(mat34_invert(out, m), 0);
    EXPECT_EQ(std::memcmp(&out, &before, sizeof out), 0);
}

TEST(transforms, view_from_angles_looks_along_minus_z)
{
    mat34 view;
    vec3 out;
    mat34_view_from_angles(view, {1, 2, 3}, {0, 0, 0}, nullptr);
    mat34_transform_point(out, {1, 2, 4}, view);
    // The point lies one unit from the eye towards +z in the world and comes out at z = -1, which
    // is in front of the viewer.
    expect_vec(out, 0, 0, -1);
    mat34_view_from_angles(view, {0, 0, 0}, {0, pi / 2, 0}, nullptr);
    mat34_transform_point(out, {1, 0, 0}, view);
    expect_vec(out, 0, 0, 1);
    mat34_transform_point(out, {0, 0, 1}, view);
    expect_vec(out, 1, 0, 0);
    // A parent transform comes after the eye's translation.
    const mat34 parent = rotated({0, 0, pi / 2});
    mat34_view_from_angles(view, {1, 0, 0}, {0, 0, 0}, &parent);
    mat34_transform_point(out, {2, 0, 0}, view);
    // Less the eye, the point is (1,0,0), which the parent turns to (0,1,0). With the parent first
    // it would be (0,2,0) less the eye, or (-1,2,0).
    expect_vec(out, 0, 1, 0);
}

TEST(transforms, transpose_orthonormalize_and_scale)
{
    mat34 m = rotated({0, 0, pi / 2});
    m.m[3][0] = 9;
    mat34 t = m;
    mat34_transpose_rotation(t, m);
    // The quarter turn has 1 at [0][1] and -1 at [1][0]; the transpose swaps them, and row 3 keeps
    // its 9.
    EXPECT_NEAR(t.m[0][1], -1, eps);
    EXPECT_EQ(t.m[3][0], 9);

    // The columns are (2,0,0), (1,3,0) and (0,0,5). The second loses its part along the first,
    // leaving (0,3,0), before it is scaled to length 1.
    mat34 skew = {{{2, 1, 0}, {0, 3, 0}, {0, 0, 5}, {4, 4, 4}}};
    mat34_orthonormalize(skew);
    // First column keeps its direction; the columns become orthonormal.
    EXPECT_NEAR(skew.m[0][0], 1, eps);
    EXPECT_NEAR(skew.m[0][1], 0, eps);
    EXPECT_NEAR(skew.m[1][1], 1, eps);
    EXPECT_NEAR(skew.m[2][2], 1, eps);
    EXPECT_EQ(skew.m[3][0], 4);

    mat34 scaled;
    mat34_scale(scaled, 2, m);
    EXPECT_NEAR(scaled.m[0][1], 2, eps);
    // The factor applies to the 3x3 part only, so the translation stays 9 and does not become 18.
    EXPECT_EQ(scaled.m[3][0], 9);
}

TEST(matrices, column_convention_rotations)
{
    const struct {
        void (*build)(mat33&, float);
        vec3 in, expected;
    } cases[] = {
        {mat33_rotation_z, {1, 0, 0}, {0, 1, 0}},
        {mat33_rotation_x, {0, 1, 0}, {0, 0, 1}},
        {mat33_rotation_y, {0, 0, 1}, {1, 0, 0}},
    };
    for (const auto& c : cases) {
        mat33 m;
        c.build(m, pi / 2);
        vec3 out;
        mat33_mul_vec(out, m, c.in);
        expect_vec(out, c.expected.x, c.expected.y, c.expected.z);
    }
}

TEST(matrices, invert_solve_and_columns)
{
    const mat33 m = {{{2, 0, 1}, {1, 3, 0}, {0, 1, 4}}};
    mat33 inv, product;
    ASSERT_EQ(mat33_invert(inv, m), 1);
    mat33_mul(product, m, inv);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            EXPECT_NEAR(product.m[i][j], i == j ? 1 : 0, eps);
    vec3 x;
    ASSERT_EQ(mat33_solve(x, m, {3, 4, 5}), 1);  // m.(1,1,1) = (3,4,5)
    expect_vec(x, 1, 1, 1);
    // The second row is twice the first, so the determinant is 0 and both calls must report
    // failure.
    const mat33 singular = {{{1, 2, 3}, {2, 4, 6}, {0, 0, 1}}};
    EXPECT_EQ(mat33_invert(inv, singular), 0);
    EXPECT_EQ(mat33_solve(x, singular, {1, 1, 1}), 0);

    vec3 c0, c2;
    // A null pointer leaves out a column the caller does not want.
    mat33_get_columns(&c0, nullptr, &c2, m);
    expect_vec(c0, 2, 1, 0);
    expect_vec(c2, 1, 0, 4);
    mat33 rebuilt;
    mat33_set_columns(rebuilt, c0, {0, 3, 1}, c2);
    // Setting columns or rows only places the numbers, so the match must be exact.
    EXPECT_EQ(std::memcmp(&rebuilt, &m, sizeof m), 0);
    mat33_set_rows(rebuilt, {2, 0, 1}, {1, 3, 0}, {0, 1, 4});
    EXPECT_EQ(std::memcmp(&rebuilt, &m, sizeof m), 0);

    mat33 rows;
    mat33_from_rows_normalized(rows, {3, 0, 4}, {0, 2, 0}, {0, 0, -5});
    // The row (3,0,4) has length 5, which gives 0.6 and 0.8.
    EXPECT_NEAR(rows.m[0][0], 0.6f, eps);
    EXPECT_NEAR(rows.m[0][2], 0.8f, eps);
    EXPECT_NEAR(rows.m[2][2], -1, eps);

    mat34 full;
    mat34_from_mat33(full, m, {7, 8, 9});
    // The elements keep their places: a transposed copy would have 0 here, from m.m[0][1].
    EXPECT_EQ(full.m[1][0], 1);
    EXPECT_EQ(full.m[3][2], 9);
}

TEST(matrices, double_precision)
{
    const mat33d m = {{{4, 7, 2}, {3, 6, 1}, {2, 5, 3}}};  // det 9
    mat33d inv, product;
    ASSERT_EQ(mat33d_invert(inv, m), 1);
    // The cofactor is 6 * 3 - 1 * 5 = 13, divided by the determinant 9.
    EXPECT_NEAR(inv.m[0][0], 13.0 / 9.0, 1e-12);
    mat33d_mul(product, m, inv);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            EXPECT_NEAR(product.m[i][j], i == j ? 1 : 0, 1e-12);
    const mat33d flat = {{{1, 0, 0}, {0, 1e-6, 0}, {0, 0, 1e-5}}};  // det 1e-11
    // This matrix has an inverse in exact arithmetic, but a determinant this close to zero is
    // treated as singular.
    EXPECT_EQ(mat33d_invert(inv, flat), 0);
}

TEST(scalars, fmod_positive)
{
    const struct {
        // The result has the sign of b: -725 + 3 * 360 = 355, and an exact multiple such as -360
        // gives 0, not 360.
        float a, b, expected;
    } cases[] = {{-1, 360, 359}, {-360, 360, 0}, {725, 360, 5}, {0, 360, 0}, {-725, 360, 355}};
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(fmod_positive(c.a, c.b), c.expected) << c.a;
}

TEST(fast_math, exact_powers_and_bounded_error)
{
    math_tables_init();
    EXPECT_EQ(fast_recip(2.0f), 0.5f);
    EXPECT_EQ(fast_math.fast_math_result, 0.5f);
    EXPECT_EQ(fast_rsqrt(4.0f), 0.5f);
    EXPECT_EQ(fast_math.fast_recip_exponent[0], INFINITY);
    EXPECT_EQ(fast_math.fast_rsqrt_exponent[255], 0.0f);
    // The small uneven step tries about 1,500 values over nine powers of ten, so they fall at many
    // places between powers of two. The products measure relative error, so one bound serves all
    // sizes.
    for (float x = 1e-3f; x < 1e6f; x *= 1.0137f) {
        EXPECT_NEAR(fast_recip(x) * x, 1.0f, 1.5f / 4096) << x;
        EXPECT_NEAR(fast_rsqrt(x) * std::sqrt(x), 1.0f, 1.0f / 4096) << x;
    }
    // A negative input stays inside the tables (its magnitude is used).
    EXPECT_EQ(fast_recip(-2.0f), 0.5f);
    math_tables_free();
}

TEST(random, game_generator)
{
    game_random.random_state = 0;
    // Each step multiplies the state, so a state of 0 never leaves 0.
    EXPECT_EQ(random_int(100), 0);  // unseeded: always 0
    random_seed(1001);
    EXPECT_EQ(game_random.random_state, 1001u);
    // seed 1001 * 663608941 mod 2^32 = 2847586357; 2847586357 * 10 >> 32 = 6.
    EXPECT_EQ(random_int(10), 6);
    EXPECT_EQ(game_random.random_state, 2847586357u);
    for (int i = 0; i < 1000; ++i) {
        const int r = random_int(10);
        EXPECT_GE(r, 0);
        EXPECT_LT(r, 10);
    }
    random_seed(4);
    int a[8];
    for (int& r : a)
        r = random_int(1000);
    // Seeds 4 and 5 must give the same eight numbers, while the odd seed 1001 above is stored
    // unchanged. An odd state times the odd multiplier stays odd, so it cannot fall to 0.
    random_seed(5);
    for (int r : a)
        EXPECT_EQ(random_int(1000), r);
}

TEST(random, run_time_generator_sequence)
{
    // The classic sequence of x = x * 1103515245 + 12345, bits 16..30, seed 1.
    crt_srand(1);
    for (int expected : {16838, 5758, 10113, 17515, 31051, 5627, 23010, 7419})
        EXPECT_EQ(crt_rand(), expected);
    crt_srand(1);
    EXPECT_EQ(crt_rand(), 16838);
}

TEST(random, core_reset_restores_both_generators)
{
    random_seed(7);
    crt_srand(99);
    (void)crt_rand();
    core_reset();
    // Had the seed of 7 survived the reset, this would give 81.
    EXPECT_EQ(random_int(1000), 0);
    EXPECT_EQ(crt_rand(), 16838);
}

}  // namespace
