// Two small plane operations.
#include "core/plane.h"

#include <cmath>

// Both functions take the plane as n.p = d; the frame starts from the world axis least aligned
// with n and expects n of unit length.
void plane_axes(plane_axes_record* out, const vec3& n, float d)
{
    out->origin = {n.x * d, n.y * d, n.z * d};
    const vec3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    int best = 0;
    float best_dot = std::fabs(n.x);
    float dots[3] = {std::fabs(n.x), std::fabs(n.y), std::fabs(n.z)};
    for (int i = 1; i < 3; ++i) {
        // The strict test keeps the earlier axis on a tie: n = (0,0,1) picks x, giving u = (1,0,0)
        // and v = (0,1,0).
        if (dots[i] < best_dot) {
            best_dot = dots[i];
            best = i;
        }
    }
    const vec3& a = axes[best];
    float an = a.x * n.x + a.y * n.y + a.z * n.z;
    vec3 u{a.x - an * n.x, a.y - an * n.y, a.z - an * n.z};
    float len = std::sqrt(u.x * u.x + u.y * u.y + u.z * u.z);
    if (len > 0) {
        u.x /= len;
        u.y /= len;
        u.z /= len;
    }
    out->u = u;
    out->v = {n.y * u.z - n.z * u.y, n.z * u.x - n.x * u.z, n.x * u.y - n.y * u.x};
}

float plane_ray_param(const vec3& n, float d, const vec3& o, const vec3& dir)
{
    // Solves n.(o + t dir) = d for t, in lengths of dir; negative means behind o.
    return (d - (n.x * o.x + n.y * o.y + n.z * o.z)) / (n.x * dir.x + n.y * dir.y + n.z * dir.z);
}
