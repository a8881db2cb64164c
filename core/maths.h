// Shared maths: three-float vectors, 3x4 transforms in the row-vector
// convention, 3x3 matrices of floats and doubles, the table-driven fast
// reciprocal and reciprocal square root, and a few scalar helpers.
// Functions take the output first, then the inputs.
#pragma once

#include <cmath>
#include <cstdint>

struct vec3 {
    float x, y, z;
};

// Four rows of three: rows 0..2 are the images of the x, y and z axes
// (the rotation and scale part R), row 3 the translation T. Points are
// row vectors: p' = p.R + T. Composition (A then B) is A.B.
struct mat34 {
    float m[4][3];
};

// Row by row. Its product with a vector is M.v (column vector); its
// rotation builders use that convention.
struct mat33 {
    float m[3][3];
};

struct mat33d {
    double m[3][3];
};

// {scale, angles, position}: the nine floats mat34_from_scale_rot_pos reads.
struct scale_rot_pos {
    vec3 scale;
    vec3 angles;
    vec3 position;
};

// The one value of pi (the float nearest to it) and its multiples.
constexpr float PI = 3.14159265f;
constexpr float TWO_PI = 2.0f * PI;
constexpr float HALF_PI = 0.5f * PI;
// One degree in radians.
constexpr float DEGREE = PI / 180.0f;

// An angle within one turn of [-PI, PI] brought into it.
inline float wrap_pi(float a)
{
    if (a > PI)
        a -= TWO_PI;
    if (a < -PI)
        a += TWO_PI;
    return a;
}

extern const vec3 vec3_zero;
extern const vec3 vec3_one;
extern const mat34 mat34_identity;

// Vectors (n is a unit normal unless stated).
float vec3_length(const vec3& v);
// Returns the length; divides v by it only when it is above 0.0001.
float vec3_normalize(vec3& v);
// out = v - n(v.n), the tangential part.
void vec3_remove_normal(vec3& out, const vec3& v, const vec3& n);
// out = a.n(v.n) + b.(v - n(v.n)).
void vec3_split_scale(vec3& out, const vec3& v, const vec3& n, float a, float b);
// vec3_split_scale with a normalised copy of n (no length guard).
void vec3_split_scale_norm(vec3& out, const vec3& v, const vec3& n, float a, float b);
// out = (v - n(v.n)) + s.n.
void vec3_replace_normal(vec3& out, const vec3& v, const vec3& n, float s);

// Transforms.
// out = A.B; out shares no storage with A or B.
void mat34_mul(mat34& out, const mat34& a, const mat34& b);
void mat34_transform_point(vec3& out, const vec3& p, const mat34& m);
void mat34_rotate_vector(vec3& out, const vec3& v, const mat34& m);
void mat34_translate(mat34& m, const vec3& v);
// Scales the diagonal of R only.
void mat34_scale_axes(mat34& m, const vec3& s);
// M = M.Rx(x).Ry(y).Rz(z); an angle of exactly zero is skipped.
void mat34_rotate_xyz(mat34& m, const vec3& angles);
// Scale, then rotate, then move.
void mat34_from_scale_rot_pos(mat34& out, const scale_rot_pos& record);
// World-to-view transform of an eye at `eye` turned by `angles`, after
// the optional parent transform; the view looks along -z.
void mat34_view_from_angles(mat34& out, const vec3& eye, const vec3& angles, const mat34* parent);
// R_dst = transpose of R_src; T_dst untouched.
void mat34_transpose_rotation(mat34& dst, const mat34& src);
// Inverse of a rotation plus translation.
void mat34_invert_rigid(mat34& dst, const mat34& src);
// General inverse: 0 (dst untouched) when |det R| < 1e-6, else 1.
int mat34_invert(mat34& dst, const mat34& src);
// Gram-Schmidt on the columns of R; no length guard.
void mat34_orthonormalize(mat34& m);
// R_dst = s.R_src, T_dst = T_src.
void mat34_scale(mat34& dst, float s, const mat34& src);
// Rows a, b and c, each divided by its length (no guard).
void mat33_from_rows_normalized(mat33& rows, const vec3& a, const vec3& b, const vec3& c);

// 3x3 matrices.
void mat33_set_columns(mat33& m, const vec3& a, const vec3& b, const vec3& c);
void mat33_set_rows(mat33& m, const vec3& a, const vec3& b, const vec3& c);
// Copies the columns; each output may be null.
void mat33_get_columns(vec3* a, vec3* b, vec3* c, const mat33& m);
void mat33_mul(mat33& out, const mat33& a, const mat33& b);
void mat33_mul_vec(vec3& out, const mat33& m, const vec3& v);
void mat33_rotation_x(mat33& m, float angle);
void mat33_rotation_y(mat33& m, float angle);
void mat33_rotation_z(mat33& m, float angle);
// 0 (out untouched) when |det| < 0.0001, else 1.
int mat33_invert(mat33& out, const mat33& m);
// x = M^-1.b; 0 when M is singular, else 1.
int mat33_solve(vec3& x, const mat33& m, const vec3& b);
void mat34_from_mat33(mat34& out, const mat33& m, const vec3& t);
void mat33d_mul(mat33d& out, const mat33d& a, const mat33d& b);
// 0 when |det| < 1e-10, else 1.
int mat33d_invert(mat33d& out, const mat33d& m);

// Small inline vector operations: sum, difference, scale, negation, dot
// and cross products, squared length; the up and down directions.
constexpr vec3 VEC3_UP{0, 1, 0};
constexpr vec3 VEC3_DOWN{0, -1, 0};

inline vec3 vadd(const vec3& a, const vec3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline vec3 vsub(const vec3& a, const vec3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline vec3 vscale(const vec3& a, float s) { return {a.x * s, a.y * s, a.z * s}; }
inline vec3 vneg(const vec3& a) { return {-a.x, -a.y, -a.z}; }
inline float vdot(const vec3& a, const vec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline vec3 vcross(const vec3& a, const vec3& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline float vlength_sq(const vec3& a) { return vdot(a, a); }
// The length of a transform's first row: its scale when it scales evenly.
inline float mat34_row_length(const mat34& m)
{
    return std::sqrt(m.m[0][0] * m.m[0][0] + m.m[0][1] * m.m[0][1] + m.m[0][2] * m.m[0][2]);
}

// Scalars.
// The remainder of a by b in [0, b).
float fmod_positive(float a, float b);

// Fast-math tables: for 1/x and 1/sqrt(x), an exponent table of 256
// entries and a mantissa table of 4096 entries.
constexpr int FAST_MATH_EXPONENTS = 256;
constexpr int FAST_MATH_MANTISSAS = 4096;
struct fast_math_record {
    float fast_recip_exponent[FAST_MATH_EXPONENTS];
    float fast_recip_mantissa[FAST_MATH_MANTISSAS];
    float fast_rsqrt_exponent[FAST_MATH_EXPONENTS];
    float fast_rsqrt_mantissa[FAST_MATH_MANTISSAS];
    // The last result of fast_rsqrt or fast_recip.
    float fast_math_result;
};
// Built once by math_tables_init; zero until then.
extern fast_math_record fast_math;

void math_tables_init();
void math_tables_free();
// Table lookups for a positive x (relative error below about 2^-12); the
// result is also left in fast_math_result.
float fast_rsqrt(float x);
float fast_recip(float x);
