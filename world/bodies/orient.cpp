// The body orientation controller.
#include "world/bodies/orient.h"

#include <cmath>
#include <cstring>
#include <string>

#include "core/oat.h"
#include "core/quat.h"
#include "graphics/render/render_state.h"
#include "world/objects/placement.h"
#include "world/physics/physics.h"
#include "core/maths.h"
#include "world/world.h"
#include "world/objects/object_naming.h"

namespace {

// Acceleration in radians per second squared. From the rate limit of PI it brakes an angle to rest
// in 1/8 second.
constexpr float DEFAULT_DAMPENING = 25.132742f;  // 8 pi
constexpr float SNAP_DISTANCE = 0.01f;
// Within this many radians of the target, constant acceleration gives way to a damped spring.
constexpr float NEAR_DISTANCE = 0.25f;
constexpr float NEAR_GAIN = 2.0f * 400.0f;
constexpr float REVERSAL_RATE = 2.5132741232f;  // 0.8 pi per second

struct up_fun_entry {
    const char* name;
    orient_up_fn fn;
};

// Names are matched with exact case. NULL is a valid choice that means no function:
// orient_update_up then keeps the current up.
const up_fun_entry up_funs[] = {
    {"GRAVITY", up_fun_gravity},
    {"VIEWER_ORIENTED", up_fun_viewer},
    {"COLLISION_SURFACE", up_fun_surface},
    {"NULL", nullptr},
};

// up_frame keeps its axes in columns: 0 is the side, 1 the up and 2 the backward direction at yaw
// 0.
vec3 column(const mat33& m, int c) { return {m.m[0][c], m.m[1][c], m.m[2][c]}; }

void angle_init(damped_angle* a, float value, float rate, float acceleration, float lowest, float highest)
{
    *a = damped_angle{};
    a->value = value;
    a->rate = rate;
    a->acceleration = acceleration;
    // Half a turn per second at most, for yaw and pitch alike.
    a->rate_limit = PI;
    a->lowest = lowest;
    a->highest = highest;
}

// Lands on the target and lets go of it. The target is a pointer to the caller's value, so it must
// be set again to follow further changes.
void snap(damped_angle* a)
{
    a->value = *a->target;
    a->rate = 0;
    a->target = nullptr;
}

float sign_of(float v) { return v > 0 ? 1.0f : v < 0 ? -1.0f : 0.0f; }

}  // namespace

// Angle 0 gives a and a quarter turn gives b. The result has unit length only if a and b are
// perpendicular unit vectors.
void vec3_rotate_in_plane(vec3* out, const vec3& a, const vec3& b, float angle)
{
    *out = vadd(vscale(a, std::cos(angle)), vscale(b, std::sin(angle)));
}

void up_fun_gravity(vec3* out, const phys_object* body, const orient_frame*) { phys_gravity_up(out, body); }

void up_fun_viewer(vec3* out, const phys_object*, const orient_frame*)
{
    if (world.substep_count <= 0) {
        *out = {0, 1, 0};
        return;
    }
    mat34 eye_to_world;
    // The rigid inverse relies on an eye matrix of rotation and translation only, with no scale.
    mat34_invert_rigid(eye_to_world, render.eye_matrix);
    mat34_rotate_vector(*out, vec3{0, 0, -1}, eye_to_world);
}

void up_fun_surface(vec3* out, const phys_object* body, const orient_frame*)
{
    if (body->ground_normal)
        *out = *body->ground_normal;
    else
        phys_gravity_up(out, body);
}

void orient_init(orient_frame* frame, const object_placement* placement, oat_scope* scope)
{
    std::memset(frame, 0, sizeof *frame);
    mat33_set_columns(frame->up_frame, {1, 0, 0}, {0, 1, 0}, {0, 0, 1});
    const char* name = oat_get_string(scope, "UP_FUN", "GRAVITY");
    bool found = false;
    for (const up_fun_entry& e : up_funs)
        if (std::strcmp(e.name, name) == 0) {
            frame->up_fun = e.fn;
            found = true;
        }
    if (!found)
        refuse_where("ERROR: bad UP_FUN", field_where(scope, "UP_FUN"));
    float yaw_acc = oat_get_real(scope, "YAW_DAMPENING", DEFAULT_DAMPENING);
    float pitch_acc = oat_get_real(scope, "PITCH_DAMPENING", DEFAULT_DAMPENING);
    // Yaw is negated because a positive yaw here turns the facing from -z towards +x. The limits
    // of 4 pi lie outside the wrapped range, so they never hold yaw back, whereas pitch stops at
    // straight up or down.
    angle_init(&frame->yaw, -placement->angles.y, -placement->angular_velocity.y, yaw_acc, -4 * PI, 4 * PI);
    angle_init(&frame->pitch, placement->angles.x, placement->angular_velocity.x, pitch_acc, -HALF_PI,
               HALF_PI);
}

// Yaw's value survives, as do the accelerations and limits. The up function becomes gravity
// whatever UP_FUN chose.
void orient_reset(orient_frame* frame)
{
    mat33_set_columns(frame->up_frame, {1, 0, 0}, {0, 1, 0}, {0, 0, 1});
    frame->up_fun = up_fun_gravity;
    frame->yaw.rate = 0;
    frame->yaw.target = nullptr;
    frame->pitch.value = 0;
    frame->pitch.rate = 0;
    frame->pitch.target = nullptr;
}

// Rebuilds the frame around the new up while disturbing the old side axis as little as possible,
// so yaw keeps its meaning. A zero candidate leaves the up as it was.
void orient_update_up(orient_frame* frame, const phys_object* body)
{
    vec3 u = column(frame->up_frame, 1);
    if (frame->up_fun) {
        vec3 candidate{0, 0, 0};
        frame->up_fun(&candidate, body, frame);
        if (vlength_sq(candidate) > 0)
            u = candidate;
    }
    vec3_normalize(u);
    vec3 x;
    vec3_remove_normal(x, column(frame->up_frame, 0), u);
    // The old side axis is nearly parallel to the new up, within about 6 degrees, and too little
    // of it is left to normalize. When up goes from y to x, the cross product with the old z gives
    // (0, -1, 0).
    if (vlength_sq(x) < 0.01f)
        x = vcross(u, column(frame->up_frame, 2));
    vec3_normalize(x);
    vec3 z = vcross(x, u);
    vec3_normalize(z);
    mat33_set_columns(frame->up_frame, x, u, z);
}

// One step of an angle. A target outranks input_b, input_b outranks input_a, and with none of them
// the angle brakes to rest. The rate is updated before the value.
void damped_angle_step(damped_angle* angle, float dt)
{
    float a = 0;
    float d = 0;
    if (angle->target) {
        d = *angle->target - angle->value;
        if (std::fabs(d) < SNAP_DISTANCE) {
            snap(angle);
            a = 0;
        } else if (std::fabs(d) < NEAR_DISTANCE) {
            // The rate term damps the approach: 0.2 from the target at rate 2 gives (0.2 - 0.1) *
            // 800 = 80, and at rate 5 the pull turns into braking.
            a = (d - 0.05f * angle->rate) * NEAR_GAIN;
        } else {
            a = angle->acceleration * sign_of(d);
        }
    } else if (angle->input_b != 0) {
        a = angle->input_b;
    } else if (angle->input_a != 0) {
        a = angle->input_a;
    } else if (angle->rate > 0) {
        a = -angle->acceleration;
    } else if (angle->rate < 0) {
        a = angle->acceleration;
    }
    float old_rate = angle->rate;
    float rate = old_rate + a * dt;
    if (rate > angle->rate_limit)
        rate = angle->rate_limit;
    if (rate < -angle->rate_limit)
        rate = -angle->rate_limit;
    // Braking never turns the angle round: a sign change of a sizable
    // rate stops it instead.
    if (std::fabs(rate) >= REVERSAL_RATE * dt && sign_of(rate) == -sign_of(old_rate) && old_rate != 0)
        rate = 0;
    angle->rate = rate;
    angle->value += rate * dt;
    if (angle->target) {
        float remaining = *angle->target - angle->value;
        // The step reached or passed the target, so it lands there: 0.02 away and moving 0.03
        // leaves -0.01, a change of sign.
        if (sign_of(remaining) != sign_of(d))
            snap(angle);
    }
    // Wraps into -PI up to but not including PI: 3.5 becomes about -2.78.
    angle->value = fmod_positive(angle->value + PI, TWO_PI) - PI;
    if (angle->value < angle->lowest)
        angle->value = angle->lowest;
    if (angle->value > angle->highest)
        angle->value = angle->highest;
    // Inputs last for one step, even when a target overrode them; callers set them again for each
    // step.
    angle->input_a = 0;
    angle->input_b = 0;
}

void orient_tick(orient_frame* frame, const phys_object* body, float dt)
{
    orient_update_up(frame, body);
    damped_angle_step(&frame->yaw, dt);
    damped_angle_step(&frame->pitch, dt);
}

// Yaw turns the facing about the frame's up, then pitch tilts it towards that up. Each output may
// be null. The side axis stays level, since pitch turns about it.
void orient_get_axes(vec3* up, vec3* forward, vec3* side, const orient_frame* frame, int pitched)
{
    vec3 x = column(frame->up_frame, 0);
    vec3 y = column(frame->up_frame, 1);
    vec3 back = vneg(column(frame->up_frame, 2));
    float yaw = frame->yaw.value;
    vec3 f;
    vec3 s;
    vec3_rotate_in_plane(&f, back, x, yaw);
    vec3_rotate_in_plane(&s, back, x, yaw + HALF_PI);
    if (side)
        *side = s;
    if (!pitched) {
        if (forward)
            *forward = f;
        // Without pitch the frame's own up is the answer.
        if (up)
            *up = y;
        return;
    }
    vec3 p;
    vec3_rotate_in_plane(&p, f, y, frame->pitch.value);
    if (forward)
        *forward = p;
    if (up)
        *up = vcross(s, p);
}

// The turn from the current facing, to be added to yaw: a direction along the side axis gives a
// quarter turn.
float orient_yaw_to(const orient_frame* frame, const vec3& direction)
{
    vec3 f;
    vec3 s;
    orient_get_axes(nullptr, &f, &s, frame, 0);
    float a = vdot(direction, s);
    float b = vdot(direction, f);
    // A direction along the up axis has no heading, so it asks for no turn.
    if (std::fabs(a) < 0.0001f && std::fabs(b) < 0.0001f)
        return 0;
    return std::atan2(a, b);
}

float orient_pitch_to(const orient_frame* frame, const vec3& direction)
{
    vec3 p;
    vec3 q;
    orient_get_axes(&q, &p, nullptr, frame, 1);
    float b = vdot(direction, p);
    float e = vdot(direction, q);
    // A direction behind is mirrored through the origin, so the result stays within a quarter turn
    // either way.
    if (b < 0) {
        b = -b;
        e = -e;
    }
    if (std::fabs(b) < 0.0001f && std::fabs(e) < 0.0001f)
        return 0;
    return std::atan2(e, b);
}

void orient_to_matrix(mat34* out, const vec3& position, const orient_frame* frame)
{
    vec3 q;
    vec3 p;
    vec3 s;
    orient_get_axes(&q, &p, &s, frame, 1);
    // The third row is minus the facing because a model looks along its own -z; at zero yaw and
    // pitch in the starting frame the rotation is the identity.
    const vec3 rows[4] = {s, q, vneg(p), position};
    for (int r = 0; r < 4; ++r) {
        out->m[r][0] = rows[r].x;
        out->m[r][1] = rows[r].y;
        out->m[r][2] = rows[r].z;
    }
}

// Changes the up source while keeping the facing: the old facing is carried by the shortest turn
// from old up to new up, then yaw is corrected to match it in the new frame.
orient_up_fn orient_set_up_fun(orient_frame* frame, const phys_object* body, orient_up_fn fn)
{
    orient_up_fn previous = frame->up_fun;
    if (fn == previous)
        return previous;
    vec3 f0;
    vec3 y0;
    // Must be read before orient_update_up replaces the frame.
    orient_get_axes(&y0, &f0, nullptr, frame, 0);
    frame->up_fun = fn;
    orient_update_up(frame, body);
    vec3 y1 = column(frame->up_frame, 1);
    quat r;
    quat_between_vectors(r, y0, y1);
    mat33 rows;
    quat_to_mat33(rows, r);
    // Row-vector convention: the turned facing is f0 . rows.
    vec3 turned{
        f0.x * rows.m[0][0] + f0.y * rows.m[1][0] + f0.z * rows.m[2][0],
        f0.x * rows.m[0][1] + f0.y * rows.m[1][1] + f0.z * rows.m[2][1],
        f0.x * rows.m[0][2] + f0.y * rows.m[1][2] + f0.z * rows.m[2][2],
    };
    frame->yaw.value += orient_yaw_to(frame, turned);
    return previous;
}

// Copies only the pose. Rates, targets, limits and the up function of dst stay its own.
void orient_copy(orient_frame* dst, const orient_frame* src)
{
    dst->up_frame = src->up_frame;
    dst->yaw.value = src->yaw.value;
    dst->pitch.value = src->pitch.value;
}
