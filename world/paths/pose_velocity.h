// The motion of a moving pose between two samples.
#pragma once

#include "core/maths.h"
#include "core/quat.h"

// velocity = (p1 - p0) / dt when dt > 0.0001, else zero; the angular
// velocity that turns q0 into q1 in dt.
void pose_velocity(vec3* velocity, vec3* angular_velocity, const vec3& p0, const vec3& p1, const quat& q0,
                   const quat& q1, float dt);
