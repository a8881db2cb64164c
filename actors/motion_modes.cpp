// The six motion modes: ground, underwater, water surface, rope climb,
// rope hang and stunned, each an enter/leave and an update operation.
#include <cmath>

#include "actors/actors_state.h"
#include "actors/attack.h"
#include "actors/motion.h"
#include "actors/playerfx.h"
#include "core/maths.h"
#include "world/bodies/orient.h"
#include "world/physics/gravity.h"
#include "world/physics/physics.h"
#include "world/physics/rope.h"
#include "world/world.h"

namespace {

// Ground mode scales forward and strafe by this factor while phys_on_ground reports no ground; on
// the ground the factor is 1.
constexpr float AIR_CONTROL = 0.855f;
// The jump probe reaches this many body radii: a body of radius 0.5 is probed with 0.6, so ground
// just below it still counts.
constexpr float PROBE_SCALE = 1.2f;
constexpr float UNDERWATER_MAX_RATE = 1.2566371f;  // 0.4 pi
constexpr float HANG_TURN_RATE = 8 * PI;
// Both rope modes load this into playerfx_rope_timer on entry.
constexpr float ROPE_CATCH_TIME = 0.3f;
constexpr float STUN_TIME = 3.0f;

// The jump that the held buttons choose.
struct jump_choice {
    float impulse = 0;
    float float_len = 0;
    float float_fract = 0;
};

// When both buttons are held jump2 wins. With neither held k stays -1 and all three values stay 0,
// so callers can pass the result to motion_jump without testing for a button.
jump_choice choose_jump(const motion_slot* slot, const motion_input* input)
{
    jump_choice c;
    const int k = input->jump2 ? 1 : input->jump1 ? 0 : -1;
    if (k >= 0) {
        c.impulse = slot->jumps.impulse[k];
        c.float_len = slot->jumps.float_len[k];
        c.float_fract = slot->jumps.float_fract[k];
    }
    return c;
}

int held(const motion_input* input) { return input->jump1 || input->jump2; }

// The two buttons count as one here: pressing jump2 while jump1 is still down is not a new press.
// This needs runner->last_input to hold the input of the previous update, so it must not be
// overwritten before the mode's update has run.
int new_press(const motion_runner* runner, const motion_input* input)
{
    return held(input) && !(runner->last_input.jump1 || runner->last_input.jump2);
}

// A driver may have no request function, in which case the mode change is dropped silently.
void request(motion_driver* owner, int mode)
{
    if (owner->request)
        owner->request(owner, mode);
}

vec3 up_axis(const phys_object* body)
{
    vec3 up;
    orient_get_axes(&up, nullptr, nullptr, body->orient, 0);
    return up;
}

float weight(const phys_object* body)
{
    vec3 g;
    phys_gravity_force(&g, body);
    return vec3_length(g);
}

// Adds to what is already in out, so each update clears out first. The steering goes in as a plain
// force, while the jump brings both a force and an impulse.
void add_output(controller_output* out, const vec3& force, const controller_output& more)
{
    out->force = vadd(vadd(out->force, force), more.force);
    out->impulse = vadd(out->impulse, more.impulse);
}

// The yaw at which the body faces the direction, in its up frame.
float yaw_facing(const phys_object* body, const vec3& direction)
{
    // Columns 0 and 2 of the up frame span the plane in which yaw turns, so any part of the
    // direction along the up axis drops out. A direction against column 2 gives atan2(0, 1) = 0,
    // and one along column 0 gives atan2(1, 0) = half pi.
    const mat33& m = body->orient->up_frame;
    const vec3 c0{m.m[0][0], m.m[1][0], m.m[2][0]};
    const vec3 c2{m.m[0][2], m.m[1][2], m.m[2][2]};
    return std::atan2(vdot(direction, c0), -vdot(direction, c2));
}

// Unit radial direction from the rope's axis to the body, and the
// distance along the axis.
vec3 rope_radial(const phys_object* body, float* along)
{
    // Needs a rope on the body and a unit axis. With end_a at the origin, axis (0, 1, 0) and the
    // body at (3, 5, 0), along is 5, the rest is (3, 0, 0) and the result is (1, 0, 0). The
    // negated result therefore points from the body to the rope.
    const rope_record* rope = body->rope;
    const vec3 d = vsub(body->position, rope->end_a);
    *along = vdot(d, rope->axis);
    vec3 n = vsub(d, vscale(rope->axis, *along));
    vec3_normalize(n);
    return n;
}

// Shared by the ground and stunned modes. The rope modes install their own up function, so a mode
// that stands under gravity has to put this one back.
void enter_gravity(phys_object* body)
{
    orient_set_up_fun(body->orient, body, up_fun_gravity);
    body->orient->pitch.value = 0;
}

// Mode 1.
void ground_enter_leave(motion_slot*, motion_runner*, phys_object* body, int, int entering)
{
    if (!entering)
        return;
    enter_gravity(body);
    body->orient->pitch.rate = 0;
}

// Steering and the jump are worked out separately and summed at the end. The contact probe runs
// just on a new press, so holding the button costs no probe and gives no permission for another
// jump.
void ground_update(motion_driver*, motion_slot* slot, motion_runner* runner, controller_output* out,
                   phys_object* body, motion_input* input, float dt)
{
    *out = controller_output{};
    const float k = phys_on_ground(body) ? 1.0f : AIR_CONTROL;
    vec3 steer;
    motion_steer(&steer, runner, body, input->forward * k, input->strafe * k, 0);
    const vec3 up = up_axis(body);
    const jump_choice jump = choose_jump(slot, input);
    // The float force is a share of the body's current weight, so a float_fract of 0.5 carries
    // half of it whatever the mass or the strength of gravity.
    const float float_force = weight(body) * jump.float_fract;

    int allowed = 0;
    contact_list probed;
    // The list has to be empty when no probe runs, because it is handed to phys_nearest_free_point
    // whether or not a button was pressed.
    probed.count = 0;
    if (new_press(runner, input)) {
        phys_probe_contacts(&probed, world.current_object, body, body->radius * PROBE_SCALE);
        for (int i = 0; i < probed.count; ++i) {
            contact& c = probed.contacts[i];
            // Ground to jump from must have a normal with y above 0.2, that is, tilted less than
            // about 78 degrees from world up. One such contact is enough. Steeper ones are
            // switched off before the list is used to correct the velocity.
            if (c.normal.y > 0.2f)
                allowed = 1;
            else
                c.active = 0;
        }
    }
    controller_output jumped;
    if (motion_jump(&jumped, runner, body, held(input), allowed, jump.impulse, up, jump.float_len,
                    float_force, dt)) {
        vec3 v;
        // The velocity is treated as a point and moved against the probed contacts. It goes
        // through a local, so body->velocity is not input and output of the same call.
        phys_nearest_free_point(&v, body->velocity, &probed);
        body->velocity = v;
    }
    body->orient->yaw.input_a = input->turn * slot->turn_rate;
    body->orient->pitch.input_a = input->pitch * slot->turn_rate;
    add_output(out, steer, jumped);
}

// Mode 2.
void underwater_enter_leave(motion_slot*, motion_runner*, phys_object* body, int other, int entering)
{
    // Swimming replaces the turn limits of the orientation, and leaving loads the player's limits
    // from actors_state instead of values saved on entry. A limit changed by hand before the dive
    // is therefore lost afterwards.
    orient_frame* o = body->orient;
    if (entering) {
        o->pitch.acceleration = PI;
        o->yaw.acceleration = PI;
        o->yaw.rate_limit = UNDERWATER_MAX_RATE;
        o->pitch.rate_limit = UNDERWATER_MAX_RATE;
        // With the water surface as the other mode the pitch is kept, so the view does not jump
        // between the two water modes. Otherwise the body is pitched along its motion.
        if (other != MOTION_WATER_SURFACE)
            motion_pitch_from_velocity(body);
        return;
    }
    o->yaw.acceleration = actors_state.player_turn_limits.yaw_dampening;
    o->yaw.rate_limit = actors_state.player_turn_limits.yaw_max_rate;
    o->pitch.acceleration = actors_state.player_turn_limits.pitch_dampening;
    o->pitch.rate_limit = actors_state.player_turn_limits.pitch_max_rate;
}

// There is no steering force under water: the body turns with turn and forward, and moves by
// strokes along its facing. Strafe is not used.
void underwater_update(motion_driver*, motion_slot* slot, motion_runner* runner, controller_output* out,
                       phys_object* body, motion_input* input, float dt)
{
    *out = controller_output{};
    actors_state.swim_stroke_time += dt;
    actors_state.swim_burst_time += dt;
    const jump_choice jump = choose_jump(slot, input);
    // The float force here comes from mass and not from gravity: mass 10 and a float_fract of 0.5
    // give 22.5.
    const float float_force = jump.float_fract * body->mass * 4.5f;
    vec3 facing;
    orient_get_axes(nullptr, &facing, nullptr, body->orient, 1);
    float strength = 0.4f;
    // A new press counts as a full stroke (0.6 of the impulse instead of 0.4) while the float
    // timer is more than 0.15 short of float_len. With a float_len of 1.0 that means a timer below
    // 0.85.
    if (new_press(runner, input) && runner->float_timer < jump.float_len - 0.15f) {
        strength = 0.6f;
        runner->float_timer = 0;
        // The stroke time must be tested before it is cleared below, since it still holds the time
        // since the last full stroke. Full strokes at 1.0 and 1.3 seconds are 0.3 apart and
        // restart the burst time; a gap of 0.5 leaves it running.
        if (actors_state.swim_stroke_time < 0.4f)
            actors_state.swim_burst_time = 0;
        actors_state.swim_stroke_time = 0;
    }
    controller_output stroke;
    // The jump is allowed without any contact, as water gives a hold everywhere.
    motion_jump(&stroke, runner, body, held(input), 1, jump.impulse * strength, facing, jump.float_len,
                float_force, dt);
    body->orient->yaw.input_a = input->turn * PI;
    body->orient->pitch.input_a = -input->forward * PI;
    add_output(out, vec3_zero, stroke);
}

// Mode 3.
void surface_enter_leave(motion_slot* slot, motion_runner*, phys_object* body, int other, int entering)
{
    // Leaving clears the pitch target so that it does not carry over into the next mode.
    if (!entering) {
        body->orient->pitch.target = nullptr;
        return;
    }
    slot->mode_timer = 0;
    // A body that drops in faster than 2 units downwards takes its pitch from its motion. One
    // coming up from the submerged mode keeps the pitch it has.
    if (other != MOTION_SUBMERGED && body->velocity.y < -2.0f)
        motion_pitch_from_velocity(body);
}

void surface_update(motion_driver*, motion_slot* slot, motion_runner* runner, controller_output* out,
                    phys_object* body, motion_input* input, float dt)
{
    *out = controller_output{};
    slot->mode_timer += dt;
    const jump_choice jump = choose_jump(slot, input);
    orient_frame* o = body->orient;
    const float pitch = o->pitch.value;
    // The pitch is borrowed for the steering call: motion_steer runs with the body tilted by 0.2
    // one way or the other, and the real pitch is put back right after. Nothing that needs the
    // real pitch may go in between.
    o->pitch.value = input->forward <= 0 ? 0.2f : -0.2f;
    vec3 steer;
    motion_steer(&steer, runner, body, input->forward * 0.75f, input->strafe * 0.75f, 0);
    o->pitch.value = pitch;
    o->yaw.input_a = input->turn * slot->turn_rate;
    o->pitch.input_a = 0;
    // For the first 0.3 seconds the pitch set on entry may remain; after that the body is held
    // level on every update.
    if (slot->mode_timer > 0.3f)
        o->pitch.value = 0;
    controller_output jumped;
    motion_jump(&jumped, runner, body, held(input), new_press(runner, input), jump.impulse, up_axis(body),
                jump.float_len, 0.0f, dt);
    add_output(out, steer, jumped);
}

// Mode 4.
void rope_climb_enter_leave(motion_slot* slot, motion_runner*, phys_object* body, int, int entering)
{
    if (entering) {
        orient_set_up_fun(body->orient, body, rope_up_along_axis);
        body->orient->pitch.value = 0;
        slot->rope_state = ROPE_HOLDING;
        slot->just_attached = 1;
        actors_state.rope_top_flag = 0;
        slot->last_turn = 0;
        if (body->rope) {
            float along;
            const vec3 n = rope_radial(body, &along);
            // The offset is the body's yaw relative to the yaw that faces the rope. Yaw 1.0 with a
            // facing yaw of 0.8 gives 0.2.
            slot->yaw_offset = angle_diff(body->orient->yaw.value, yaw_facing(body, vneg(n)));
        }
        actors_state.playerfx_rope_timer = ROPE_CATCH_TIME;
        return;
    }
    // After a jump from the rope the body must leave with at least departure_speed along
    // departure_direction. With a speed of 4, a component of 1.5 is raised while one of 6 is kept.
    // Plain holding skips this, because the departure values are filled in by a jump.
    if (slot->rope_state != ROPE_HOLDING &&
        vdot(body->velocity, slot->departure_direction) < slot->departure_speed)
        vec3_replace_normal(body->velocity, body->velocity, slot->departure_direction, slot->departure_speed);
    rope_release(body->rope, body);
    orient_set_up_fun(body->orient, body, up_fun_gravity);
}

void rope_climb_update(motion_driver* owner, motion_slot* slot, motion_runner* runner, controller_output* out,
                       phys_object* body, motion_input* input, float dt)
{
    *out = controller_output{};
    if (!body->rope) {
        // The rope went away under the body: back on the ground mode.
        request(owner, MOTION_GROUND);
        return;
    }
    // The request to stay comes first, and the cases below that end the climb ask for the ground
    // mode after it. Moved to the end, it would override them.
    request(owner, MOTION_ROPE_VERTICAL);
    const rope_record* rope = body->rope;
    orient_frame* o = body->orient;
    const float yaw_before = o->yaw.value;
    float along;
    const vec3 n = rope_radial(body, &along);
    const float phi = yaw_facing(body, vneg(n));
    // Sampled before the jump button is handled, so a swing started in this update first produces
    // force in the next one.
    const bool swinging = slot->rope_state == ROPE_SWINGING;
    if (!swinging && o->yaw.rate == 0)
        o->yaw.value = slot->yaw_offset + phi;

    const float yaw = o->yaw.value;
    o->yaw.value = phi;
    vec3 steer;
    // Forward goes in the third place, where the walking modes pass 0, and so moves the body up
    // and down the rope. Turn becomes sideways motion round it.
    motion_steer(&steer, runner, body, 0, input->turn * -0.6f, input->forward);
    if (swinging) {
        o->yaw.value = yaw;
        o->yaw.input_a = 0;
    }
    slot->yaw_offset = angle_diff(o->yaw.value, phi);

    vec3 swing = vec3_zero;
    if (swinging) {
        // The swing pushes along the tangent, at right angles to both axis and radius, until the
        // radius is within about 18 degrees of swing_direction (cosine 0.95). Then the body is
        // sent to the ground mode, and the leave operation applies the departure speed.
        if (vdot(n, slot->swing_direction) <= 0.95f) {
            vec3 t = vcross(rope->axis, n);
            vec3_normalize(t);
            swing = vscale(t, slot->swing_sign * 5000.0f);
        } else {
            request(owner, MOTION_GROUND);
        }
    }

    if (input->jump1 && !runner->last_input.jump1) {
        vec3 facing;
        orient_get_axes(nullptr, &facing, nullptr, o, 0);
        // Pulling back while jumping lets go: the body is pushed straight away from the rope at a
        // speed of at least 1.
        if (input->forward < 0) {
            request(owner, MOTION_GROUND);
            slot->rope_state = ROPE_LETTING_GO;
            slot->departure_direction = n;
            // Jumping starts a swing unless forward is held within half a radius of the rope's far
            // end. With a length of 10 and a radius of 0.6 that limit lies at along = 9.7.
            slot->departure_speed = 1.0f;
        } else if (input->forward == 0 || body->radius * 0.5f + along <= rope->length) {
            slot->rope_state = ROPE_SWINGING;
            const float sign = angle_diff(phi, o->yaw.value) <= 0.02f ? 1.0f : -1.0f;
            vec3 d = vcross(facing, rope->axis);
            vec3_normalize(d);
            slot->swing_direction = vscale(d, sign);
            slot->swing_sign = sign;
            slot->departure_direction = facing;
            slot->departure_speed = 4.0f;
        } else {
            slot->rope_state = ROPE_CLIMBING_OVER;
            // An impulse of mass times 5 changes the velocity by 5 units along the axis for any
            // mass. The departure points through the rope, to the far side of it.
            out->impulse = vadd(out->impulse, vscale(rope->axis, body->mass * 5.0f));
            actors_state.rope_top_flag = 1;
            slot->departure_direction = vneg(n);
            slot->departure_speed = 2.0f;
        }
    }
    slot->last_turn = angle_diff(o->yaw.value, yaw_before);
    out->force = vadd(vadd(out->force, steer), swing);
    (void)dt;
}

// Mode 5.
void rope_hang_enter_leave(motion_slot*, motion_runner*, phys_object* body, int, int entering)
{
    if (entering) {
        orient_set_up_fun(body->orient, body, rope_up_toward_axis);
        body->orient->pitch.value = 0;
        actors_state.playerfx_rope_timer = ROPE_CATCH_TIME;
        return;
    }
    // The push of one unit away from the rope needs body->rope, so it has to come before
    // rope_release.
    if (body->rope) {
        float along;
        body->velocity = vadd(body->velocity, rope_radial(body, &along));
    }
    rope_release(body->rope, body);
    orient_set_up_fun(body->orient, body, up_fun_gravity);
}

void rope_hang_update(motion_driver* owner, motion_slot* slot, motion_runner* runner, controller_output* out,
                      phys_object* body, motion_input* input, float)
{
    *out = controller_output{};
    if (!body->rope) {
        request(owner, MOTION_GROUND);
        return;
    }
    request(owner, MOTION_ROPE_OTHER);
    orient_frame* o = body->orient;
    const float yaw_before = o->yaw.value;
    motion_steer(&out->force, runner, body, input->forward, input->strafe, 0);
    const float phi = yaw_facing(body, body->rope->axis);
    // The angle is brought into one turn and then around zero, because the differences below are
    // compared by size and must not contain whole turns.
    const float yaw = wrap_pi(fmod_positive(o->yaw.value, TWO_PI));
    // Larger than any wrapped difference, so the first candidate is taken. The candidates are the
    // rope's direction and its quarter turns, so the nearest is at most a quarter of pi away. With
    // phi 0.3 and yaw 1.7 the choice is 1.87, with a difference of 0.17.
    float best = 4 * PI;
    float best_candidate = phi;
    for (int k = 0; k < 4; ++k) {
        const float candidate = phi + HALF_PI * static_cast<float>(k);
        const float diff = wrap_pi(wrap_pi(fmod_positive(candidate, TWO_PI)) - yaw);
        if (std::fabs(diff) < std::fabs(best)) {
            best = diff;
            best_candidate = candidate;
        }
    }
    if (input->turn == 0) {
        // Without turn input the body rotates to the nearest quarter. Inside 0.05 it is set
        // exactly and the turning stops; otherwise a fixed turn rate would carry it back and forth
        // over the target.
        if (std::fabs(best) >= 0.05f) {
            o->yaw.input_a = best >= 0 ? HANG_TURN_RATE : -HANG_TURN_RATE;
        } else {
            o->yaw.input_a = 0;
            o->yaw.value = wrap_pi(fmod_positive(best_candidate, TWO_PI));
        }
    } else if (std::fabs(best) < HALF_PI) {
        o->pitch.input_a = 0;
        o->yaw.input_a = input->turn * HANG_TURN_RATE;
    }
    if (input->jump1 && !runner->last_input.jump1)
        request(owner, MOTION_GROUND);
    slot->last_turn = angle_diff(o->yaw.value, yaw_before);
}

// Mode 6.
void stunned_enter_leave(motion_slot* slot, motion_runner*, phys_object* body, int, int entering)
{
    if (!entering)
        return;
    enter_gravity(body);
    slot->stun_timer = 0;
}

void stunned_update(motion_driver* owner, motion_slot* slot, motion_runner* runner, controller_output* out,
                    phys_object* body, motion_input* input, float dt)
{
    *out = controller_output{};
    vec3 steer;
    motion_steer(&steer, runner, body, input->forward, input->strafe, 0);
    // Pi per second makes a full circle in two seconds. The angle is not reset on entry, so a new
    // stun goes on from the last direction.
    slot->wobble_angle = fmod_positive(slot->wobble_angle + PI * dt, TWO_PI);
    slot->stun_timer += dt;
    request(owner, slot->stun_timer <= STUN_TIME ? MOTION_STUNNED : MOTION_GROUND);
    vec3 wobble = vec3_zero;
    if (phys_on_ground(body)) {
        // The stagger dies off with the fourth power of time: 0.5 at the start, about 0.03 after
        // one second and 0.002 after three.
        const float h = 0.5f / std::pow(slot->stun_timer + 1.0f, 4.0f);
        motion_steer(&wobble, runner, body, std::cos(slot->wobble_angle) * h,
                     std::sin(slot->wobble_angle) * h, 0);
    }
    const jump_choice jump = choose_jump(slot, input);
    controller_output floated;
    // Jumping is not permitted while stunned, but a held button still passes its float values.
    motion_jump(&floated, runner, body, held(input), 0, jump.impulse, up_axis(body), jump.float_len,
                weight(body) * jump.float_fract, dt);
    body->orient->yaw.input_a = input->turn * slot->turn_rate;
    body->orient->pitch.input_a = 0;
    add_output(out, vadd(steer, wobble), floated);
    // A hard landing starts the stun again: falling at 18 and stopped within one step is a rise of
    // 18, above the limit of 15. The mode request above was already made with the old timer.
    if (body->velocity.y - body->old_velocity.y > 15.0f && body->old_velocity.y < 2.0f)
        slot->stun_timer = 0;
}

// Clears the whole slot before filling it, so it must not be used on a slot whose mode is active.
// Null jumps leave the cleared jump values, as the rope modes want.
void slot_init(motion_slot* slot, motion_enter_leave_fn enter_leave, motion_slot_update_fn update,
               const jump_params* jumps, float turn_rate)
{
    *slot = motion_slot{};
    slot->enter_leave = enter_leave;
    slot->update = update;
    if (jumps)
        slot->jumps = *jumps;
    slot->turn_rate = turn_rate;
    slot->swing_sign = 1.0f;
}

void request_slot_mode(motion_driver* self, int mode)
{
    // The cast holds only while the driver is the base at the very start of a motion_controller.
    // Nothing may be placed before base in that type.
    motion_request_mode(reinterpret_cast<motion_controller*>(self), mode);
}

}  // namespace

// Takes whichever direction of the axis agrees with gravity's up, so climbing up works from either
// end of the rope: axis (0, -1, 0) under up (0, 1, 0) gives (0, 1, 0). Without a rope out is left
// as it was.
void rope_up_along_axis(vec3* out, const phys_object* body, const orient_frame*)
{
    if (!body->rope)
        return;
    vec3 up;
    phys_gravity_up(&up, body);
    *out = vdot(body->rope->axis, up) < 0 ? vneg(body->rope->axis) : body->rope->axis;
}

// Points from the body to the nearest point of the axis line, the opposite of rope_radial, so a
// body below a level rope hangs with its head towards it. Without a rope out is left as it was.
void rope_up_toward_axis(vec3* out, const phys_object* body, const orient_frame*)
{
    if (!body->rope)
        return;
    const rope_record* rope = body->rope;
    const float along = vdot(vsub(body->position, rope->end_a), rope->axis);
    vec3 d = vsub(vadd(rope->end_a, vscale(rope->axis, along)), body->position);
    vec3_normalize(d);
    *out = d;
}

void motion_slot_ground_init(motion_slot* slot, const jump_params* jumps, float turn_rate)
{
    slot_init(slot, ground_enter_leave, ground_update, jumps, turn_rate);
}

void motion_slot_underwater_init(motion_slot* slot, const jump_params* jumps, float turn_rate)
{
    slot_init(slot, underwater_enter_leave, underwater_update, jumps, turn_rate);
}

void motion_create(motion_controller* motion, const jump_params* ground_jumps, float ground_turn_rate,
                   const jump_params* underwater_jumps, float underwater_turn_rate,
                   const jump_params* surface_jumps, float surface_turn_rate)
{
    motion->base = motion_driver{motion_set_mode, request_slot_mode};
    // No mode is entered here: ground is merely requested, and its enter operation has to come
    // from a later mode change.
    motion->current_mode = 0;
    motion->requested_mode = MOTION_GROUND;
    motion_slot_ground_init(&motion->ground, ground_jumps, ground_turn_rate);
    motion_slot_underwater_init(&motion->underwater, underwater_jumps, underwater_turn_rate);
    slot_init(&motion->rope_climb, rope_climb_enter_leave, rope_climb_update, nullptr, 0);
    slot_init(&motion->rope_hang, rope_hang_enter_leave, rope_hang_update, nullptr, HANG_TURN_RATE);
    slot_init(&motion->surface, surface_enter_leave, surface_update, surface_jumps, surface_turn_rate);
    // The stunned mode shares the jump values and turn rate of the ground mode.
    slot_init(&motion->stunned, stunned_enter_leave, stunned_update, ground_jumps, ground_turn_rate);
}
