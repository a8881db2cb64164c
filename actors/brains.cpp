// The five brains: shark, spider, frog, demo and the target seeker.
#include "actors/brains.h"

#include <cmath>

#include "core/collision/shape.h"
#include "core/oat.h"
#include "core/random.h"
#include "core/maths.h"
#include "world/actions/object_id.h"
#include "world/bodies/body.h"
#include "world/bodies/orient.h"
#include "world/game_hooks.h"
#include "world/physics/physics.h"
#include "world/rooms/room.h"
#include "world/world.h"

// Turns random draws, timers, body state and target positions into motion_input values, so that a
// motion mode can drive a creature as if someone held the keys. Each init function stores a
// get_input callback in the brain's base, and the callbacks that keep state cast the
// input_provider pointer back to their own brain, which requires base to stay the first member.
// The ground and sight helpers serve the spider, and brain_find_target serves the seeker. Random
// choices go through brain_random, so an extra draw shifts the sequence for later callers.
float brain_random() { return static_cast<float>(crt_rand()) / static_cast<float>(CRT_RAND_MAX); }

namespace {

// The unpitched facing; -z for a body without an orientation.
vec3 level_facing(const phys_object* body)
{
    vec3 f{0, 0, -1};
    if (body->orient)
        orient_get_axes(nullptr, &f, nullptr, body->orient, 0);
    return f;
}

void copy_position(object_base* object, void* data) { *static_cast<vec3*>(data) = object->position; }

}  // namespace

bool brain_find_target(vec3* out, const char* id)
{
    // The marker stays in place when the callback does not run, so comparing exactly against the
    // same constant is enough to detect a missing ID.
    constexpr float FAR = 1e37f;
    *out = {FAR, FAR, FAR};
    objects_with_id(id, copy_position, out);
    return out->x != FAR || out->y != FAR || out->z != FAR;
}

void shark_brain_init(shark_brain* brain) { brain->base.get_input = shark_get_input; }

void shark_get_input(input_provider*, motion_input* out, motion_runner*, phys_object*, float)
{
    out->turn = -1.0f;
    // The chance applies to each call and is not scaled by time: at 40 calls a second it averages
    // ten jump presses a second.
    float r = brain_random();
    if (r < 0.25f)
        out->jump1 = 1;
}

void spider_brain_init(spider_brain* brain)
{
    *brain = spider_brain{};
    brain->base.get_input = spider_get_input;
    // Both timers start at zero, so the first tick ends these phases at once: turn_phase goes from
    // 1 to 2 and move_phase from 1 to 0.
    brain->turn_phase = 1;
    brain->turn_durations[0] = 0.5f;
    brain->turn_durations[1] = 2.0f;
    brain->turn_durations[2] = 0.5f;
    brain->move_phase = 1;
    brain->move_durations[0] = 3.0f;
    brain->move_durations[1] = 1.0f;
}

namespace {

bool spider_ground_ahead(phys_object* body, const vec3& facing)
{
    // The probe is a sphere of the body's own radius, centred one facing vector ahead at the
    // body's height.
    vec3 ahead = vadd(body->position, facing);
    room* r = room_find(ahead);
    // A point that lies in no room is tested against the body's current room instead.
    if (!r)
        r = body->room;
    if (!r)
        return false;
    collision_shape sphere;
    shape_init_sphere(&sphere, ahead, body->radius);
    contact_list contacts{};
    phys_collide_room(&contacts, &sphere, r);
    // For a unit normal, y above 0.7 means a surface tilted less than about 45 degrees, so
    // touching a wall does not count as ground.
    for (int i = 0; i < contacts.count; ++i)
        if (contacts.contacts[i].normal.y > 0.7f)
            return true;
    return false;
}

bool spider_sees_player(const phys_object* body, const vec3& facing)
{
    const phys_object* player = world_player_phys();
    if (!player)
        return false;
    vec3 n = vsub(player->position, body->position);
    // The squared distance must be taken before n is normalized in place. The test passes within
    // 1.5 units (2.25 squared) and about 45 degrees of the facing.
    float d2 = vlength_sq(n);
    vec3_normalize(n);
    return vdot(n, facing) > 0.7f && d2 < 2.25f;
}

}  // namespace

void spider_get_input(input_provider* self, motion_input* out, motion_runner*, phys_object* body, float dt)
{
    auto* brain = reinterpret_cast<spider_brain*>(self);
    motion_input& in = brain->input;

    brain->turn_timer -= dt;
    if (brain->turn_timer <= 0) {
        brain->turn_phase = static_cast<uint8_t>((brain->turn_phase + 1) % 3);
        float r = brain_random();
        // The factor runs from 0.7 to 1.3, so a base duration of 0.5 s lasts between 0.35 and 0.65
        // s.
        brain->turn_timer = (0.6f * r + 0.7f) * brain->turn_durations[brain->turn_phase];
    }
    brain->move_timer -= dt;
    if (brain->move_timer <= 0) {
        brain->move_phase = static_cast<uint8_t>(1 - brain->move_phase);
        float r = brain_random();
        brain->move_timer = (0.6f * r + 0.7f) * brain->move_durations[brain->move_phase];
    }

    vec3 facing = level_facing(body);
    bool ground = spider_ground_ahead(body, facing);
    bool sees = spider_sees_player(body, facing);
    // The move timer is left alone; if it flips the phase to 0 while there is still no ground,
    // this sets it back to 1 in the same tick.
    if (!ground)
        brain->move_phase = 1;

    // With limit 0.15, turn phase 0 gives -0.15 to 0 and phase 2 gives 0.15 to 0.3. With limit
    // 0.3, phase 2 always gives exactly 0.3.
    float limit = brain->move_phase == 0 ? 0.15f : 0.3f;
    if (brain->turn_phase == 0) {
        float r = brain_random();
        in.turn = r * limit - limit;
    } else if (brain->turn_phase == 1) {
        in.turn = 0;
    } else {
        float r = brain_random();
        in.turn = limit + r * (0.3f - limit);
    }
    // This comes after the turn was chosen, so the new turn phase shows from the next tick, while
    // the move phase already affects forward below. Both last until their timers next run out.
    if (ground && sees) {
        brain->move_phase = 0;
        brain->turn_phase = 1;
    }
    float r = brain_random();
    in.forward = brain->move_phase == 0 ? 0.3f * r - 0.3f : 0.05f * r;

    motion_clamp_input(&in);
    *out = in;
}

void frog_brain_init(frog_brain* brain)
{
    *brain = frog_brain{};
    brain->base.get_input = frog_get_input;
}

void frog_get_input(input_provider* self, motion_input* out, motion_runner*, phys_object* body, float dt)
{
    auto* brain = reinterpret_cast<frog_brain*>(self);
    brain->cycle_timer = std::fmod(brain->cycle_timer + dt, 3.0f);
    // Complete standstill ends any mode, a jump included. The test is exact, so the slightest
    // remaining velocity keeps the current mode.
    if (body->velocity.x == 0 && body->velocity.y == 0 && body->velocity.z == 0)
        brain->mode = FROG_AT_REST;

    if (brain->mode == FROG_AT_REST) {
        float r = brain_random();
        // With r uniform in [0, 1] the chance is dt / 3, about one jump every three seconds at
        // rest whatever the tick rate; dt = 0.03 gives 1 %.
        if (dt > 3.0f * r) {
            out->jump2 = 1;
            object_base* frog = world.current_object;
            if (frog && frog->ops && frog->ops->get_body) {
                struct body* b = frog->ops->get_body(frog);
                if (b && b->anims)
                    anim_list_select(b->anims, 0);
            }
            brain->mode = FROG_JUMPING;
            // The push is added to the current velocity and makes it nonzero, which keeps the next
            // tick from reading the frog as at rest before it has moved.
            body->velocity = vadd(body->velocity, vscale(level_facing(body), 2.0f));
        } else {
            float r2 = brain_random();
            if (dt > 3.0f * r2) {
                out->jump1 = 1;
                float r3 = brain_random();
                brain->mode = r3 > 0.5f ? FROG_TURNING_RIGHT : FROG_TURNING_LEFT;
            }
        }
    }
    // Runs on every tick, so a turn is held until the body is found at standstill again.
    if (brain->mode == FROG_TURNING_LEFT)
        out->turn = 1.0f;
    else if (brain->mode == FROG_TURNING_RIGHT)
        out->turn = -1.0f;
}

void demo_brain_init(demo_brain* brain)
{
    *brain = demo_brain{};
    brain->base.get_input = demo_get_input;
}

void demo_get_input(input_provider* self, motion_input* out, motion_runner*, phys_object*, float dt)
{
    auto* brain = reinterpret_cast<demo_brain*>(self);
    out->turn = -1.0f;
    // The first three seconds of each six go forward, the other three only turn.
    brain->cycle_timer = std::fmod(brain->cycle_timer + dt, 6.0f);
    if (brain->cycle_timer < 3.0f)
        out->forward = 1.0f;
}

void seeker_brain_init(seeker_brain* brain, oat_scope* scope)
{
    // Sets the callback and the target without clearing the rest of the record.
    brain->base.get_input = seeker_get_input;
    object_id_from_value(brain->target, oat_need_value(scope, "TARGET"));
}

void seeker_get_input(input_provider* self, motion_input* out, motion_runner*, phys_object* body, float)
{
    auto* brain = reinterpret_cast<seeker_brain*>(self);
    vec3 target;
    // The ID is looked up on every call, so a moving target is followed and one that disappears
    // simply stops the steering.
    if (brain_find_target(&target, brain->target)) {
        vec3 n = vsub(target, body->position);
        // Closer than 0.1 units there is no useful direction, and normalizing a vector near zero
        // is avoided.
        if (vlength_sq(n) > 0.01f) {
            vec3_normalize(n);
            vec3 up{0, 1, 0};
            if (body->orient)
                orient_get_axes(&up, nullptr, nullptr, body->orient, 0);
            // A target within about 18 degrees of the body's up axis is not chased, since walking
            // would hardly bring it nearer.
            if (vdot(n, up) < 0.95f && body->orient) {
                out->forward = 1.0f;
                // A quarter turn gives full deflection: (PI / 2) * 4 / TWO_PI = 1. Larger angles
                // exceed 1 and are left to the clamp below.
                out->turn = orient_yaw_to(body->orient, n) * 4.0f / TWO_PI;
            }
        }
    }
    motion_clamp_input(out);
}
