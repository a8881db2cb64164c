// The land creature's steering: turning toward its target or the hero,
// the speed it wants, and the force that holds that speed along its
// facing. Also the small distance helpers the states share.
#include "actors/land_ai.h"

#include <algorithm>
#include <cmath>

#include "core/maths.h"
#include "world/bodies/orient.h"
#include "world/physics/gravity.h"
#include "world/physics/physics.h"

namespace {

// The heading of a flat direction, as the orient frame measures it.
float heading_to(const landai_controller* c, const vec3& d)
{
    const phys_object* p = c->phys;
    // Both branches give a turn relative to c->yaw, which is then added back. Callers copy c->yaw
    // into the orient frame first, or the two would measure from different headings. A direction
    // of +X without a frame gives a quarter turn, as yaw 0 is -Z.
    float turn = p->orient ? orient_yaw_to(p->orient, d) : std::atan2(d.x, -d.z) - c->yaw;
    return fmod_positive(c->yaw + turn, TWO_PI);
}

void turn_toward_target(landai_controller* c, float dt, float yaw_velocity, bool allowed)
{
    // The gap is measured even when turning is not allowed, because landai_move_to_target slows
    // down by it and turn_state starts from it. It is the gap before this step's turn.
    landai_angle_gap(c->yaw, c->target_yaw, &c->yaw_gap, &c->yaw_sign);
    if (allowed) {
        if (c->yaw_gap < 0.0001f)
            c->yaw = c->target_yaw;
        else
            c->yaw += c->yaw_sign * std::min(dt * yaw_velocity * DEGREE, c->yaw_gap);
    }
    landai_set_yaw(c, fmod_positive(c->yaw, TWO_PI));
}

}  // namespace

// Keeps the creature's yaw and its orient frame's yaw equal and levels the pitch; writing c->yaw
// alone would leave the frame behind.
void landai_set_yaw(landai_controller* c, float yaw)
{
    c->yaw = yaw;
    if (orient_frame* o = c->phys->orient) {
        o->yaw.value = yaw;
        o->pitch.value = 0;
    }
}

void landai_angle_gap(float from, float to, float* magnitude, float* sign)
{
    // Gives the shorter way round, from 0 to PI, and the sign to add to from. From 0.1 to 6.2 the
    // difference is -6.1, so the magnitude is about 0.18 and the sign -1, across zero. Both angles
    // must be less than a full turn apart, and equal angles give a sign of 0.
    float d = from - to;
    if (d == 0) {
        *magnitude = 0;
        *sign = 0;
    } else if (std::fabs(d) > PI) {
        *magnitude = TWO_PI - std::fabs(d);
        *sign = d >= 0 ? 1.0f : -1.0f;
    } else {
        *magnitude = std::fabs(d);
        *sign = d >= 0 ? -1.0f : 1.0f;
    }
}

float landai_dist2(const vec3& a, const vec3& b) { return vlength_sq(vsub(a, b)); }
float landai_dist(const vec3& a, const vec3& b) { return std::sqrt(landai_dist2(a, b)); }

float landai_flat_dist2(const vec3& a, const vec3& b)
{
    float dx = a.x - b.x;
    float dz = a.z - b.z;
    return dx * dx + dz * dz;
}

// Squared distance in the ground plane from p to the nearest point of the segment a to b, heights
// ignored. With a at (0, 0) and b at (4, 0), a point at (2, 1) gives 1 and one at (6, 0) is
// measured from b and gives 4. A segment of no length counts as its start.
float landai_segment_dist2(const vec3& a, const vec3& b, const vec3& p)
{
    float ex = b.x - a.x;
    float ez = b.z - a.z;
    float len2 = ex * ex + ez * ez;
    float t = len2 > 0 ? ((p.x - a.x) * ex + (p.z - a.z) * ez) / len2 : 0;
    if (t <= 0)
        return landai_flat_dist2(p, a);
    if (t >= 1)
        return landai_flat_dist2(p, b);
    vec3 foot{a.x + t * ex, 0, a.z + t * ez};
    return landai_flat_dist2(p, foot);
}

// The turn to the hero is signed, so tolerance tests must take its absolute value.
float landai_yaw_to_hero(const landai_controller* c)
{
    const phys_object* p = c->phys;
    if (p->orient)
        return orient_yaw_to(p->orient, c->dir_to_hero);
    return angle_diff(std::atan2(c->dir_to_hero.x, -c->dir_to_hero.z), c->yaw);
}

void landai_halt_impulse(controller_output* out, const phys_object* p)
{
    // Mass times velocity, reversed, cancels the whole motion, vertical part included: mass 10 at
    // speed 3 gives -30. It replaces an impulse already in out.
    out->impulse = vscale(p->velocity, -p->mass);
}

// Asks for a stop and leaves the slowing down to later gait updates, unless no gait was requested
// before, in which case the creature stands at once.
void landai_stop(landai_controller* c)
{
    const int8_t before = c->gait_request;
    c->gait_request = GAIT_STOP;
    if (before == GAIT_NOTHING) {
        landai_play_kind(c, ANIM_STAND);
        c->speed = 0;
    }
}

void landai_stop_now(landai_controller* c)
{
    c->gait_request = GAIT_STOP;
    landai_play_kind(c, ANIM_STAND);
    c->speed = 0;
}

// Its own position as the target gives no direction, so the heading is kept while the remaining
// speed is worked off. States call it each frame until the gait is ANIM_STAND.
void landai_halt(landai_controller* c, controller_output* out, float dt)
{
    c->target = c->phys->position;
    c->near_wall = 0;
    landai_move_to_target(c, out, dt, c->p.yaw_velocity, 0, 0, 1);
}

void landai_move_to_target(landai_controller* c, controller_output* out, float dt, float yaw_velocity,
                           int turn_when_moving, int running, int may_turn)
{
    // In the air there is nothing to push against, so out is left as the caller had it.
    if (!c->on_ground)
        return;
    phys_object* p = c->phys;
    const landai_params& pr = c->p;
    landai_gait_update(c, dt);
    vec3 d = vsub(c->target, p->position);
    d.y = 0;
    const float h = vec3_length(d);
    if (p->orient)
        p->orient->yaw.value = c->yaw;
    // A target straight above or below gives no direction: the heading
    // is kept.
    c->target_yaw = h > 0 ? heading_to(c, vscale(d, 1.0f / h)) : c->yaw;
    // Turning needs may_turn and one of three cases: moving with turn_when_moving set, running, or
    // having walked for at least turn_delay.
    const bool allowed = may_turn && ((turn_when_moving && c->gait_kind != ANIM_STAND) || running ||
                                      (landai_is_walking(c) && c->time_in_kind >= pr.turn_delay));
    turn_toward_target(c, dt, yaw_velocity, allowed);

    float f;
    if (c->yaw_gap > pr.slow_turn_threshold)
        f = c->forward_dist <= pr.forward_dist_threshold ? pr.very_near_speed
            : c->near_wall                               ? pr.near_speed
                                                         : 1.0f;
    else
        f = 1 - pr.turn_90_slowdown * std::min(c->yaw_gap, HALF_PI) * 2 / PI;
    const float near = c->own_radius + 1;
    // Eases off near the target: with near at 1.5, h at 0.75 and a slowdown of 0.4 the factor is
    // 0.8, and at the target itself 0.6.
    if (h <= near)
        f *= (h / near) * pr.near_target_slowdown + 1 - pr.near_target_slowdown;
    if (c->drop_ahead)
        f *= 0.75f;
    // Almost no speed counts as none, and the leftover velocity is cancelled instead of driven.
    if (c->speed > 0.02f) {
        const float vmax = running ? pr.run_max_velocity : pr.walk_max_velocity;
        landai_drive(c, out, p, c->speed * f / vmax, vmax, pr.max_force);
    } else {
        landai_halt_impulse(out, p);
    }
}

void landai_turn_to_hero(landai_controller* c, float dt, float yaw_velocity)
{
    vec3 d = c->dir_to_hero;
    d.y = 0;
    const float len = vec3_length(d);
    if (c->phys->orient)
        c->phys->orient->yaw.value = c->yaw;
    // A hero straight above or below gives no direction, so the heading is kept.
    c->target_yaw = len > 0 ? heading_to(c, vscale(d, 1.0f / len)) : c->yaw;
    turn_toward_target(c, dt, yaw_velocity, true);
}

void landai_drive(landai_controller*, controller_output* out, phys_object* p, float s, float vmax, float fmax)
{
    vec3 U{0, 1, 0};
    vec3 F{0, 0, -1};
    vec3 S{1, 0, 0};
    if (p->orient)
        orient_get_axes(&U, &F, &S, p->orient, 0);
    vec3 D = vscale(F, s);
    // A wish this small gives no force at all, so this path does not brake either.
    if (vec3_length(D) <= 0.0001f) {
        out->force = {0, 0, 0};
        return;
    }
    vec3 V = p->velocity;
    // Measured against the ground's own velocity, so a creature on a moving body holds its speed
    // relative to that body.
    if (p->ground_contact)
        V = vsub(V, p->ground_contact->velocity);
    const float k = fmax / (2 * vmax);
    const float L = fmax / 2;
    float forces[3];
    const vec3* axes[3] = {&F, &S, &U};
    for (int i = 0; i < 3; ++i) {
        const float a = vdot(D, *axes[i]);
        // The force falls as the speed nears the wish and is zero there. With fmax 40, vmax 5 and
        // a wish of 0.5 it is 10 at rest and 0 at 2.5. Beyond that it turns negative and the clamp
        // makes it 0, so excess forward speed is not braked.
        float f = -k * vdot(V, *axes[i]) + L * a;
        if (i == 2 && std::fabs(a) <= 0.0001f)
            f = 0;
        // Clamped toward the wish: with no sideways wish (a = 0) only a
        // negative side force passes, a drift toward +S is pushed back and
        // one toward -S is not. The creatures are tuned to it.
        f = a > 0 ? std::clamp(f, 0.0f, L) : std::clamp(f, -L, 0.0f);
        forces[i] = f;
    }
    const float flat = std::sqrt(forces[0] * forces[0] + forces[1] * forces[1]);
    // Both flat parts may reach L by themselves, so their sum is scaled back: 20 and -20 with L at
    // 20 become about 14.1 and -14.1, in the same direction.
    if (flat > L) {
        forces[0] *= L / flat;
        forces[1] *= L / flat;
    }
    out->force = vadd(vadd(vscale(F, forces[0]), vscale(S, forces[1])), vscale(U, forces[2]));
}
