// Two small plane operations: an orthonormal frame in a plane (origin on
// the plane nearest the world origin, u and v across it) and where a ray
// meets a plane.
#pragma once

#include "core/maths.h"

struct plane_axes_record {
    vec3 origin;
    vec3 u;
    vec3 v;
};
void plane_axes(plane_axes_record* out, const vec3& normal, float d);
float plane_ray_param(const vec3& normal, float d, const vec3& origin, const vec3& direction);
