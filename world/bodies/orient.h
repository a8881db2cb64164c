// The body orientation controller: a character's heading as a local up
// frame that follows a chosen up direction, a yaw about that axis and a
// pitch towards it, each a damped angle with bounded speed and
// acceleration. Controllers steer it through targets and inputs; the
// owner's physics step ticks it every substep.
#pragma once

#include "core/maths.h"

struct oat_scope;
struct object_placement;
struct orient_frame;
struct phys_object;

// An angle driven towards a target or by an angular acceleration.
struct damped_angle {
    float value;         // radians
    float rate;          // radians per second
    float input_a;       // angular acceleration for the next step
    float input_b;       // the same; wins over input_a
    float* target;       // target angle, null when none; cleared when reached
    float acceleration;  // used to speed up and to brake
    float rate_limit;
    float lowest;
    float highest;
};

// Writes a candidate up direction; one of zero length is ignored.
using orient_up_fn = void (*)(vec3* out, const phys_object* body, const orient_frame* frame);

struct orient_frame {
    mat33 up_frame;       // columns: local x, up, local z
    orient_up_fn up_fun;  // null: the up axis stays
    damped_angle yaw;     // about up; 0 faces -z, positive turns towards +x
    damped_angle pitch;   // of the facing towards up
};

// The up functions of UP_FUN.
void up_fun_gravity(vec3* out, const phys_object* body, const orient_frame* frame);
void up_fun_viewer(vec3* out, const phys_object* body, const orient_frame* frame);
void up_fun_surface(vec3* out, const phys_object* body, const orient_frame* frame);

// UP_FUN (GRAVITY, VIEWER_ORIENTED, COLLISION_SURFACE, NULL), YAW_DAMPENING,
// PITCH_DAMPENING; the angles and their rates from the placement.
void orient_init(orient_frame* frame, const object_placement* placement, oat_scope* scope);
// Identity frame, GRAVITY, yaw rate and target cleared, pitch zeroed; the
// yaw value, accelerations, limits and ranges stay.
void orient_reset(orient_frame* frame);
void orient_tick(orient_frame* frame, const phys_object* body, float dt);
void orient_update_up(orient_frame* frame, const phys_object* body);
void damped_angle_step(damped_angle* angle, float dt);
// Installs the function and keeps the facing across the change of up;
// returns the previous function.
orient_up_fn orient_set_up_fun(orient_frame* frame, const phys_object* body, orient_up_fn fn);
// Any output may be null; pitched selects the pitched forward and up.
void orient_get_axes(vec3* up, vec3* forward, vec3* side, const orient_frame* frame, int pitched);
float orient_yaw_to(const orient_frame* frame, const vec3& direction);
float orient_pitch_to(const orient_frame* frame, const vec3& direction);
// Rows side, pitched up, -pitched forward; translation the position. A
// model faces its local -z.
void orient_to_matrix(mat34* out, const vec3& position, const orient_frame* frame);
// The up frame, the yaw value and the pitch value.
void orient_copy(orient_frame* dst, const orient_frame* src);

// cos(angle) a + sin(angle) b.
void vec3_rotate_in_plane(vec3* out, const vec3& a, const vec3& b, float angle);
