// pose_velocity: the linear velocity from the positions, the angular one
// from the rotations; no linear velocity across a near-zero time.
#include "world/paths/pose_velocity.h"

void pose_velocity(vec3* velocity, vec3* angular_velocity, const vec3& p0, const vec3& p1, const quat& q0,
                   const quat& q1, float dt)
{
    if (dt > 0.0001f)
        *velocity = {(p1.x - p0.x) / dt, (p1.y - p0.y) / dt, (p1.z - p0.z) / dt};
    else
        *velocity = vec3_zero;
    quat_angular_velocity(*angular_velocity, q0, q1, dt);
}
