// Quaternions: orientation arithmetic for keyframe animations, the body
// orientation controller, movers on paths and turning objects.
#pragma once

#include "core/maths.h"

// x, y, z, w (w last); a rotation by angle a about the unit axis u is
// (u sin(a/2), cos(a/2)).
struct quat {
    float x, y, z, w;
};

// {angle, 1/sin(angle)} of a pair of quaternions; both 0 when the pair
// is nearly equal.
struct slerp_pair {
    float angle;
    float inv_sin;
};

// The two pairs quat_squad_prepare computes: 0 from (q1, q2), 1 from (a1, a2).
struct squad_prep {
    slerp_pair pair[2];
};

// out may be q; no guard for a zero quaternion.
void quat_normalize(quat& out, const quat& q);
// Hamilton product p.q.
void quat_mul(quat& out, const quat& p, const quat& q);
void quat_conjugate(quat& out, const quat& q);
// The axis is normalised here, with no guard.
void quat_from_axis_angle(quat& out, const vec3& axis, float angle);
// The rotation about a x b by the angle between the unit vectors a and
// b. For parallel or opposite vectors (no axis defined) the result is
// the identity, respectively a half turn about an axis perpendicular to a.
void quat_between_vectors(quat& out, const vec3& a, const vec3& b);
// Quaternion of rotation rows (row i is the image of axis i).
void quat_from_mat33(quat& out, const mat33& m);
void quat_from_mat33(quat& out, const float rows[3][3]);
// Rotation rows in the row-vector convention; q need not be of unit length.
void quat_to_mat33(mat33& m, const quat& q);
void quat_to_mat33(float rows[3][3], const quat& q);
// The transpose of quat_to_mat33 (column-vector convention).
void quat_to_mat33_transposed(mat33& m, const quat& q);
// Angle of the shorter rotation (0..pi) and its axis ((1,0,0) for angles
// up to 1e-5); either output may be null.
void quat_to_axis_angle(vec3* axis, float* angle, const quat& q);
// Spherical interpolation without a sign flip; not renormalised.
void quat_slerp(quat& out, const quat& a, const quat& b, float t);
// Spherical interpolation along the shorter arc.
void quat_slerp_shortest(quat& out, const quat& a, const quat& b, float t);
void quat_squad_prepare(squad_prep& prep, const quat& q1, const quat& a1, const quat& a2, const quat& q2);
// Spherical quadrangle interpolation with the prepared pairs.
void quat_squad_prepared(quat& out, const squad_prep& prep, const quat& q1, const quat& a1, const quat& a2,
                         const quat& q2, float t);
// The angular velocity that turns q0 into q1 in dt seconds ((0,0,0) for
// dt below 0.0001).
void quat_angular_velocity(vec3& out, const quat& q0, const quat& q1, float dt);
// Turns the orientation of `from` towards `to` by at most max_angle
// radians. Returns 0 (and copies `to` whole) when `to` was within reach;
// else 1, with only the rotation rows of out written.
int mat34_turn_towards(mat34& out, const mat34& from, const mat34& to, float max_angle);
