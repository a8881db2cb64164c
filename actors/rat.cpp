// The rat: walking, sniffing, returning to its box, the hunt with its
// circle, charge and retreat, the leap, and pain and death.
#include "actors/rat.h"

#include <algorithm>
#include <cmath>

#include "actors/brains.h"
#include "actors/creature_turn.h"
#include "actors/fish.h"
#include "core/memory.h"
#include "core/oat.h"
#include "core/maths.h"
#include "world/actions/action.h"
#include "world/actions/object_id.h"
#include "world/bodies/orient.h"
#include "world/game_hooks.h"
#include "world/objects/object.h"
#include "world/level_state.h"
#include "world/physics/phys_object.h"
#include "world/physics/physics.h"
#include "world/world.h"

namespace {

// Runs the rat as a controller: rat_create reads its settings, then each rat_tick senses the
// player, the boxes and the ground, settles the state, takes hits and runs that state's function.
// Moving states set a target, a target speed and the turning flag, and move turns these into yaw
// and an impulse. A state asks for a change through requested_state, which the next tick takes up.
// Messages sent on entry drive the animation, and states wait for the modes it reports back. These
// keys are indexed by rat_message_list, so both must keep the same order.
const char* const message_keys[RAT_MSG_COUNT] = {
    "WALK_MESSAGES",     "TURN_LEFT_MESSAGES", "TURN_RIGHT_MESSAGES", "LEAP_MESSAGES",
    "GLIDE_MESSAGES",    "LAND_MESSAGES",      "ATTACK_MESSAGES",     "END_SNIFF_MESSAGES",
    "HIT_WALL_MESSAGES", "PAIN_MESSAGES",      "OUTSIDE_MESSAGES",    "DIE_MESSAGES",
};

void send(const rat* r, rat_message_list which) { anim_messages_send_all(&r->messages[which]); }

// The top rate is in degrees per second and the two ramps in degrees per second squared. move
// climbs by accel while turning is set and falls by decel otherwise.
void set_turns(rat* r, float max_rate, float accel, float decel)
{
    r->max_turn_rate = max_rate;
    r->turn_accel = accel;
    r->turn_decel = decel;
}

// The calm gait of walking, returning, sniffing, the leap and pain.
void calm_params(rat* r, float decel = 3.0f)
{
    r->accel = 5.0f;
    r->decel = decel;
    set_turns(r, 120.0f, 100.0f, 140.0f);
    // Drops the lift a leap may have left set when pain cut it short.
    r->lift = 0;
}

// t is a squared distance on the ground plane, so 1.1 means about 1.05 units. Height is ignored,
// which lets targets sit at the box floor whatever the rat's own height.
bool near_point(const rat* r, const vec3& p, float t)
{
    float dx = r->body->position.x - p.x;
    float dz = r->body->position.z - p.z;
    return dx * dx + dz * dz < t;
}

// Keeps the first random point that is not already within about 1.05 units. After eight tries the
// last point stands even if it is near, so a very small box cannot hold the loop forever.
void lurk_target(rat* r)
{
    for (int i = 0; i < 8; ++i) {
        float rx = brain_random();
        float rz = brain_random();
        r->target = {r->lurk_lo.x + rx * (r->lurk_hi.x - r->lurk_lo.x), r->lurk_lo.y,
                     r->lurk_lo.z + rz * (r->lurk_hi.z - r->lurk_lo.z)};
        if (!near_point(r, r->target, 1.1f))
            break;
    }
}

// Picks a point 2.2 to 2.5 units from the player, in the quarter between +z (angle 0) and -x
// (angle 90 degrees).
void target_around_player(rat* r, const vec3& player)
{
    float rd = brain_random();
    float distance = 2.2f + rd * 0.3f;
    float ra = brain_random();
    float angle = ra * 90.0f * DEGREE;
    r->target = {player.x - std::sin(angle) * distance, r->lurk_lo.y, player.z + std::cos(angle) * distance};
    // Clamping keeps the rat's circling inside the lurk box, so the point can end up closer to the
    // player than 2.2. std::clamp needs lurk_lo to be no greater than lurk_hi on each axis.
    r->target.x = std::clamp(r->target.x, r->lurk_lo.x, r->lurk_hi.x);
    r->target.z = std::clamp(r->target.z, r->lurk_lo.z, r->lurk_hi.z);
}

void face_target(rat* r, float spread_degrees)
{
    const orient_frame* o = r->body->orient;
    vec3 d = vsub(r->target, r->body->position);
    d.y = 0;
    // orient_yaw_to gives a turn relative to the present frame, so the present yaw is added to get
    // an absolute heading. The sum may leave the range 0 to TWO_PI; move wraps it.
    r->target_yaw = o->yaw.value + orient_yaw_to(o, d);
    if (spread_degrees != 0) {
        float rs = brain_random();
        // Spreads the heading evenly to both sides: with 5 degrees and a draw of 0.75 the offset
        // is -5 + 10 * 0.75 = 2.5 degrees.
        r->target_yaw += (-spread_degrees + 2.0f * spread_degrees * rs) * DEGREE;
    }
}

float yaw_error(const rat* r) { return std::fabs(shortest_turn(r->yaw, r->target_yaw)); }

// Speed relative to whatever the player stands on, so a player standing still on a moving lift
// counts as 0. In the air the plain velocity is used, fall speed included.
float player_ground_speed(const phys_object* player)
{
    vec3 v = player->velocity;
    if (player->ground_contact)
        v = vsub(v, player->ground_contact->velocity);
    return vec3_length(v);
}

// Shared last step of the moving states, which must set target_yaw, target_speed and turning
// before calling it.
void move(rat* r, controller_output* out, float dt)
{
    phys_object* body = r->body;
    orient_frame* o = body->orient;
    r->target_yaw = fmod_positive(r->target_yaw, TWO_PI);
    // Clearing turning does not stop the turn at once: from 120 degrees per second, with a decel
    // of 140, the rat goes on turning for up to about 0.86 seconds.
    if (r->turning)
        r->turn_rate = std::fmin(r->turn_rate + dt * r->turn_accel, r->max_turn_rate);
    else
        r->turn_rate = std::fmax(r->turn_rate - dt * r->turn_decel, 0.0f);
    float step = std::fmin(r->turn_rate * DEGREE * dt, std::fabs(r->yaw - r->target_yaw));
    r->yaw += shortest_turn(r->yaw, r->target_yaw) >= 0 ? step : -step;
    r->yaw = fmod_positive(r->yaw, TWO_PI);
    // A level body keeps the forward axis horizontal, so the whole speed goes into x and z. leap
    // has to write its pitch after this call for the same reason.
    o->pitch.value = 0;
    o->yaw.value = r->yaw;
    if (r->speed < r->target_speed)
        r->speed = std::fmin(r->speed + r->accel * dt, r->target_speed);
    else if (r->speed > r->target_speed)
        r->speed = std::fmax(r->speed - r->decel * dt, r->target_speed);
    vec3 up;
    vec3 forward;
    orient_get_axes(&up, &forward, nullptr, o, 0);
    // The impulse is the missing velocity times the mass, which brings the ground velocity to
    // forward * speed in one step and cancels sideways drift. impulse.y is left alone because leap
    // sets its jump there before calling move.
    out->impulse.x = (forward.x * r->speed - body->velocity.x) * body->mass;
    out->impulse.z = (forward.z * r->speed - body->velocity.z) * body->mass;
    // Lift carries part of the weight: with the factor 0.7 from first_tick, three tenths of
    // gravity is left to pull the rat down.
    if (r->lift) {
        vec3 g;
        phys_gravity_force(&g, body);
        float weight = vec3_length(g);
        if (weight > 0.0001f)
            out->force = vscale(up, r->lift_factor * weight);
    }
}

// Ties the frame rate to the ground speed: 1.5 units per second gives about 35 frames per second.
// Below roughly 0.21 the floor of 5 keeps the animation from freezing.
void animation_speed(const rat* r) { creature_set_fps(std::fmax(5.0f, r->speed * 0.6667f * 35.0f)); }

// Wanders between random points in the lurk box. walk_timer is a turning burst and pause_timer the
// straight stretch drawn when the burst ends, while step_timer limits how long one target is kept.
void walk(rat* r, controller_output* out, float dt, bool entered)
{
    if (entered) {
        send(r, RAT_MSG_WALK);
        float rw = brain_random();
        r->walk_timer = 0.3f + 0.3f * rw;
        r->pause_timer = 0;
        float rs = brain_random();
        r->step_timer = 1.0f + 0.5f * rs;
        calm_params(r);
    } else {
        count_down(&r->pause_timer, dt);
        if (count_down(&r->walk_timer, dt)) {
            float rp = brain_random();
            r->pause_timer = 0.2f + 0.4f * rp;
        }
        count_down(&r->step_timer, dt);
        // Counts seconds of walking since the last sniff. It is not reset on entry, so a hunt in
        // between does not lose the time already gathered.
        r->sniff_time += dt;
    }
    if (r->step_timer == 0 || near_point(r, r->target, 1.0f)) {
        lurk_target(r);
        face_target(r, 5.0f);
        float rs = brain_random();
        r->step_timer = 1.0f + 0.5f * rs;
        // A pause still running is left to finish, and the rat then holds its line until a later
        // target starts a new burst.
        if (r->pause_timer == 0) {
            float rw = brain_random();
            r->walk_timer = 0.3f + 0.3f * rw;
        }
        float chance = brain_random();
        float threshold = brain_random();
        // Tested only when a new target is picked: one chance in five, and only after 4 to 6
        // seconds of walking, with that limit drawn afresh each time.
        if (chance < 0.2f && r->sniff_time >= 4.0f + 2.0f * threshold) {
            r->sniff_time = 0;
            r->requested_state = RAT_SNIFF;
        }
    }
    r->turning = r->walk_timer > 0;
    // Between turning bursts the rat walks straight on at the pace it had.
    if (r->turning)
        r->target_speed = yaw_error(r) > 30.0f * DEGREE ? 1.5f : 2.0f;
    move(r, out, dt);
    animation_speed(r);
}

// Picks one point in the box on entry and re-aims at it every tick without spread. The state ends
// when sense clears outside_lurk_box and next_state sends the rat back to resume_state.
void return_to_box(rat* r, controller_output* out, float dt, bool entered)
{
    if (entered) {
        send(r, RAT_MSG_OUTSIDE);
        lurk_target(r);
        r->turning = 1;
        calm_params(r);
    }
    face_target(r, 0);
    r->target_speed = yaw_error(r) > 30.0f * DEGREE ? 1.0f : 1.5f;
    move(r, out, dt);
    animation_speed(r);
}

void sniff(rat* r, controller_output* out, float dt, bool entered)
{
    if (entered) {
        // Clears a mode left by an earlier animation, which the switch below would otherwise take
        // for a step of this sniff. Each case clears its mode too, so that it acts once.
        creature_set_mode(0);
        // The sign of the shortest turn picks the animation: positive is right, and zero counts as
        // left.
        send(r, shortest_turn(r->yaw, fmod_positive(r->target_yaw, TWO_PI)) > 0 ? RAT_MSG_TURN_RIGHT
                                                                                : RAT_MSG_TURN_LEFT);
        calm_params(r);
        r->end_sniff_pending = 0;
        // The body holds off turning until the animation reports RAT_MODE_SNIFF_TURN, so the two
        // stay in step.
        r->turning = 0;
    }
    switch (creature_mode()) {
    case RAT_MODE_SNIFF_STOP:
        creature_set_mode(0);
        r->end_sniff_pending = 1;
        r->target_speed = 0;
        break;
    case RAT_MODE_SNIFF_TURN:
        creature_set_mode(0);
        r->turning = 1;
        break;
    case RAT_MODE_SNIFF_END:
        creature_set_mode(0);
        r->turning = 1;
        // Goes straight to the hunt if the player is already in the box, without a tick of walking
        // between.
        r->requested_state = r->player_in_attack_box ? RAT_HUNT : RAT_WALK;
        break;
    default: break;
    }
    move(r, out, dt);
    // Once the rat has been told to stop, a player in the attack box cuts the sniff short.
    // Clearing the flag first means the message goes out once per sniff.
    if (r->end_sniff_pending && r->player_in_attack_box) {
        r->end_sniff_pending = 0;
        send(r, RAT_MSG_END_SNIFF);
    }
}

// Lasts 2 to 3 seconds. It leaves the target alone, so callers pair it with lurk_target to give
// the rat somewhere to run.
void start_retreat(rat* r)
{
    r->hunt_mode = RAT_RETREAT;
    float rt = brain_random();
    r->retreat_timer = 2.0f + rt;
}

// Switches between circling the player, charging and retreating. step_timer has two uses: while
// circling it is the time until a new point is picked, and while charging it is the delay before a
// bite is allowed.
void hunt(rat* r, controller_output* out, float dt, bool entered)
{
    if (entered) {
        send(r, RAT_MSG_ATTACK);
        r->step_timer = 0;
        r->turning = 1;
        // previous_state still holds the state just left, because rat_tick sets it before
        // switching. A leap cut short by pain arrives here from RAT_PAIN and so starts with
        // circling instead.
        if (r->previous_state == RAT_LEAP) {
            start_retreat(r);
            lurk_target(r);
        } else {
            r->hunt_mode = RAT_CIRCLE;
        }
        r->stalk_time = 0;
        r->leap_cooldown = 0;
        float rl = brain_random();
        r->stalk_limit = 2.0f + rl;
        float rn = brain_random();
        // Gives 2 or 3: a draw of 0.3 makes floor(2.6) = 2, a draw of 0.7 makes floor(3.4) = 3.
        r->leaps_left = static_cast<int32_t>(std::floor(2.0f + 2.0f * rn));
        r->accel = 8.0f;
        r->decel = 7.0f;
        set_turns(r, 260.0f, 160.0f, 190.0f);
        r->lift = 0;
    } else {
        count_down(&r->step_timer, dt);
        count_down(&r->leap_cooldown, dt);
        count_down(&r->retreat_timer, dt);
    }
    const phys_object* player = world_player_phys();
    // With no player to steer by, the rat only brakes. The attack box flag is also clear then, so
    // next_state ends the hunt on the next tick.
    if (!player) {
        r->target_speed = 0;
        move(r, out, dt);
        return;
    }
    float d = vec3_length(vsub(player->position, r->body->position));
    if (r->hunt_mode == RAT_CHARGE) {
        r->stalk_time += dt;
        if (r->stalk_time > r->stalk_limit) {
            float chance = brain_random();
            // Scaling by dt makes this a chance per second whatever the tick length: beyond 5
            // units about 0.25 per second, which at 60 ticks is about 0.004 a tick.
            if (chance < (d > 5.0f ? 0.25f : 0.15f) * dt) {
                start_retreat(r);
                float rl = brain_random();
                r->stalk_limit = 3.0f + rl;
                lurk_target(r);
            }
        }
    }
    if (r->hunt_mode == RAT_RETREAT && r->retreat_timer == 0)
        r->hunt_mode = RAT_CHARGE;
    switch (r->hunt_mode) {
    case RAT_CIRCLE:
        if (r->step_timer == 0) {
            target_around_player(r, player->position);
            float rd = brain_random();
            r->step_timer = 0.7f + 0.8f * rd;
        } else if (near_point(r, r->target, 1.0f)) {
            r->stalk_time = 0;
            // Holds back the bite for a second after a charge that starts from a circling point;
            // one that starts beside the player, below, waits only 0.2 seconds.
            r->step_timer = 1.0f;
            r->hunt_mode = RAT_CHARGE;
        }
        if (r->leap_cooldown == 0 && near_point(r, player->position, 1.09f)) {
            r->stalk_time = 0;
            r->step_timer = 0.2f;
            r->hunt_mode = RAT_CHARGE;
            // Counts close passes that turn into a charge, not leaps made. When they run out, two
            // seconds go by in which closeness alone no longer starts a charge.
            if (--r->leaps_left == 0) {
                float rn = brain_random();
                r->leaps_left = static_cast<int32_t>(std::floor(2.0f + 2.0f * rn));
                r->leap_cooldown = 2.0f;
            }
        }
        face_target(r, 0);
        r->target_speed = yaw_error(r) > 30.0f * DEGREE ? 3.5f : 4.0f;
        break;
    case RAT_CHARGE: {
        float rx = brain_random();
        float rz = brain_random();
        r->target = player->position;
        // Shifts the aim by up to 0.7 on each axis every tick, so the charge wavers. The yaw error
        // below is measured to this shifted point, but d to the player's real position.
        r->target.x += -0.7f + 1.4f * rx;
        r->target.z += -0.7f + 1.4f * rz;
        face_target(r, 0);
        float error = yaw_error(r);
        // A leap needs the rat on the ground, lined up within 10 degrees and 2 to 2.7 units away.
        // Closer than 1.2 it bites instead, with a looser 20 degrees.
        if (error <= 10.0f * DEGREE && d >= 2.0f && d <= 2.7f && r->on_ground) {
            r->requested_state = RAT_LEAP;
        } else if (error <= 20.0f * DEGREE && d <= 1.2f && r->step_timer == 0) {
            r->hunt_mode = RAT_CIRCLE;
            // A zero timer makes the circling case pick a fresh point on the next tick.
            r->step_timer = 0;
            level_state.live.health -= RAT_CHARGE_BITE;
        }
        // Adding the player's own speed lets the rat gain on a fleeing player: one running at 3 is
        // chased at up to 8.
        r->target_speed = player_ground_speed(player) + (error > 30.0f * DEGREE ? 4.5f : 5.0f);
        break;
    }
    case RAT_RETREAT:
        if (near_point(r, r->target, 1.0f)) {
            r->stalk_time = 0;
            r->hunt_mode = RAT_CHARGE;
        }
        face_target(r, 0);
        r->target_speed = yaw_error(r) > 30.0f * DEGREE ? 2.5f : 3.0f;
        break;
    default: break;
    }
    move(r, out, dt);
    animation_speed(r);
}

// Runs in phases: wait for the take-off key frame, fly, then wait for the landed key frame before
// hunting again.
void leap(rat* r, controller_output* out, float dt, bool entered)
{
    if (entered) {
        send(r, RAT_MSG_LEAP);
        creature_set_mode(0);
        r->leap_phase = 0;
        r->bitten = 0;
        calm_params(r, 7.0f);
        r->target_speed = 0;
    }
    int mode = creature_mode();
    if (r->leap_phase == 0) {
        if (mode == RAT_MODE_TAKE_OFF) {
            send(r, RAT_MSG_GLIDE);
            r->air_time = 0;
            r->leap_pitch = 20.0f;
            r->leap_phase = 1;
        }
    } else if (r->leap_phase == 1) {
        // air_time is zero only on the first airborne tick, so the jump is given once. The speed
        // is set directly here, skipping the usual acceleration.
        if (r->air_time == 0) {
            r->speed = 5.5f;
            r->target_speed = 6.5f;
            out->impulse.y = 2.1f * r->body->mass;
            r->lift = 1;
        } else if (r->air_time > 0.1f && r->on_ground) {
            // Ground contact counts only after 0.1 seconds, since the rat may still be touching
            // the ground it jumps from.
            send(r, RAT_MSG_LAND);
            r->lift = 0;
            r->leap_phase = 2;
            r->speed = r->target_speed = 0;
        } else if (r->air_time >= 0.17f) {
            const phys_object* player = world_player_phys();
            if (player && !r->bitten && vlength_sq(vsub(player->position, r->body->position)) < 1.2f * 1.2f) {
                // The flag allows one bite per leap, though the rat may stay within 1.2 units of
                // the player for several ticks.
                r->bitten = 1;
                level_state.live.health -= RAT_LEAP_BITE;
                world_game.player_request_mode(6);
            }
            r->target_speed = 0;
            r->lift = 0;
        }
        // The nose starts 20 degrees up, is level at 0.17 seconds and reaches -13 at 0.6, where it
        // stays. Halfway down, at 0.385, it is -13 * 0.215 / 0.43 = -6.5.
        if (r->air_time <= 0.17f)
            r->leap_pitch = 20.0f * (1.0f - r->air_time / 0.17f);
        else if (r->air_time <= 0.6f)
            r->leap_pitch = -13.0f * (r->air_time - 0.17f) / 0.43f;
        else
            r->leap_pitch = -13.0f;
        r->air_time += dt;
    } else if (mode == RAT_MODE_LANDED) {
        r->requested_state = RAT_HUNT;
    }
    move(r, out, dt);
    if (r->leap_phase == 1)
        r->body->orient->pitch.value = r->leap_pitch * DEGREE;
}

// Does not call move, so the output stays cleared and the rat neither steers nor drives itself
// while hurt.
void pain(rat* r, bool entered)
{
    if (entered) {
        send(r, RAT_MSG_PAIN);
        creature_set_mode(0);
        calm_params(r);
        r->turning = 0;
    }
    switch (creature_mode()) {
    case RAT_MODE_PAIN_END:
        // The pain animation plays out even on the last hit; only then is the death animation
        // started, whose own modes lead on to the fade and the end.
        if (r->dead) {
            send(r, RAT_MSG_DIE);
            creature_set_mode(0);
        } else if (r->pain_from == RAT_SNIFF) {
            // An interrupted sniff or leap is not taken up again midway: they go on to walking and
            // hunting. Other states are entered afresh.
            r->requested_state = RAT_WALK;
        } else if (r->pain_from == RAT_LEAP || r->pain_from == RAT_HIT_WALL) {
            r->requested_state = RAT_HUNT;
        } else {
            r->requested_state = r->pain_from;
        }
        break;
    case RAT_MODE_FADE:
        creature_set_mode(0);
        if (r->die_fade && world.current_object)
            object_action_apply(r->die_fade, world.current_object);
        break;
    case RAT_MODE_GONE:
        creature_set_mode(0);
        if (world.current_object)
            world.current_object->lifetime = 0.05f;
        break;
    default: break;
    }
}

// Runs inside the first tick because the body is not known at creation. The bounds and r->body
// must be set before lurk_target, which reads both.
void first_tick(rat* r, phys_object* body)
{
    Grab_Bounds_from_Zone(r->lurk_zone, &r->lurk_lo, &r->lurk_hi);
    Grab_Bounds_from_Zone(r->attack_zone, &r->attack_lo, &r->attack_hi);
    r->body = body;
    lurk_target(r);
    r->state = RAT_WALK;
    // Asking for the sniff from RAT_WALK makes next_state see a change in this same tick, so sniff
    // runs its entry code.
    r->requested_state = RAT_SNIFF;
    r->state_time = 0;
    r->turning = 1;
    r->turn_rate = 0;
    set_turns(r, 120.0f, 100.0f, 140.0f);
    r->speed_control = 1;
    r->speed = r->target_speed = 0;
    r->accel = 5.0f;
    r->decel = 3.0f;
    r->lift = 0;
    r->lift_factor = 0.7f;
    r->walk_timer = r->pause_timer = r->step_timer = 0;
    r->sniff_time = 0;
    r->bullet_hit = r->message_hit = 0;
    r->yaw = r->target_yaw = 0;
    r->resume_state = RAT_WALK;
}

void sense(rat* r)
{
    const phys_object* player = world_player_phys();
    r->player_in_attack_box = 0;
    if (player) {
        const vec3& p = player->position;
        // The attack box has 0.75 units of slack in height, while the lurk box below is tested on
        // x and z only.
        r->player_in_attack_box = p.x >= r->attack_lo.x && p.x <= r->attack_hi.x && p.z >= r->attack_lo.z &&
                                  p.z <= r->attack_hi.z && p.y >= r->attack_lo.y - 0.75f &&
                                  p.y <= r->attack_hi.y + 0.75f;
    }
    const vec3& q = r->body->position;
    r->outside_lurk_box =
        q.x < r->lurk_lo.x || q.x > r->lurk_hi.x || q.z < r->lurk_lo.z || q.z > r->lurk_hi.z;
    r->on_ground = 0;
    // A surface within 60 degrees of level counts as ground. The absolute value accepts normals
    // pointing either way.
    for (int i = 0; i < r->body->contacts.count; ++i)
        if (std::fabs(r->body->contacts.contacts[i].face_normal.y) > 0.5f)
            r->on_ground = 1;
}

// -1 for "return to the resumed state"; the state itself for no change.
int next_state(const rat* r)
{
    // A request beats the box tests. Sniff, leap and pain have no test of their own below, so they
    // end only by request or by a hit.
    if (r->requested_state >= 0)
        return r->requested_state;
    switch (r->state) {
    case RAT_WALK:
        if (r->player_in_attack_box)
            return RAT_HUNT;
        if (r->outside_lurk_box)
            return RAT_RETURN;
        break;
    case RAT_RETURN:
        if (!r->outside_lurk_box)
            return -1;
        break;
    case RAT_HUNT:
        if (!r->player_in_attack_box)
            return RAT_WALK;
        break;
    default: break;
    }
    return r->state;
}

// Takes one point of health per hit and refuses while in pain, so a bullet and a message in the
// same tick cost one point together. A health of 2.5 lasts until the third hit.
bool take_pain(rat* r, int32_t hit)
{
    if (!hit || r->state == RAT_PAIN)
        return false;
    r->health -= 1.0f;
    if (r->health <= 0) {
        r->dead = 1;
        if (world.current_object)
            object_note_death(world.current_object);
    }
    r->pain_from = r->state;
    r->state = RAT_PAIN;
    return true;
}

}  // namespace

// The zeroed record leaves die_fade null when there is no message list. The body and the box
// bounds are filled in later by first_tick.
controller* rat_create(oat_scope* scope)
{
    auto* r = static_cast<rat*>(mem_calloc(1, sizeof(rat)));
    r->base.destroy = rat_destroy;
    r->base.tick = rat_tick;
    r->base.message = rat_message;
    object_id_from_value(r->lurk_zone, oat_need_value(scope, "LURK_BOUNDS"));
    object_id_from_value(r->attack_zone, oat_need_value(scope, "ATTACK_BOUNDS"));
    object_id_from_value(r->bullet_id, oat_need_value(scope, "BULLET_ID"));
    oat_scope* list = nullptr;
    if (oat_field_kind(scope, "RAT_MESSAGE_LIST") != OAT_NONE)
        list = oat_need_record(scope, "RAT_MESSAGE_LIST");
    for (int i = 0; i < RAT_MSG_COUNT; ++i)
        anim_messages_read(&r->messages[i], list, message_keys[i]);
    if (list)
        r->die_fade = object_action_create(oat_need_record(scope, "DIE_FADE"));
    r->health = oat_get_real(scope, "INITIAL_HEALTH", 3.0f);
    r->first_tick = 1;
    r->requested_state = -1;
    return &r->base;
}

// Any message counts as a hit, whatever it holds. It is only noted here and takes effect in the
// next rat_tick. The cast relies on base being the first member of rat.
void rat_message(controller* self, const object_message*)
{
    auto* r = reinterpret_cast<rat*>(self);
    if (!r->first_tick && r->state != RAT_PAIN)
        r->message_hit = 1;
}

// Frees what rat_create read into the record, but not the record itself.
void rat_destroy(controller* self)
{
    auto* r = reinterpret_cast<rat*>(self);
    for (anim_messages& list : r->messages)
        anim_messages_free(&list);
    if (r->die_fade) {
        object_action_free(r->die_fade);
        r->die_fade = nullptr;
    }
}

void rat_tick(controller* self, controller_output* out, phys_object* body, float dt)
{
    auto* r = reinterpret_cast<rat*>(self);
    *out = controller_output{};
    // Leaves with a cleared output and first_tick still set, so the setup waits until the body has
    // an orientation.
    if (!body->orient)
        return;
    if (r->first_tick)
        first_tick(r, body);
    sense(r);
    r->state_time += dt;
    int next = next_state(r);
    r->previous_state = r->state;
    bool entered = false;
    if (next == -1) {
        r->state = r->resume_state;
        r->state_time = 0;
        entered = true;
    } else if (next != r->state) {
        r->state = next;
        // RAT_RETURN and RAT_PAIN are left out, so that coming back into the box resumes what the
        // rat did before.
        if (next == RAT_WALK || next == RAT_SNIFF || next == RAT_HUNT || next == RAT_LEAP)
            r->resume_state = next;
        r->state_time = 0;
        entered = true;
    }
    r->requested_state = -1;
    for (int i = 0; i < body->touched_count; ++i) {
        object_base* o = body->touched[i];
        if (o && object_id_equal(o->id, r->bullet_id)) {
            // Cuts the bullet's life short so that it does not go on to hit again. The loop stops
            // at the first one, so one bullet is used per tick.
            o->lifetime = 0.05f;
            r->bullet_hit = 1;
            break;
        }
    }
    // Pain comes after the state choice and overrides it, and pain_from then holds the state just
    // chosen. entered must be set again, or pain would miss its entry code.
    if (take_pain(r, r->bullet_hit))
        entered = true;
    if (take_pain(r, r->message_hit))
        entered = true;

    switch (r->state) {
    case RAT_WALK: walk(r, out, dt, entered); break;
    case RAT_RETURN: return_to_box(r, out, dt, entered); break;
    case RAT_SNIFF: sniff(r, out, dt, entered); break;
    case RAT_HUNT: hunt(r, out, dt, entered); break;
    case RAT_LEAP: leap(r, out, dt, entered); break;
    case RAT_PAIN: pain(r, entered); break;
    default: break;
    }
    // Hits are dropped at the end of the tick, including those that arrived during pain, so none
    // is saved up for later.
    r->bullet_hit = r->message_hit = 0;
    r->first_tick = 0;
}
