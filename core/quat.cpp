// Quaternions: conversions with rotation rows, products, spherical
// interpolation and bounded turns.
#include "core/quat.h"

#include <algorithm>
#include <cmath>

namespace {

// Works on quaternions with w last and on 3x3 rotation rows. Each interpolation ends in
// weighted_sum, with weights sin((1-t)a)/sin(a) and sin(ta)/sin(a) for an angle a, or 1-t and t
// when the pair is nearly equal. The quadrangle form takes two steps: quat_squad_prepare stores
// the angle and inverse sine of both pairs, and quat_squad_prepared reuses them with the same four
// quaternions. mat34_turn_towards chains the pieces: rows to quaternions, the angle between them,
// a bounded slerp, and back to rows.
float dot4(const quat& a, const quat& b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }

quat weighted_sum(const quat& a, float wa, const quat& b, float wb)
{
    return {wa * a.x + wb * b.x, wa * a.y + wb * b.y, wa * a.z + wb * b.z, wa * a.w + wb * b.w};
}

// Component of a quaternion by axis index 0..2.
float& component(quat& q, int i) { return i == 0 ? q.x : i == 1 ? q.y : q.z; }

void rows_from_quat(float m[3][3], const quat& q)
{
    const float n = q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w;
    // Dividing by the squared length cancels the scale of q. For (0,0,1,1), n is 2 and s is 1, so
    // row 0 becomes (0,1,0): a quarter turn taking x to y.
    const float s = 2.0f / n;
    const float x = q.x, y = q.y, z = q.z, w = q.w;
    m[0][0] = 1 - s * (y * y + z * z);
    m[0][1] = s * (x * y + w * z);
    m[0][2] = s * (x * z - w * y);
    m[1][0] = s * (x * y - w * z);
    m[1][1] = 1 - s * (x * x + z * z);
    m[1][2] = s * (y * z + w * x);
    m[2][0] = s * (x * z + w * y);
    m[2][1] = s * (y * z - w * x);
    m[2][2] = 1 - s * (x * x + y * y);
}

// Slerp weights of a prepared pair.
void prepared_weights(const slerp_pair& pair, float t, float& wa, float& wb)
{
    // An angle of 0 is prepare_pair's mark for a nearly equal pair, whose inverse sine is not
    // usable.
    if (pair.angle != 0.0f) {
        wa = std::sin((1 - t) * pair.angle) * pair.inv_sin;
        wb = std::sin(t * pair.angle) * pair.inv_sin;
    } else {
        wa = 1 - t;
        wb = t;
    }
}

slerp_pair prepare_pair(const quat& p, const quat& q)
{
    const float d = dot4(p, q);
    if (1 - d > 1e-6f) {
        const float angle = std::acos(d);
        return {angle, 1.0f / std::sin(angle)};
    }
    return {0.0f, 0.0f};
}

}  // namespace

void quat_normalize(quat& out, const quat& q)
{
    const float inv = 1.0f / std::sqrt(dot4(q, q));
    out = {q.x * inv, q.y * inv, q.z * inv, q.w * inv};
}

void quat_mul(quat& out, const quat& p, const quat& q)
{
    // Built in a temporary because out may be p or q, as in mat34_turn_towards.
    const quat r = {
        p.w * q.x + q.w * p.x + (p.y * q.z - p.z * q.y), p.w * q.y + q.w * p.y + (p.z * q.x - p.x * q.z),
        p.w * q.z + q.w * p.z + (p.x * q.y - p.y * q.x), p.w * q.w - (p.x * q.x + p.y * q.y + p.z * q.z)};
    out = r;
}

// The inverse of q when q has unit length. out may be q.
void quat_conjugate(quat& out, const quat& q) { out = {-q.x, -q.y, -q.z, q.w}; }

void quat_from_axis_angle(quat& out, const vec3& axis, float angle)
{
    const float s = std::sin(angle * 0.5f) / vec3_length(axis);
    out = {axis.x * s, axis.y * s, axis.z * s, std::cos(angle * 0.5f)};
}

void quat_between_vectors(quat& out, const vec3& a, const vec3& b)
{
    const vec3 c = {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    // Rounding can push the dot of unit vectors just past 1, where acos gives NaN.
    const float d = std::clamp(a.x * b.x + a.y * b.y + a.z * b.z, -1.0f, 1.0f);
    const float length = vec3_length(c);
    // The length of the cross product is the sine of the angle, so it vanishes for parallel and
    // opposite vectors alike; the sign of d tells them apart.
    if (length < 1e-12f) {
        if (d > 0) {
            out = {0, 0, 0, 1};
            return;
        }
        // Opposite: a half turn about the axis most perpendicular to a.
        const vec3 helper = std::fabs(a.x) < 0.9f ? vec3{1, 0, 0} : vec3{0, 1, 0};
        // For a = (1,0,0) the helper is y and the axis comes out as (0,0,1). The helper changes at
        // 0.9 so that it is never nearly parallel to a, which would leave no axis to normalise.
        vec3 axis = {a.y * helper.z - a.z * helper.y, a.z * helper.x - a.x * helper.z,
                     a.x * helper.y - a.y * helper.x};
        vec3_normalize(axis);
        out = {axis.x, axis.y, axis.z, 0};
        return;
    }
    const float theta = std::acos(d);
    const float s = std::sin(theta * 0.5f) / length;
    out = {c.x * s, c.y * s, c.z * s, std::cos(theta * 0.5f)};
}

void quat_from_mat33(quat& out, const float m[3][3])
{
    const float trace = m[0][0] + m[1][1] + m[2][2];
    // For a rotation the trace is 4w²-1, so a positive one means w is large enough to divide by.
    // The identity has trace 3, r = 2 and w = 1.
    if (trace > 0) {
        const float r = std::sqrt(trace + 1);
        const float f = 0.5f / r;
        out = {(m[1][2] - m[2][1]) * f, (m[2][0] - m[0][2]) * f, (m[0][1] - m[1][0]) * f, 0.5f * r};
        return;
    }
    // With w small, solves first for the component with the largest diagonal entry, which keeps r
    // away from 0. A half turn about y has the diagonal (-1,1,-1): i = 1, r = 2, y = 1.
    int i = m[1][1] > m[0][0] ? 1 : 0;
    if (m[2][2] > m[i][i])
        i = 2;
    const int j = (i + 1) % 3;
    const int k = (j + 1) % 3;
    const float r = std::sqrt(m[i][i] - (m[j][j] + m[k][k]) + 1);
    const float f = 0.5f / r;
    quat q;
    component(q, i) = 0.5f * r;
    q.w = (m[j][k] - m[k][j]) * f;
    component(q, j) = (m[i][j] + m[j][i]) * f;
    component(q, k) = (m[i][k] + m[k][i]) * f;
    out = q;
}

void quat_from_mat33(quat& out, const mat33& m) { quat_from_mat33(out, m.m); }

void quat_to_mat33(float rows[3][3], const quat& q) { rows_from_quat(rows, q); }

void quat_to_mat33(mat33& m, const quat& q) { rows_from_quat(m.m, q); }

void quat_to_mat33_transposed(mat33& m, const quat& q)
{
    float r[3][3];
    rows_from_quat(r, q);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            m.m[i][j] = r[j][i];
}

void quat_to_axis_angle(vec3* axis, float* angle, const quat& q)
{
    quat n;
    quat_normalize(n, q);
    // Capped because rounding could take the length past 1, outside the domain of asin. Only the
    // vector part counts here, so q and -q give the same angle.
    const float s = std::min(std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z), 1.0f);
    const float a = 2.0f * std::asin(s);
    if (angle)
        *angle = a;
    if (axis)
        *axis = a > 1e-5f ? vec3{n.x / s, n.y / s, n.z / s} : vec3{1, 0, 0};
}

void quat_slerp(quat& out, const quat& a, const quat& b, float t)
{
    const float d = dot4(a, b);
    float wa = 1 - t, wb = t;
    // Near equality sin_theta approaches 0, so the linear weights stand. This also catches a dot
    // rounded above 1, which acos can't take.
    if (1 - d > 1e-6f) {
        const float theta = std::acos(d);
        const float sin_theta = std::sin(theta);
        wa = std::sin((1 - t) * theta) / sin_theta;
        wb = std::sin(t * theta) / sin_theta;
    }
    out = weighted_sum(a, wa, b, wb);
}

void quat_slerp_shortest(quat& out, const quat& a, const quat& b, float t)
{
    float d = dot4(a, b);
    const bool flip = d < 0;
    if (flip)
        d = -d;
    float wa = 1 - t, wb = t;
    if (1 - d > 1e-6f) {
        const float theta = std::acos(d);
        const float sin_theta = std::sin(theta);
        wa = std::sin((1 - t) * theta) / sin_theta;
        wb = std::sin(t * theta) / sin_theta;
    }
    // q and -q are the same rotation, so negating one end picks the shorter arc. The sign goes on
    // a: the result is -a at t = 0 and b itself at t = 1.
    if (flip)
        wa = -wa;
    out = weighted_sum(a, wa, b, wb);
}

void quat_squad_prepare(squad_prep& prep, const quat& q1, const quat& a1, const quat& a2, const quat& q2)
{
    prep.pair[0] = prepare_pair(q1, q2);
    prep.pair[1] = prepare_pair(a1, a2);
}

void quat_squad_prepared(quat& out, const squad_prep& prep, const quat& q1, const quat& a1, const quat& a2,
                         const quat& q2, float t)
{
    float wa, wb;
    prepared_weights(prep.pair[0], t, wa, wb);
    const quat outer = weighted_sum(q1, wa, q2, wb);
    prepared_weights(prep.pair[1], t, wa, wb);
    const quat inner = weighted_sum(a1, wa, a2, wb);
    // The blend is 0 at both ends, so the curve starts at q1 and ends at q2, and peaks at 0.5 for
    // t = 0.5, where a1 and a2 pull most.
    quat_slerp(out, outer, inner, 2 * t * (1 - t));
}

void quat_angular_velocity(vec3& out, const quat& q0, const quat& q1, float dt)
{
    const float k = dt >= 0.0001f ? 1.0f / dt : 0.0f;
    // The difference is taken as given, so q0 and q1 should have a dot that isn't negative; q and
    // -q would read as a fast turn.
    const quat d = {(q1.x - q0.x) * k, (q1.y - q0.y) * k, (q1.z - q0.z) * k, (q1.w - q0.w) * k};
    quat n;
    quat_normalize(n, q1);
    quat_conjugate(n, n);
    quat r;
    // The rate of change times the inverse of q1 holds half the angular velocity in its x, y and
    // z, hence the doubling below.
    quat_mul(r, d, n);
    out = {2 * r.x, 2 * r.y, 2 * r.z};
}

int mat34_turn_towards(mat34& out, const mat34& from, const mat34& to, float max_angle)
{
    quat q1, q2;
    quat_from_mat33(q1, from.m);
    quat_from_mat33(q2, to.m);
    quat r;
    quat_conjugate(r, q1);
    quat_mul(r, r, q2);
    quat_normalize(r, r);
    float angle;
    quat_to_axis_angle(nullptr, &angle, r);
    // Equal orientations (angle 0) leave here when max_angle is 0 or more, so the division below
    // has a nonzero divisor.
    if (angle <= max_angle) {
        out = to;
        return 0;
    }
    quat turned;
    // The fraction is below 1 here: 0.3 allowed of an angle of 1.2 gives t = 0.25.
    quat_slerp_shortest(turned, q1, q2, max_angle / angle);
    quat_to_mat33(out.m, turned);
    return 1;
}
