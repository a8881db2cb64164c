// Vectors, 3x4 transforms and 3x3 matrices.
#include "core/maths.h"

#include <cmath>

const vec3 vec3_zero = {0.0f, 0.0f, 0.0f};
const vec3 vec3_one = {1.0f, 1.0f, 1.0f};
const mat34 mat34_identity = {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, 0}}};

namespace {

// Determinant expanded along the first row.
template <typename T> T det3(const T m[3][3])
{
    // The middle term is subtracted, as its cofactor has a negative sign. A diagonal of 2, 4, 5
    // gives 2 * 20 = 40.
    return m[0][0] * (m[1][1] * m[2][2] - m[2][1] * m[1][2]) -
           m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
           m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
}

// out = adjugate(m) / det.
template <typename T> void adjugate_over(T out[3][3], const T m[3][3], T det)
{
    // Callers compare det with their own limit first, since a zero here would spread infinities or
    // NaNs through out. For the diagonal 2, 4, 5, out[0][0] is 20 / 40 = 0.5.
    const T inv = T(1) / det;
    // out[i][j] takes the cofactor of m[j][i], already transposed. The elements of m are still
    // read after out is first written, so the two must be separate arrays.
    out[0][0] = (m[1][1] * m[2][2] - m[1][2] * m[2][1]) * inv;
    out[0][1] = (m[0][2] * m[2][1] - m[0][1] * m[2][2]) * inv;
    out[0][2] = (m[0][1] * m[1][2] - m[0][2] * m[1][1]) * inv;
    out[1][0] = (m[1][2] * m[2][0] - m[1][0] * m[2][2]) * inv;
    out[1][1] = (m[0][0] * m[2][2] - m[0][2] * m[2][0]) * inv;
    out[1][2] = (m[0][2] * m[1][0] - m[0][0] * m[1][2]) * inv;
    out[2][0] = (m[1][0] * m[2][1] - m[1][1] * m[2][0]) * inv;
    out[2][1] = (m[0][1] * m[2][0] - m[0][0] * m[2][1]) * inv;
    out[2][2] = (m[0][0] * m[1][1] - m[0][1] * m[1][0]) * inv;
}

template <typename T> void mul3(T out[3][3], const T a[3][3], const T b[3][3])
{
    // Collecting the product in r lets out be the same array as a or b.
    T r[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            r[i][j] = a[i][0] * b[0][j] + a[i][1] * b[1][j] + a[i][2] * b[2][j];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            out[i][j] = r[i][j];
}

// Every row of m (translation included) times the 3x3 rows r.
void mat34_mul_rows(mat34& m, const float r[3][3])
{
    for (auto& row : m.m) {
        // The old row is copied first, because row[0] is overwritten while row[1] and row[2] still
        // need it.
        const float x = row[0], y = row[1], z = row[2];
        row[0] = x * r[0][0] + y * r[1][0] + z * r[2][0];
        row[1] = x * r[0][1] + y * r[1][1] + z * r[2][1];
        row[2] = x * r[0][2] + y * r[1][2] + z * r[2][2];
    }
}

// T_dst = -(t . R_dst).
void set_inverse_translation(mat34& dst, const float t[3])
{
    // From p' = p.R + T follows p = p'.R^-1 - T.R^-1. Rows 0..2 of dst must therefore hold the
    // inverse already, and t must not be row 3 of dst, which is written as the loop runs.
    for (int j = 0; j < 3; ++j)
        dst.m[3][j] = -(t[0] * dst.m[0][j] + t[1] * dst.m[1][j] + t[2] * dst.m[2][j]);
}

}  // namespace

float vec3_length(const vec3& v) { return std::sqrt(vdot(v, v)); }

float vec3_normalize(vec3& v)
{
    const float length = vec3_length(v);
    // A shorter vector stays as it is, and the returned length lets the caller notice.
    if (length > 0.0001f)
        v = vscale(v, 1.0f / length);
    return length;
}

// With v = (3, 4, 0) and n = (0, 1, 0) the dot product is 4, leaving (3, 0, 0).
void vec3_remove_normal(vec3& out, const vec3& v, const vec3& n) { out = vsub(v, vscale(n, vdot(v, n))); }

void vec3_split_scale(vec3& out, const vec3& v, const vec3& n, float a, float b)
{
    // A negative a reverses the part along n: v = (3, -4, 0), n = (0, 1, 0), a = -0.5 and b = 1
    // give (3, 2, 0).
    const vec3 normal = vscale(n, vdot(v, n));
    const vec3 tangential = vsub(v, normal);
    out = vadd(vscale(normal, a), vscale(tangential, b));
}

void vec3_split_scale_norm(vec3& out, const vec3& v, const vec3& n, float a, float b)
{
    // n enters n(v.n) twice, so a normal of length 2 would make that part four times too large
    // without this division.
    const vec3 unit = vscale(n, 1.0f / vec3_length(n));
    vec3_split_scale(out, v, unit, a, b);
}

void vec3_replace_normal(vec3& out, const vec3& v, const vec3& n, float s)
{
    // For v = (3, -4, 0), n = (0, 1, 0) and s = 1 the result is (3, 1, 0).
    out = vadd(vsub(v, vscale(n, vdot(v, n))), vscale(n, s));
}

void mat34_mul(mat34& out, const mat34& a, const mat34& b)
{
    // The fourth column is implied: 0 for rows 0..2 and 1 for row 3, which is why only row 3 adds
    // the translation of b.
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 3; ++j)
            out.m[i][j] = a.m[i][0] * b.m[0][j] + a.m[i][1] * b.m[1][j] + a.m[i][2] * b.m[2][j] +
                          (i == 3 ? b.m[3][j] : 0.0f);
}

void mat34_transform_point(vec3& out, const vec3& p, const mat34& m)
{
    // The result is built in r so that out may be p itself.
    const vec3 r = {p.x * m.m[0][0] + p.y * m.m[1][0] + p.z * m.m[2][0] + m.m[3][0],
                    p.x * m.m[0][1] + p.y * m.m[1][1] + p.z * m.m[2][1] + m.m[3][1],
                    p.x * m.m[0][2] + p.y * m.m[1][2] + p.z * m.m[2][2] + m.m[3][2]};
    out = r;
}

void mat34_rotate_vector(vec3& out, const vec3& v, const mat34& m)
{
    // Row 3 is left out: a direction has no position to move. Any scale in m still applies.
    const vec3 r = {v.x * m.m[0][0] + v.y * m.m[1][0] + v.z * m.m[2][0],
                    v.x * m.m[0][1] + v.y * m.m[1][1] + v.z * m.m[2][1],
                    v.x * m.m[0][2] + v.y * m.m[1][2] + v.z * m.m[2][2]};
    out = r;
}

void mat34_translate(mat34& m, const vec3& v)
{
    m.m[3][0] += v.x;
    m.m[3][1] += v.y;
    m.m[3][2] += v.z;
}

void mat34_scale_axes(mat34& m, const vec3& s)
{
    // This equals a true scale only while R is diagonal, so it belongs before any rotation. After
    // a quarter turn about z, m[0][0] is about 0 and s.x has almost no effect.
    m.m[0][0] *= s.x;
    m.m[1][1] *= s.y;
    m.m[2][2] *= s.z;
}

void mat34_rotate_xyz(mat34& m, const vec3& angles)
{
    // Positive angles turn y towards z here, z towards x in the next step and x towards y in the
    // last. Row 3 is turned too, so a translation already in m swings about the origin.
    if (angles.x != 0.0f) {
        const float c = std::cos(angles.x), s = std::sin(angles.x);
        const float rx[3][3] = {{1, 0, 0}, {0, c, s}, {0, -s, c}};
        mat34_mul_rows(m, rx);
    }
    if (angles.y != 0.0f) {
        const float c = std::cos(angles.y), s = std::sin(angles.y);
        const float ry[3][3] = {{c, 0, -s}, {0, 1, 0}, {s, 0, c}};
        mat34_mul_rows(m, ry);
    }
    if (angles.z != 0.0f) {
        const float c = std::cos(angles.z), s = std::sin(angles.z);
        const float rz[3][3] = {{c, s, 0}, {-s, c, 0}, {0, 0, 1}};
        mat34_mul_rows(m, rz);
    }
}

void mat34_from_scale_rot_pos(mat34& out, const scale_rot_pos& record)
{
    // Each step relies on the one before: the scale needs a diagonal matrix and the move must not
    // be rotated. With scale 2, a z angle of a quarter turn and position (5, 0, 0), the point (1,
    // 0, 0) goes to (2, 0, 0), (0, 2, 0) and then (5, 2, 0).
    out = mat34_identity;
    mat34_scale_axes(out, record.scale);
    mat34_rotate_xyz(out, record.angles);
    mat34_translate(out, record.position);
}

void mat34_view_from_angles(mat34& out, const vec3& eye, const vec3& angles, const mat34* parent)
{
    // Moving by -eye puts the eye at the origin, so the rotations below turn about it.
    mat34 a = mat34_identity;
    a.m[3][0] = -eye.x;
    a.m[3][1] = -eye.y;
    a.m[3][2] = -eye.z;
    // The product goes through a second matrix because mat34_mul writes its output while still
    // reading its inputs.
    if (parent) {
        mat34 moved;
        mat34_mul(moved, a, *parent);
        a = moved;
    }
    const float cx = std::cos(angles.x), sx = std::sin(angles.x);
    const float cy = std::cos(angles.y), sy = std::sin(angles.y);
    const float cz = std::cos(angles.z), sz = std::sin(angles.z);
    // x and z are the transposes of the matrices in mat34_rotate_xyz and turn the opposite way for
    // the same angle; y has the same signs as there.
    const float x[3][3] = {{1, 0, 0}, {0, cx, -sx}, {0, sx, cx}};
    const float y[3][3] = {{cy, 0, -sy}, {0, 1, 0}, {sy, 0, cy}};
    const float z[3][3] = {{cz, -sz, 0}, {sz, cz, 0}, {0, 0, 1}};
    // The order is y, x, z; another order gives a different view as soon as two angles are
    // nonzero.
    mat34_mul_rows(a, y);
    mat34_mul_rows(a, x);
    mat34_mul_rows(a, z);
    // Depth in front of the eye becomes positive: with no turn, no parent and the eye at the
    // origin, (0, 0, -5) comes out as (0, 0, 5).
    for (auto& row : a.m)
        row[2] = -row[2];
    out = a;
}

void mat34_transpose_rotation(mat34& dst, const mat34& src)
{
    // The copy lets dst be src; transposing in place would overwrite elements not yet read.
    float r[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            r[i][j] = src.m[j][i];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            dst.m[i][j] = r[i][j];
}

void mat34_invert_rigid(mat34& dst, const mat34& src)
{
    // T is saved because dst may be src and its row 3 is then overwritten. The transpose must come
    // before the translation, which reads it. A quarter turn about z with T = (5, 0, 0) inverts to
    // T = (0, 5, 0).
    const float t[3] = {src.m[3][0], src.m[3][1], src.m[3][2]};
    mat34_transpose_rotation(dst, src);
    set_inverse_translation(dst, t);
}

int mat34_invert(mat34& dst, const mat34& src)
{
    float r[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            r[i][j] = src.m[i][j];
    const float det = det3(r);
    // The determinant follows the cube of an even scale: 0.005 gives 1.25e-7 and is refused.
    if (std::fabs(det) < 1e-6f)
        return 0;
    float inverse[3][3];
    adjugate_over(inverse, r, det);
    // Building the result apart keeps src.m[3] readable below even when dst is src.
    mat34 result;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            result.m[i][j] = inverse[i][j];
    set_inverse_translation(result, src.m[3]);
    dst = result;
    return 1;
}

void mat34_orthonormalize(mat34& m)
{
    // The first column keeps its direction, the second loses its part along the first, and the
    // third is replaced outright.
    vec3 c0 = {m.m[0][0], m.m[1][0], m.m[2][0]};
    vec3 c1 = {m.m[0][1], m.m[1][1], m.m[2][1]};
    c0 = vscale(c0, 1.0f / vec3_length(c0));
    c1 = vsub(c1, vscale(c0, vdot(c1, c0)));
    c1 = vscale(c1, 1.0f / vec3_length(c1));
    // The cross product makes the result right-handed, so a mirrored matrix, such as a view with
    // its z column negated, loses its mirroring here.
    const vec3 c2 = vcross(c0, c1);
    const vec3 columns[3] = {c0, c1, c2};
    for (int j = 0; j < 3; ++j) {
        m.m[0][j] = columns[j].x;
        m.m[1][j] = columns[j].y;
        m.m[2][j] = columns[j].z;
    }
}

void mat34_scale(mat34& dst, float s, const mat34& src)
{
    // Scaling R alone enlarges around the transform's own origin: with R the identity, T = (5, 0,
    // 0) and s = 2, (1, 0, 0) maps to (7, 0, 0).
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            dst.m[i][j] = s * src.m[i][j];
    for (int j = 0; j < 3; ++j)
        dst.m[3][j] = src.m[3][j];
}

void mat33_from_rows_normalized(mat33& rows, const vec3& a, const vec3& b, const vec3& c)
{
    // Only the lengths are corrected; rows that are not perpendicular stay so.
    mat33_set_rows(rows, vscale(a, 1.0f / vec3_length(a)), vscale(b, 1.0f / vec3_length(b)),
                   vscale(c, 1.0f / vec3_length(c)));
}

void mat33_set_columns(mat33& m, const vec3& a, const vec3& b, const vec3& c)
{
    // With M.v this yields a * v.x + b * v.y + c * v.z, so a, b and c are the images of the axes.
    m = {{{a.x, b.x, c.x}, {a.y, b.y, c.y}, {a.z, b.z, c.z}}};
}

void mat33_set_rows(mat33& m, const vec3& a, const vec3& b, const vec3& c)
{
    // With M.v each output component is the dot product of v with a, b or c.
    m = {{{a.x, a.y, a.z}, {b.x, b.y, b.z}, {c.x, c.y, c.z}}};
}

void mat33_get_columns(vec3* a, vec3* b, vec3* c, const mat33& m)
{
    vec3* outs[3] = {a, b, c};
    for (int j = 0; j < 3; ++j)
        if (outs[j])
            *outs[j] = {m.m[0][j], m.m[1][j], m.m[2][j]};
}

void mat33_mul(mat33& out, const mat33& a, const mat33& b) { mul3(out.m, a.m, b.m); }

void mat33_mul_vec(vec3& out, const mat33& m, const vec3& v)
{
    // Rows meet the vector here, whereas mat34_rotate_vector uses columns; the same nine numbers
    // act as transposes in the two.
    const vec3 r = {m.m[0][0] * v.x + m.m[0][1] * v.y + m.m[0][2] * v.z,
                    m.m[1][0] * v.x + m.m[1][1] * v.y + m.m[1][2] * v.z,
                    m.m[2][0] * v.x + m.m[2][1] * v.y + m.m[2][2] * v.z};
    out = r;
}

void mat33_rotation_x(mat33& m, float angle)
{
    // This is the transpose of the x matrix in mat34_rotate_xyz, yet turns y towards z just the
    // same, because vectors stand on the other side.
    const float c = std::cos(angle), s = std::sin(angle);
    m = {{{1, 0, 0}, {0, c, -s}, {0, s, c}}};
}

void mat33_rotation_y(mat33& m, float angle)
{
    const float c = std::cos(angle), s = std::sin(angle);
    m = {{{c, 0, s}, {0, 1, 0}, {-s, 0, c}}};
}

void mat33_rotation_z(mat33& m, float angle)
{
    const float c = std::cos(angle), s = std::sin(angle);
    m = {{{c, -s, 0}, {s, c, 0}, {0, 0, 1}}};
}

int mat33_invert(mat33& out, const mat33& m)
{
    const float det = det3(m.m);
    // The limit is stricter than in mat34_invert: an even scale of 0.04 has determinant 6.4e-5,
    // refused here and accepted there.
    if (std::fabs(det) < 0.0001f)
        return 0;
    mat33 result;
    adjugate_over(result.m, m.m, det);
    out = result;
    return 1;
}

int mat33_solve(vec3& x, const mat33& m, const vec3& b)
{
    mat33 inverse;
    // x keeps its old value on failure.
    if (!mat33_invert(inverse, m))
        return 0;
    mat33_mul_vec(x, inverse, b);
    return 1;
}

void mat34_from_mat33(mat34& out, const mat33& m, const vec3& t)
{
    // Nothing is transposed, so the rows of m become the axis images; a matrix from
    // mat33_rotation_x thus turns the opposite way once used as a mat34.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            out.m[i][j] = m.m[i][j];
    out.m[3][0] = t.x;
    out.m[3][1] = t.y;
    out.m[3][2] = t.z;
}

void mat33d_mul(mat33d& out, const mat33d& a, const mat33d& b) { mul3(out.m, a.m, b.m); }

int mat33d_invert(mat33d& out, const mat33d& m)
{
    const double det = det3(m.m);
    // Doubles allow a far lower limit: an even scale of 0.001, determinant 1e-9, still inverts.
    if (std::fabs(det) < 1e-10)
        return 0;
    mat33d result;
    adjugate_over(result.m, m.m, det);
    out = result;
    return 1;
}

float fmod_positive(float a, float b)
{
    if (a >= 0.0f)
        return std::fmod(a, b);
    const float r = std::fmod(-a, b);
    // For a = -1 and b = 4, r is 1 and the result 3. For a = -8, r is 0, and b - r would give 4,
    // outside the range, hence the separate case.
    return r == 0.0f ? 0.0f : b - r;
}
