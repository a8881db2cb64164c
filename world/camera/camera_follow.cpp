// The first-person camera.
#include <cmath>

#include "core/quat.h"
#include "graphics/raster/raster_interface.h"
#include "graphics/render/render_state.h"
#include "graphics/render/frame.h"
#include "graphics/render/lights.h"
#include "graphics/render/portals.h"
#include "graphics/render/skinned_draw.h"
#include "platform/common/actions.h"
#include "world/bodies/orient.h"
#include "world/camera.h"
#include "world/physics/physics.h"
#include "world/physics/rope.h"
#include "world/rooms/room.h"
#include "core/maths.h"
#include "world/world.h"

camera_hooks_record camera_hooks;
camera_follow_record camera_follow_state;

namespace {

// Roll in radians at the full yaw rate with a level pitch, about 3.6 degrees; camera_follow
// doubles it in MODE_SURFACE and quadruples it in MODE_SUBMERGED.
constexpr float TURN_TILT = -0.06283185308f;
constexpr float FALL_LOOK_TIME = 0.7f;
constexpr float ROPE_LOOK_TIME = 0.5f;
constexpr float STUN_SWING = PI / 16;

enum : int {
    MODE_GROUND = 1,
    MODE_SUBMERGED = 2,
    MODE_SURFACE = 3,
    MODE_ROPE_VERTICAL = 4,
    MODE_STUNNED = 6
};

// The first rule that matches decides, so their order is their priority. The result is only the
// goal; camera_follow limits the speed towards it. The rope rules also advance the rope timers, so
// this must run once per substep, and while was_on_rope still holds the previous substep's value.
float target_pitch(const camera_player_state& p, float old_pitch, bool on_ground, bool on_rope, float dt)
{
    const phys_object* f = p.phys;
    const orient_frame* o = p.orient;
    if (p.motion_mode != MODE_SUBMERGED && input_action_down(ACTION_LOOK_UP))
        return HALF_PI;
    if (p.motion_mode != MODE_SUBMERGED && input_action_down(ACTION_LOOK_DOWN))
        return -HALF_PI;
    if (std::fabs(o->pitch.value) >= 0.001f)
        return o->pitch.value;
    if (camera_follow_state.look_lock)
        return old_pitch;
    // A body hanging still leaves here, before the rope rules, so its rope timers keep their
    // values.
    if (vlength_sq(f->velocity) == 0)
        return 0;
    if (on_rope) {
        float d = vdot(f->velocity, f->rope->axis);
        if (d > 0.5f) {
            camera_follow_state.rope_down_time = 0;
            camera_follow_state.rope_up_time += dt;
            // A body that was not on the rope a substep ago looks along it at once; one already
            // there must climb for half a second first. Holding the timer at the threshold lets
            // the next climbing substep pass again without the time growing.
            if (camera_follow_state.rope_up_time >= ROPE_LOOK_TIME || !camera_follow_state.was_on_rope) {
                camera_follow_state.rope_up_time = ROPE_LOOK_TIME;
                return std::fabs(p.rope_turn) < 0.04f ? HALF_PI : 0.0f;
            }
            return 0;
        }
        if (d < -0.5f) {
            camera_follow_state.rope_up_time = 0;
            camera_follow_state.rope_down_time += dt;
            if (camera_follow_state.rope_down_time > ROPE_LOOK_TIME || !camera_follow_state.was_on_rope) {
                camera_follow_state.rope_down_time = ROPE_LOOK_TIME;
                return std::fabs(p.rope_turn) < 0.04f ? -HALF_PI : 0.0f;
            }
            return 0;
        }
        // Between -0.5 and 0.5 along the axis neither direction counts, and both waits start
        // afresh.
        camera_follow_state.rope_up_time = 0;
        camera_follow_state.rope_down_time = 0;
        return 0;
    }
    if (p.motion_mode == MODE_GROUND && on_ground)
        return 0;
    // Move kind 2 keeps the view level however long the fall lasts.
    if (p.motion_mode == MODE_GROUND && (f->flags & GRAVITY_AFFECTED) &&
        camera_follow_state.air_time > FALL_LOOK_TIME)
        return p.move_phase != 0 && p.move_kind == 2 ? 0.0f : -HALF_PI;
    return 0;
}

// Negating the third column changes the handedness, and doing it twice gives the matrix back, so
// turn_view uses this for both directions.
void flip_depth(mat34& m)
{
    for (int row = 0; row < 4; ++row)
        m.m[row][2] = -m.m[row][2];
}

// Keeps the eye at the eye position while the view turns towards V at
// no more than the turn rate.
void turn_view(const mat34& target, const vec3& eye, float dt)
{
    if (raster.frame_counter == 0 || camera_follow_state.camera_snap) {
        render.eye_matrix = target;
        camera_follow_state.camera_snap = 0;
        camera_follow_state.view_turning = 0;
        return;
    }
    mat34 back = mat34_identity;
    back.m[3][2] = -1;
    mat34 from;
    mat34 to;
    mat34_mul(from, render.eye_matrix, back);
    mat34_mul(to, target, back);
    // Eye space looks along +z, so the view's rotation is a reflection;
    // the turn is taken between the proper rotations and flipped back.
    flip_depth(from);
    flip_depth(to);
    mat34 out = to;
    camera_follow_state.view_turning =
        mat34_turn_towards(out, from, to, camera_follow_state.view_turn_rate * dt);
    flip_depth(out);
    mat34 r = out;
    // Only the rotation lags behind the target. The translation is rebuilt so that the eye maps to
    // the origin: with no rotation, an eye at (1, 2, 3) gives the row (-1, -2, -3).
    r.m[3][0] = r.m[3][1] = r.m[3][2] = 0;
    vec3 moved;
    mat34_transform_point(moved, eye, r);
    r.m[3][0] = -moved.x;
    r.m[3][1] = -moved.y;
    r.m[3][2] = -moved.z;
    render.eye_matrix = r;
}

}  // namespace

// The fresh record has camera_snap at 1, so the first view after a reset is taken without a turn.
void camera_follow_reset() { camera_follow_state = camera_follow_record{}; }

void camera_follow(float dt)
{
    camera_player_state p{};
    // This comes before any write, so without a player the timers and the field of view stand
    // still too.
    if (!camera_hooks.player_state || !camera_hooks.player_state(&p) || !p.phys || !p.orient)
        return;
    phys_object* f = p.phys;
    const orient_frame* o = p.orient;
    camera_follow_state.camera_anchor = p.movement;
    f->flags |= GRAVITY_AFFECTED | COLLIDE_WITH_ENV | COLLIDE_WITH_OBJ;
    camera_follow_state.fall_look = 0;

    vec3 up;
    vec3 forward;
    vec3 side;
    orient_get_axes(&up, &forward, &side, o, 1);
    vec3 eye = vadd(f->position, vscale(up, f->radius * 0.5f));

    float turn_scale = p.motion_mode == MODE_SUBMERGED ? 4.0f : p.motion_mode == MODE_SURFACE ? 2.0f : 1.0f;
    // A yaw-rate limit of 0 gives no roll.
    float roll = o->yaw.rate_limit != 0
                     ? TURN_TILT * (o->yaw.rate / o->yaw.rate_limit) * std::cos(o->pitch.value) * turn_scale
                     : 0.0f;

    // Read back from what this function stored last, stun swing included, so after a stun the
    // pitch moves on from where the swing left it.
    float old_pitch = render.camera.angles.x;
    bool on_ground = phys_on_ground(f);
    bool on_rope = f->rope && p.motion_mode == MODE_ROPE_VERTICAL;

    int lock_key = input_action_down(ACTION_LOCK_VIEW);
    // Only the substep in which the key goes down toggles the lock; a held key would otherwise
    // flip it every substep. The two tests below come later and so win over the toggle.
    if (lock_key && !camera_follow_state.prev_look_lock_key)
        camera_follow_state.look_lock = !camera_follow_state.look_lock;
    camera_follow_state.prev_look_lock_key = lock_key;
    if (p.motion_mode != MODE_GROUND)
        camera_follow_state.look_lock = 0;
    if (input_action_down(ACTION_KICK) || input_action_down(ACTION_PUNCH))
        camera_follow_state.look_lock = 0;

    // The running jump timer counts as ground, so the air time that leads to the fall look starts
    // once it has ended.
    if (on_ground || (p.motion_mode == MODE_GROUND && p.jump_timer > 0)) {
        camera_follow_state.ground_time += dt;
        camera_follow_state.air_time = 0;
    } else {
        camera_follow_state.air_time += dt;
        // Passes only on the first substep in the air, as ground_time is zeroed right after; later
        // ones keep the saved length.
        if (camera_follow_state.ground_time > 0)
            camera_follow_state.last_ground_time = camera_follow_state.ground_time;
        camera_follow_state.ground_time = 0;
    }

    float target = target_pitch(p, old_pitch, on_ground, on_rope, dt);
    // Must follow target_pitch, which compares against the old value to notice a fresh grab.
    camera_follow_state.was_on_rope = on_rope;
    camera_follow_state.jump_timer_flag = p.motion_mode == MODE_GROUND && p.jump_timer > 0;
    if (p.motion_mode == MODE_GROUND && !on_ground && (f->flags & GRAVITY_AFFECTED) &&
        camera_follow_state.air_time > FALL_LOOK_TIME)
        camera_follow_state.fall_look = 1;

    float diff = target - old_pitch;
    float step = diff;
    // Limits the pitch to PI radians per second. With dt 0.01 and a goal HALF_PI away, diff / dt
    // is about 157, so the step is 0.031 and the quarter turn takes half a second.
    if (dt > 0 && diff / dt > PI)
        step = PI * dt;
    else if (dt > 0 && diff / dt < -PI)
        step = -PI * dt;
    float pitch = old_pitch + step;

    if (light_node* light = render.default_light) {
        light->world_position = vadd(f->position, vscale(up, f->radius * 0.25f));
        mat34_transform_point(light->eye_position, light->world_position, render.eye_matrix);
        light->intensity = 0;
    }

    float g = p.motion_mode == MODE_SUBMERGED || p.motion_mode == MODE_SURFACE ? 0.0f : 0.15f;
    // Moves the eye on a circle of radius g about a point g below it, as a head tips on a neck.
    // Pitch 0 gives no shift; HALF_PI gives 0.15 down and 0.15 back along the body's axes.
    eye = vadd(eye, vsub(vscale(up, g * (std::cos(pitch) - 1)), vscale(forward, g * std::sin(pitch))));

    if (p.move_phase != 0) {
        float duration = p.kind.phase_time[p.move_phase == 1 ? 0 : 1];
        // The share of the move's offset, arc and roll that applies: it grows from 0 to 1 in phase
        // 1 and falls back in phase 2, where 0.1 s of 0.4 s gives 0.75. A zero duration counts as
        // finished, which also avoids the division.
        float frac = duration != 0 ? p.move_elapsed / duration : 1.0f;
        if (p.move_phase != 1)
            frac = 1 - frac;
        frac = std::fmax(0.0f, std::fmin(1.0f, frac));
        float s = p.side_factor;
        eye = vadd(eye, vscale(vsub(vadd(vscale(side, p.kind.offset[0]), vscale(up, p.kind.offset[1])),
                                    vscale(forward, p.kind.offset[2])),
                               frac * s));
        float t = frac * p.kind.arc_angle;
        float r = p.kind.arc_radius;
        eye = vadd(eye, vsub(vscale(up, r * (std::cos(t) - 1)), vscale(forward, r * std::sin(t))));
        // Replaces the tilt of the turn instead of adding to it.
        roll = s * p.kind.roll * frac;
    }

    mat34 parent = mat34_identity;
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col)
            parent.m[row][col] = o->up_frame.m[col][row];  // row i: the image of axis i
    float yaw = o->yaw.value;

    vec3 c0{o->up_frame.m[0][0], o->up_frame.m[1][0], o->up_frame.m[2][0]};
    vec3 c1{o->up_frame.m[0][1], o->up_frame.m[1][1], o->up_frame.m[2][1]};
    vec3 c2{o->up_frame.m[0][2], o->up_frame.m[1][2], o->up_frame.m[2][2]};
    // The facing as a sum of the up frame's axes. In an identity frame, yaw 0 and pitch 0 give (0,
    // 0, -1), and yaw HALF_PI gives +x.
    vec3 dir = vadd(vadd(vscale(c0, std::cos(pitch) * std::sin(yaw)), vscale(c1, std::sin(pitch))),
                    vscale(c2, -std::cos(pitch) * std::cos(yaw)));
    vec3_normalize(dir);
    camera_follow_state.view_dir = dir;
    if (render.default_light)
        render.default_light->world_direction = dir;

    // The search starts from the room that last held the eye, and from the body's room only when
    // there is none; with neither, camera_room stays as it is.
    if (room* from = world.camera_room ? world.camera_room : f->room)
        world.camera_room = room_step(from, eye);

    if (p.motion_mode == MODE_STUNNED && on_ground) {
        // Fades the swing in and out: 0 at stun_time 0 and 3, full at 1.5, where roll and pitch
        // trace a circle of PI / 16 as stun_angle runs. Both replace the values worked out above,
        // while view_dir keeps the direction without the swing.
        float s = std::sin(p.stun_time * PI / 3);
        roll = STUN_SWING * std::sin(p.stun_angle) * s;
        pitch = -STUN_SWING * std::cos(p.stun_angle) * s;
        if (p.stun_time < 1.0f)
            eye.y -= 0.5f * std::sin(2 * PI * p.stun_time);
    }

    render.camera.eye = eye;
    render.camera.angles = {pitch, yaw, roll};
    render.camera.parent = parent;
    mat34 view;
    mat34_view_from_angles(view, eye, render.camera.angles, &render.camera.parent);
    turn_view(view, eye, dt);

    // Has to follow turn_view, since the inverse must be that of the view really shown and not of
    // its target.
    if (!mat34_invert(world.camera_to_world, render.eye_matrix))
        world.camera_to_world = mat34_identity;
    render.camera_to_world = world.camera_to_world;
    int kind = p.motion_mode == MODE_SUBMERGED                       ? 1
               : p.motion_mode == MODE_STUNNED && p.stun_time < 1.8f ? 2
                                                                     : 0;
    fov_wobble_update(dt, kind);
}
