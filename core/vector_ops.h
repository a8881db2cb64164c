// Small inline vector helpers (sum, difference, scale, dot and cross).
#pragma once

#include <cmath>

#include "core/maths.h"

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
