// The motion runner, the six-mode controller's mode switching and the
// building blocks the modes share: steering, jumps and jump selection.
#include "actors/motion.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/oat.h"
#include "core/maths.h"
#include "world/bodies/orient.h"
#include "world/physics/physics.h"

namespace {

constexpr float STEER_FORCE = 3500.0f;
// At full demand the force falls to 0 at a speed of 3500 / (7000 / 9) = 4.5, which is therefore
// the top speed steering can reach.
constexpr float STEER_DAMPING = 7000.0f / 9.0f;

float clamp_unit(float v) { return std::clamp(v, -1.0f, 1.0f); }

}  // namespace

void motion_default_jumps(jump_params* jumps)
{
    *jumps = jump_params{{300.0f, 600.0f}, {0.4f, 0.4f}, {0.7f, 0.7f}};
}

void motion_read_jumps(jump_params* jumps, oat_scope* scope)
{
    // A separate set of defaults, so the caller's record need not be filled beforehand.
    jump_params d;
    motion_default_jumps(&d);
    jumps->impulse[0] = oat_get_real(scope, "JUMP1_IMPULSE", d.impulse[0]);
    jumps->impulse[1] = oat_get_real(scope, "JUMP2_IMPULSE", d.impulse[1]);
    jumps->float_len[0] = oat_get_real(scope, "JUMP1_FLOAT_LEN", d.float_len[0]);
    jumps->float_len[1] = oat_get_real(scope, "JUMP2_FLOAT_LEN", d.float_len[1]);
    jumps->float_fract[0] = oat_get_real(scope, "JUMP1_FLOAT_FRACT", d.float_fract[0]);
    jumps->float_fract[1] = oat_get_real(scope, "JUMP2_FLOAT_FRACT", d.float_fract[1]);
}

void motion_runner_init(motion_runner* runner, input_provider* provider, motion_driver* motion)
{
    runner->base = controller{nullptr, motion_run, nullptr};
    runner->float_timer = 0;
    runner->last_input = motion_input{};
    runner->motion = motion;
    runner->provider = provider;
}

void motion_clamp_input(motion_input* input)
{
    input->pitch = clamp_unit(input->pitch);
    input->turn = clamp_unit(input->turn);
    input->forward = clamp_unit(input->forward);
    input->strafe = clamp_unit(input->strafe);
}

// One step: ask the provider, clamp, run the motion controller. The cast requires base to be the
// first member of motion_runner.
void motion_run(controller* self, controller_output* out, phys_object* body, float dt)
{
    auto* runner = reinterpret_cast<motion_runner*>(self);
    motion_input input{};
    runner->provider->get_input(runner->provider, &input, runner, body, dt);
    motion_clamp_input(&input);
    runner->motion->update(runner->motion, runner, out, body, &input, dt);
    // Stored after the update, so that during it the modes still see the previous step's buttons
    // and can tell a new press from a held one.
    runner->last_input = input;
}

// Mode 0 also ends up at the stunned slot, which is why motion_set_mode tests for 0 before leaving
// a mode.
motion_slot* motion_slot_for_mode(motion_controller* motion, int mode)
{
    switch (mode) {
    case MOTION_GROUND: return &motion->ground;
    case MOTION_SUBMERGED: return &motion->underwater;
    case MOTION_WATER_SURFACE: return &motion->surface;
    case MOTION_ROPE_VERTICAL: return &motion->rope_climb;
    case MOTION_ROPE_OTHER: return &motion->rope_hang;
    default: return &motion->stunned;
    }
}

void motion_request_mode(motion_controller* motion, int mode)
{
    motion->requested_mode = static_cast<uint8_t>(mode);
}

void motion_set_mode(motion_driver* self, motion_runner* runner, controller_output* out, phys_object* body,
                     const motion_input* input, float dt)
{
    auto* motion = reinterpret_cast<motion_controller*>(self);
    const int requested = motion->requested_mode;
    const int current = motion->current_mode;
    if (requested != current) {
        // On the first update there is no mode to leave. Otherwise the old mode is left before the
        // new one is entered, and each is told the number of the other.
        if (current != 0) {
            motion_slot* leaving = motion_slot_for_mode(motion, current);
            leaving->enter_leave(leaving, runner, body, requested, 0);
        }
        motion_slot* entering = motion_slot_for_mode(motion, requested);
        entering->enter_leave(entering, runner, body, current, 1);
        motion->current_mode = static_cast<uint8_t>(requested);
    }
    // Ground is the fallback: any other mode lasts only while it is requested again before each
    // update. The reset comes before the slot's update so that a request made in there survives
    // until the next step, while one made in enter_leave is overwritten.
    motion->requested_mode = MOTION_GROUND;
    motion_slot* slot = motion_slot_for_mode(motion, motion->current_mode);
    // The slot may change its input. The copy keeps such changes out of what motion_run stores as
    // last_input.
    motion_input copy = *input;
    slot->update(self, slot, runner, out, body, &copy, dt);
}

void motion_single_slot_init(motion_single_slot* record, motion_slot* slot)
{
    record->base = motion_driver{motion_single_update, nullptr};
    record->slot = slot;
}

void motion_single_update(motion_driver* self, motion_runner* runner, controller_output* out,
                          phys_object* body, const motion_input* input, float dt)
{
    motion_slot* slot = reinterpret_cast<motion_single_slot*>(self)->slot;
    motion_input copy = *input;
    slot->update(self, slot, runner, out, body, &copy, dt);
}

// Pushes towards the desired direction and weakens as the speed along the axis grows. With a = 1
// and a speed of 2 the force is about 1944; at 5 it would be -389 and is clamped to 0, so excess
// speed is not braked. Without demand on the axis there is no force at all.
float motion_axis_force(const vec3& axis, const vec3& v, const vec3& d)
{
    const float a = vdot(axis, d);
    const float b = vdot(axis, v);
    const float f = STEER_FORCE * a - STEER_DAMPING * b;
    if (a > 0.01f)
        return std::clamp(f, 0.0f, STEER_FORCE);
    if (a < -0.01f)
        return std::clamp(f, -STEER_FORCE, 0.0f);
    return 0;
}

void motion_steer(vec3* force, motion_runner*, phys_object* body, float forward, float strafe, float vertical)
{
    *force = vec3_zero;
    if (!body->orient)
        return;
    vec3 up, facing, side;
    orient_get_axes(&up, &facing, &side, body->orient, 1);
    vec3 d = vadd(vsub(vscale(facing, forward), vscale(side, strafe)), vscale(up, vertical));
    const float length = vec3_normalize(d);
    if (length <= 0.0001f)
        return;
    // Scaling by the largest demand keeps diagonals from being faster: forward and strafe of 1
    // each give a length of 1, not 1.41, while forward 0.5 alone stays at 0.5.
    d = vscale(d, std::max({std::fabs(forward), std::fabs(strafe), std::fabs(vertical)}));
    vec3 v = body->velocity;
    // Speed is measured against whatever carries the body, so steering on a moving support behaves
    // as on firm ground.
    if (body->support_contact)
        v = vsub(v, body->support_contact->velocity);
    float p = motion_axis_force(facing, v, d);
    float q = motion_axis_force(side, v, d);
    const float r = motion_axis_force(up, v, d);
    const float flat = std::sqrt(p * p + q * q);
    // The two horizontal forces share one limit: 3500 on both axes would add up to about 4950 and
    // is cut to 2475 each. The vertical force is limited on its own.
    if (flat > STEER_FORCE) {
        p *= STEER_FORCE / flat;
        q *= STEER_FORCE / flat;
    }
    *force = vadd(vadd(vscale(facing, p), vscale(side, q)), vscale(up, r));
}

// Starts a jump with one impulse and then adds a steady force while the button is held, for at
// most float_len seconds.
int motion_jump(controller_output* out, motion_runner* runner, phys_object* body, int held, int allowed,
                float impulse, const vec3& direction, float float_len, float float_force, float dt)
{
    *out = controller_output{};
    runner->float_timer -= dt;
    bool floating = held != 0;
    if (runner->float_timer < 0) {
        runner->float_timer = 0;
        floating = false;
    }
    int started = 0;
    // The timer is clamped to exactly 0 above, which makes this comparison dependable. While a
    // float is running no second jump can start, but a button still held afterwards starts a new
    // one as soon as allowed permits.
    if (runner->float_timer == 0 && held && !body->rope && allowed) {
        runner->float_timer = float_len;
        out->impulse = vscale(direction, impulse);
        floating = true;
        started = 1;
    }
    // Also true on the starting step, which thus gets both impulse and force.
    if (floating)
        out->force = vscale(direction, float_force);
    return started;
}

// Needs a body with an orient. The pitch grows linearly with the vertical share of the speed:
// straight up gives 90 degrees, a share of 0.5 gives 45, and a body at rest gets 0.
void motion_pitch_from_velocity(phys_object* body)
{
    const float speed = vec3_length(body->velocity);
    body->orient->pitch.value = speed > 0.0001f ? body->velocity.y / speed * PI * 0.5f : 0.0f;
}
