// The scripted movers: lifts, catapults, riders, skulls, bubbles, the
// spinning demo hopper, the hanging bat, projectiles and homing fire balls.
#include "actors/simple_controllers.h"

#include <climits>
#include <cmath>
#include <memory>

#include "core/memory.h"
#include "core/oat.h"
#include "core/maths.h"
#include "world/sound/sound_types.h"
#include "world/actions/object_id.h"
#include "world/bodies/orient.h"
#include "world/game_hooks.h"
#include "world/physics/phys_object.h"
#include "world/sound/sound_def.h"
#include "world/sound/sound_table.h"
#include "world/world.h"

namespace {

// A record freed when a refusal unwinds its reading; released to its
// actor at the end.
struct record_freer {
    void operator()(void* record) const { mem_free(record); }
};
// Owns a half-read record, so leaving a create function early frees it.
template <typename Record> using record_ptr = std::unique_ptr<Record, record_freer>;

// The memory is zeroed and no constructor runs, so Record must be a plain struct. Fields that a
// create function leaves out start at 0. Record also needs base as its first member, because the
// tick functions cast the controller pointer back to it.
template <typename Record>
record_ptr<Record> record_new(void (*tick)(controller*, controller_output*, phys_object*, float))
{
    record_ptr<Record> r(static_cast<Record*>(mem_calloc(1, sizeof(Record))));
    r->base.tick = tick;
    return r;
}

// Rises from 4 to 22, then jumps back to 3. The next tick finds it below 4, sets it to 4 at rest
// and gives a strong push, after which the weaker force keeps it rising. If it is moving down in
// between it gets no force, and sinks until the restart below 4 catches it.
void platform_tick(controller*, controller_output* out, phys_object* body, float)
{
    float& y = body->position.y;
    if (y > 22.0f) {
        y = 3.0f;
    } else if (y < 4.0f) {
        body->velocity.y = 0;
        y = 4.0f;
        out->force.y = 500.0f;
    } else if (body->velocity.y >= 0) {
        out->force.y = 200.0f;
    }
}

// Pushes along +x and +y until the body passes 6, then sets it moving slowly back and down. While
// it falls between 6 and 1 nothing is applied; at 1 or below, or once it stops falling, the push
// starts again.
void catapult_tick(controller*, controller_output* out, phys_object* body, float)
{
    if (body->position.y > 6.0f) {
        body->velocity.x = -0.5f;
        body->velocity.y = -0.5f;
    } else if (!(body->velocity.y < 0 && body->position.y > 1.0f)) {
        out->force = {600.0f, 600.0f, 0};
    }
}

// offset is not a plain position: x runs along the player's facing, y along the player's up, and z
// is a yaw in radians added to the player's.
void player_relative_tick(controller* self, controller_output*, phys_object* body, float)
{
    auto* c = reinterpret_cast<offset_controller*>(self);
    const phys_object* player = world_player_phys();
    if (!player || !player->orient || !body->orient)
        return;
    vec3 up;
    vec3 facing;
    orient_get_axes(&up, &facing, nullptr, player->orient, 0);
    orient_copy(body->orient, player->orient);
    // Works on the yaw just copied from the player, so the copy has to come first. The added turn
    // does not affect the position, which uses the player's own axes.
    body->orient->yaw.value = std::fmod(c->offset.z + body->orient->yaw.value, TWO_PI);
    body->position = vadd(player->position, vadd(vscale(up, c->offset.y), vscale(facing, c->offset.x)));
}

void skull_tick(controller*, controller_output* out, phys_object* body, float)
{
    for (int i = 0; i < body->contacts.count; ++i) {
        const contact& c = body->contacts.contacts[i];
        if (!c.active)
            continue;
        // Takes out the velocity along each active contact's normal and pushes away from the
        // surface. Between two opposite walls the forces cancel, but the velocity along the
        // normals is still removed.
        vec3_remove_normal(body->velocity, body->velocity, c.normal);
        out->force = vadd(out->force, vscale(c.normal, 1000.0f));
    }
}

// A uniform value in [-1, 1].
float signed_random() { return 2.0f * brain_random() - 1.0f; }

void bubble_tick(controller* self, controller_output* out, phys_object* body, float)
{
    auto* c = reinterpret_cast<bubble_controller*>(self);
    float r = brain_random();
    // About one tick in ten gives a random jolt. Scaling by mass makes warble the largest velocity
    // change per axis, the same for light and heavy bubbles.
    if (r < 0.1f) {
        float s1 = signed_random();
        float s2 = signed_random();
        float s3 = signed_random();
        out->impulse = vadd(out->impulse, {c->warble.x * body->mass * s1, c->warble.y * body->mass * s2,
                                           c->warble.z * body->mass * s3});
    }
    // Pushes only while the speed along float_direction is below float_speed; sideways motion is
    // not limited. A float_speed of 0 turns the push off.
    if (c->float_speed != 0 && vdot(body->velocity, c->float_direction) < c->float_speed)
        out->force = vadd(out->force, vscale(c->float_direction, body->mass * 5.0f));
}

void demo2_tick(controller* self, controller_output* out, phys_object* body, float dt)
{
    auto* c = reinterpret_cast<demo2_controller*>(self);
    *out = controller_output{};
    if (body->orient)
        body->orient->yaw.input_a = -10.0f;
    c->timer += dt;
    if (c->timer > 6.0f) {
        c->timer = std::fmod(c->timer, dt);
        // These axes stand in for a body without an orientation, which then hops up and toward -z.
        vec3 up{0, 1, 0};
        vec3 facing{0, 0, -1};
        if (body->orient)
            orient_get_axes(&up, &facing, nullptr, body->orient, 0);
        vec3 hop = vadd(up, facing);
        vec3_normalize(hop);
        // hop has unit length, so the body gains a speed of 5, split into about 3.5 up and 3.5
        // forward.
        out->impulse = vscale(hop, body->mass * 5.0f);
    }
}

// Pulls toward the unit direction n (after a second's drop from the
// perch) and turns the bat at once to its heading.
void bat_flight_step(bat_controller* c, controller_output* out, phys_object* body, const vec3& n)
{
    // Gravity is switched on for the drop and off for the flight, where the pull toward n is the
    // only force set here.
    if (c->flight_timer < 1.0f) {
        body->flags |= GRAVITY_AFFECTED;
    } else {
        body->flags &= ~GRAVITY_AFFECTED;
        // Each axis gets its own factor from 0.7 to 1.3 every tick, which makes the flight
        // unsteady around the straight line.
        float fx = 0.6f * brain_random() + 0.7f;
        float fy = 0.6f * brain_random() + 0.7f;
        float fz = 0.6f * brain_random() + 0.7f;
        vec3 f = vscale(n, body->mass * 10.0f);
        out->force = {f.x * fx, f.y * fy, f.z * fz};
    }
    if (!body->orient)
        return;
    vec3 s = n;
    float speed2 = vlength_sq(body->velocity);
    // Adding the unit velocity to n points the bat halfway between where it is going and where it
    // wants to go. At almost no speed n is used alone, which avoids dividing by nearly zero.
    if (speed2 >= 0.0001f)
        s = vadd(n, vscale(body->velocity, 1.0f / std::sqrt(speed2)));
    body->orient->pitch.value += orient_pitch_to(body->orient, s);
    body->orient->yaw.value += orient_yaw_to(body->orient, s);
}

void bat_fly_toward(bat_controller* c, controller_output* out, phys_object* body, const vec3& point)
{
    vec3 n = vsub(point, body->position);
    vec3_normalize(n);
    bat_flight_step(c, out, body, n);
}

void bat_tick(controller* self, controller_output* out, phys_object* body, float dt)
{
    auto* c = reinterpret_cast<bat_controller*>(self);
    *out = controller_output{};
    switch (c->state) {
    case BAT_WAITING:
        c->wait_timer -= dt;
        if (c->wait_timer < 0) {
            int n = c->attacks_countdown;
            c->attacks_countdown = n - 1;
            // With attack_pass 3 the countdown runs 3, 2, 1: two departures fly to a perch and the
            // third attacks. It starts at zero, so the first departure is an attack.
            if (n <= 1) {
                c->state = BAT_ATTACKING;
                c->attacks_countdown = c->attack_pass;
            } else {
                c->state = BAT_FLYING;
            }
            c->flight_timer = 0;
            // The perch moves on for attacks too, so the bat flies to the next one when the attack
            // is over.
            c->waypoint = (c->waypoint + 1) % c->waypoint_count;
        } else {
            // Resetting the velocity every tick holds the bat on its perch, even with gravity
            // still switched on from a drop. The pitch of -HALF_PI points it straight along the
            // vertical.
            body->velocity = {0, 0, 0};
            if (body->orient) {
                body->orient->yaw.value = 0;
                body->orient->pitch.value = -HALF_PI;
            }
        }
        break;
    case BAT_FLYING: {
        c->flight_timer += dt;
        const vec3& p = c->waypoints[c->waypoint];
        if (vec3_length(vsub(p, body->position)) < 1.0f) {
            c->state = BAT_WAITING;
            c->wait_timer = c->wait_time;
        } else {
            bat_fly_toward(c, out, body, p);
        }
        break;
    }
    case BAT_ATTACKING: {
        c->flight_timer += dt;
        // Without an object of the ID the target is far away and the
        // bat goes back to waiting.
        vec3 target;
        brain_find_target(&target, c->target);
        // Aims a quarter unit above the target's position. The attack counts as landed within 1.1
        // * (radius + 0.5), which for a radius of 0.3 is 0.88.
        target.y += 0.25f;
        float d = vec3_length(vsub(target, body->position));
        if (d > 100.0f)
            c->state = BAT_WAITING;
        else if ((body->radius + 0.5f) * 1.1f > d)
            c->state = BAT_FLYING;
        else
            bat_fly_toward(c, out, body, target);
        break;
    }
    default: break;
    }
}

void projectile_tick(controller* self, controller_output*, phys_object* body, float dt)
{
    auto* c = reinterpret_cast<projectile_controller*>(self);
    body->flags &= ~GRAVITY_AFFECTED;
    // A zero RADIUS_TIME means the end radius at once.
    float grown = c->radius_time > 0 ? c->radius_timer / c->radius_time : 1.0f;
    // Goes evenly from start to end radius: from 0.1 to 0.5 over 2 seconds, it is 0.2 after half a
    // second. The timer moves on afterwards, so the first tick has the start radius.
    body->radius = c->radius_start + (c->radius_end - c->radius_start) * grown;
    c->radius_timer += dt;
    if (c->radius_timer > c->radius_time)
        c->radius_timer = c->radius_time;
    // The hit flag lets the first contact act once: the spot is kept, the sound plays there and
    // the object's life is cut short. The position is then pinned to that spot for the ticks that
    // remain.
    if (!c->hit && body->contacts.count > 0) {
        c->hit = 1;
        c->stuck_position = body->position;
        body->velocity = {0, 0, 0};
        sound_set_position(c->sound, &body->position);
        sound_play(c->sound);
        if (world.current_object)
            world.current_object->lifetime = 0.05f;
    }
    if (c->hit)
        body->position = c->stuck_position;
}

void fire_ball_tick(controller* self, controller_output* out, phys_object* body, float dt)
{
    auto* c = reinterpret_cast<fire_ball_controller*>(self);
    vec3 target;
    bool found = brain_find_target(&target, c->target);
    // Until the delay has run out the ball coasts on its starting velocity, and the tick that ends
    // the delay still does not steer.
    if (c->follow_delay != 0) {
        c->follow_delay -= dt;
        if (c->follow_delay < 0)
            c->follow_delay = 0;
        return;
    }
    vec3 to_target = vsub(target, body->position);
    // Within 0.1 units the direction is too short to normalize reliably, so no force is given.
    if (!found || vlength_sq(to_target) <= 0.01f)
        return;
    float speed = vec3_length(body->velocity);
    // The limit is applied before the new force, so the ball can exceed max_speed by one tick's
    // push. At speed 12 with a limit of 8 the velocity is scaled by 2/3 and keeps its direction.
    if (speed > c->max_speed)
        body->velocity = vscale(body->velocity, c->max_speed / speed);
    vec3_normalize(to_target);
    out->force = vscale(to_target, c->acceleration * body->mass);
}

}  // namespace

namespace {

// For movers that keep no state of their own; it gives record_new the base member it expects.
struct plain_controller {
    controller base;
};

void read_target(char* id, oat_scope* params) { object_id_from_value(id, oat_need_value(params, "TARGET")); }

}  // namespace

controller* platform_controller_create(oat_scope*)
{
    // release hands the record over to the caller, who gets it as its first member.
    return &record_new<plain_controller>(platform_tick).release()->base;
}

controller* catapult_controller_create(oat_scope*)
{
    return &record_new<plain_controller>(catapult_tick).release()->base;
}

controller* skull_controller_create(oat_scope*)
{
    return &record_new<plain_controller>(skull_tick).release()->base;
}

controller* player_relative_controller_create(oat_scope* params)
{
    auto c = record_new<offset_controller>(player_relative_tick);
    c->offset = *oat_get_vector(params, "REL_POS", nullptr);
    return &c.release()->base;
}

controller* bubble_controller_create(oat_scope* params)
{
    auto c = record_new<bubble_controller>(bubble_tick);
    // Without the field warble is zero and the jolts have no effect.
    c->warble = *oat_get_vector(params, "WARBLE_FACTOR", &vec3_zero);
    if (oat_field_kind(params, "FLOAT_VELOCITY") != OAT_NONE) {
        c->float_direction = *oat_get_vector(params, "FLOAT_VELOCITY", nullptr);
        // vec3_normalize shortens the vector in place and returns its old length: {0, 3, 4}
        // becomes the direction {0, 0.6, 0.8} with speed 5.
        c->float_speed = vec3_normalize(c->float_direction);
    }
    return &c.release()->base;
}

controller* demo2_controller_create(oat_scope*)
{
    return &record_new<demo2_controller>(demo2_tick).release()->base;
}

controller* bat_controller_create(oat_scope* params)
{
    auto c = record_new<bat_controller>(bat_tick);
    // Starts in flight with a zero flight_timer, so the bat first drops for a second and then
    // heads for TARGET_0.
    c->state = BAT_FLYING;
    c->waypoint_count = 2;
    c->wait_time = oat_need_real(params, "WAIT_TIME");
    c->waypoints[0] = *oat_get_vector(params, "TARGET_0", nullptr);
    c->waypoints[1] = *oat_get_vector(params, "TARGET_1", nullptr);
    // The lower limit is one above INT_MIN, which leaves room for the subtraction of 1 in
    // bat_tick.
    c->attack_pass = oat_need_int(params, "ATTACK_PASS", -INT_MAX, INT_MAX);
    read_target(c->target, params);
    return &c.release()->base;
}

controller* projectile_controller_create(oat_scope* params)
{
    auto c = record_new<projectile_controller>(projectile_tick);
    c->sound = sound_from_record(params, "SOUND", SOUND_NON_POSITIONAL);
    c->radius_start = oat_need_real(params, "RADIUS_START");
    c->radius_end = oat_need_real(params, "RADIUS_END");
    c->radius_time = oat_need_real(params, "RADIUS_TIME");
    return &c.release()->base;
}

controller* fire_ball_controller_create(oat_scope* params)
{
    auto c = record_new<fire_ball_controller>(fire_ball_tick);
    c->sound = sound_from_record(params, "SOUND", SOUND_NON_POSITIONAL);
    read_target(c->target, params);
    c->max_speed = oat_need_real(params, "MAX_SPEED");
    c->acceleration = oat_need_real(params, "ACCELLERATION");
    // Without the field the delay is 0 and the ball steers from its first tick.
    c->follow_delay = oat_get_real(params, "FOLLOW_DELAY", 0);
    return &c.release()->base;
}
