// The physics step: controller, forces, contacts, the constrained
// velocity, friction, bounce and penetration penalty, the move.
#include <cmath>

#include "graphics/models/model.h"
#include "world/bodies/orient.h"
#include "world/objects/activation.h"
#include "world/objects/object.h"
#include "world/physics/collide_mesh.h"
#include "world/world.h"
#include "world/game_hooks.h"
#include "world/physics/physics.h"
#include "world/physics/rope.h"
#include "world/physics/room_physics.h"
#include "world/physics/surfaces.h"
#include "world/rooms/room.h"
#include "world/sound/sound_def.h"
#include "world/sound/sound_table.h"
#include "core/maths.h"

namespace {

// These two serve when the supporting contact carries no surface.
constexpr float DEFAULT_STATIC_FRICTION = 0.7f;
constexpr float DEFAULT_KINETIC_FRICTION = 0.5f;
// Allows for rounding: a candidate computed to lie exactly on a contact's plane may come out
// slightly below it and must still pass.
constexpr float SATISFY_MARGIN = 0.001f;
constexpr float FAR_AWAY = 1e37f;
// Overlap up to this depth is tolerated and causes no push.
constexpr float PENALTY_DEPTH = 0.1f;

void clamp_speed(vec3& v, float limit)
{
    // Comparing squares saves the root for the fast case, and there the length is above zero, so
    // the division is sound.
    float sq = vlength_sq(v);
    if (sq > limit * limit) {
        float len = std::sqrt(sq);
        v = vscale(v, limit / len);
    }
}

// The velocity must leave each active contact at least as fast as the obstacle moves along the
// normal, within the margin. An empty list is satisfied by any velocity.
bool satisfies_all(const vec3& v, const contact_list* list)
{
    for (int i = 0; i < list->count; ++i) {
        const contact& c = list->contacts[i];
        if (c.active && vdot(v, c.normal) < c.normal_speed - SATISFY_MARGIN)
            return false;
    }
    return true;
}

// Keeps the candidate when it satisfies every contact and is strictly
// nearer to wanted than the best so far.
void consider(const vec3& candidate, const vec3& wanted, const contact_list* list, vec3& best, float& best_sq,
              bool& found)
{
    float sq = vlength_sq(vsub(candidate, wanted));
    if (sq < best_sq && satisfies_all(candidate, list)) {
        best = candidate;
        best_sq = sq;
        found = true;
    }
}

// The smallest change that gives the velocity the contact's own normal speed; it needs a unit
// normal. With normal (0, 1, 0) and speed 0, (3, -2, 0) becomes (3, 0, 0), which slides along the
// floor.
vec3 onto_plane(const vec3& wanted, const contact& c)
{
    return vadd(wanted, vscale(c.normal, c.normal_speed - vdot(wanted, c.normal)));
}

vec3 air_drag(const phys_object* body, const room_physics* physics)
{
    if (body->air_resistance_factor <= 0 || !physics || physics->air_friction <= 0)
        return vec3_zero;
    float sq = vlength_sq(body->velocity);
    if (sq <= 0)
        return vec3_zero;
    float s = std::sqrt(sq);
    float k = body->air_resistance_factor * physics->air_friction * 1100.0f;
    // The drag grows with the square of the speed up to 6.25 and stays constant above it. The two
    // halves meet, as 6.25 squared is 39.0625: speed 2.5 gives 0.04 k, speed 10 gives 0.25 k.
    float m = s < 6.25f ? k * s * s / 156.25f : k * 39.0625f / 156.25f;
    // Dividing by the speed turns the velocity into a direction; the minus sets the drag against
    // it.
    return vscale(body->velocity, -m / s);
}

// Compares the force needed for the motion with the grip, both squared to avoid a root. With mu_s
// 0.7 and a normal force of 10, the contact holds forces up to 7.
bool static_friction_holds(const vec3& normal, const vec3& env_force, const vec3& wanted_force, float mu_s)
{
    float n = mu_s * vdot(env_force, normal);
    return n * n >= vlength_sq(wanted_force);
}

vec3 kinetic_friction(const vec3& normal, const vec3& env_force, const vec3& velocity,
                      const vec3& support_velocity, float mu_k)
{
    vec3 r = vsub(velocity, support_velocity);
    float r_sq = vlength_sq(r);
    float f_sq = vlength_sq(env_force);
    // Besides ending the trivial cases, this keeps both roots below from being divisors near zero.
    if (mu_k <= 0 || r_sq <= 0.0001f || f_sq <= 0.0001f)
        return vec3_zero;
    // The normal points away from the obstacle, so a force that presses the body on has a negative
    // product. Otherwise there is nothing to rub against.
    if (vdot(env_force, normal) / std::sqrt(f_sq) >= 0)
        return vec3_zero;
    // The product is negative here, which turns the result against the sliding: r = (2, 0, 0), a
    // product of -10 and mu_k 0.5 give (-5, 0, 0).
    return vscale(r, mu_k * vdot(env_force, normal) / std::sqrt(r_sq));
}

void move_sounds(phys_object* body, sound_list* list, bool on)
{
    if (list->count == 0)
        return;
    if (on) {
        // The position is set before the start, so that the sounds begin where the body is.
        sound_list_set_position(list, &body->position);
        sound_list_start(list, 1);
    } else {
        sound_list_stop(list);
    }
}

}  // namespace

// The nearest allowed velocity lies on one contact plane, on the line where two meet or at the
// point where three meet. These are tried in that order, and the first stage with a valid
// candidate decides. When no stage finds one, the answer is zero.
void phys_nearest_free_point(vec3* out, const vec3& wanted, const contact_list* list)
{
    if (satisfies_all(wanted, list)) {
        *out = wanted;
        return;
    }
    vec3 best = vec3_zero;
    float best_sq = FAR_AWAY;
    bool found = false;
    const int n = list->count;
    const contact* c = list->contacts;
    for (int i = 0; i < n; ++i)
        if (c[i].active)
            consider(onto_plane(wanted, c[i]), wanted, list, best, best_sq, found);
    if (found) {
        *out = best;
        return;
    }
    // Limits the work of the stages below: 10 contacts make 45 pairs and 120 triples. With more,
    // the body simply stops.
    if (n > 10) {
        *out = vec3_zero;
        return;
    }
    for (int i = 0; i < n; ++i) {
        if (!c[i].active)
            continue;
        for (int j = i + 1; j < n; ++j) {
            if (!c[j].active)
                continue;
            const vec3& ni = c[i].normal;
            const vec3& nj = c[j].normal;
            // Nearly parallel planes have no usable line in common, and w below would be close to
            // zero.
            if (std::fabs(vdot(ni, nj)) > 0.999f)
                continue;
            vec3 q = onto_plane(wanted, c[i]);
            // The part of nj at right angles to ni. Moving along it keeps contact i exact while t
            // brings contact j to its speed. For a floor (0, 1, 0) and a wall (1, 0, 0) at rest,
            // (-3, -2, 4) goes to (-3, 0, 4) and then to (0, 0, 4).
            vec3 w = vsub(nj, vscale(ni, vdot(nj, ni)));
            float wn = vdot(w, nj);
            if (wn == 0)
                continue;
            float t = (c[j].normal_speed - vdot(q, nj)) / wn;
            consider(vadd(q, vscale(w, t)), wanted, list, best, best_sq, found);
        }
    }
    if (found) {
        *out = best;
        return;
    }
    // Three independent planes of speed 0 meet at zero, and zero satisfies static contacts, so the
    // triples need not be solved.
    bool all_static = true;
    for (int i = 0; i < n; ++i)
        if (c[i].active && c[i].normal_speed != 0)
            all_static = false;
    if (all_static) {
        *out = vec3_zero;
        return;
    }
    for (int i = 0; i < n; ++i) {
        if (!c[i].active)
            continue;
        for (int j = i + 1; j < n; ++j) {
            if (!c[j].active)
                continue;
            for (int k = j + 1; k < n; ++k) {
                if (!c[k].active)
                    continue;
                mat33 m;
                // Solves for the velocity whose component along each of the three normals is that
                // contact's speed; a triple without a solution is passed over.
                mat33_set_rows(m, c[i].normal, c[j].normal, c[k].normal);
                vec3 x;
                if (mat33_solve(x, m, {c[i].normal_speed, c[j].normal_speed, c[k].normal_speed}))
                    consider(x, wanted, list, best, best_sq, found);
            }
        }
    }
    *out = found ? best : vec3_zero;
}

void phys_collide_room(contact_list* contacts, const collision_shape* shape, room* r)
{
    if (r && r->mesh)
        collide_sphere_mesh(contacts, &r->mesh->body, shape);
}

// Gathers from the body's own room, then from linked rooms, then from other objects. The list is
// bounded, so this order also decides who gets the slots when it fills up.
void phys_find_contacts(contact_list* contacts, phys_object* body)
{
    room* r = body->room;
    if (!r)
        return;
    phys_collide_room(contacts, &body->world_shape, r);
    const vec3& p = body->position;
    const float radius = body->radius;
    // The entries are in the order of the room's links: low z, high z, high x, low x, high y, low
    // y. With x 9.8, radius 0.5 and a box ending at 10, the third is true and the room beyond that
    // side is tested too.
    const bool reaches[ROOM_SIDES] = {
        p.z - radius<r->box_min.z, p.z + radius> r->box_max.z,
        p.x + radius > r->box_max.x,
        p.x - radius<r->box_min.x, p.y + radius> r->box_max.y,
        p.y - radius < r->box_min.y,
    };
    for (int side = 0; side < ROOM_SIDES; ++side)
        if (r->links[side] && reaches[side])
            phys_collide_room(contacts, &body->world_shape, room_link(r, side));
    if (world.substep_count == 0)
        return;
    for (int i = 0; i < active_objects.collider_count; ++i) {
        object_base* other = active_objects.colliders[i];
        // Skipping the current object keeps the one being stepped from colliding with itself.
        if (!other || other == world.current_object || !other->ops->find_contacts)
            continue;
        other->ops->find_contacts(other, contacts, body, 1);
    }
}

// 1 when the body touches anything; new_velocity is then the velocity
// nearest to wanted that moves into no contact.
int phys_resolve(vec3* new_velocity, const vec3& wanted, phys_object* body)
{
    // Empties the list before anything is added. Without COLLIDE_WITH_ENV neither rooms nor
    // objects are asked, but a held rope still adds its contacts.
    body->contacts.count = 0;
    if (body->flags & COLLIDE_WITH_ENV)
        phys_find_contacts(&body->contacts, body);
    if (body->rope)
        rope_contacts(body->rope, body);
    if (body->contacts.count == 0) {
        *new_velocity = wanted;
        body->ground_normal = nullptr;
        body->ground_contact = nullptr;
        return 0;
    }
    phys_nearest_free_point(new_velocity, wanted, &body->contacts);
    vec3 up;
    phys_gravity_up(&up, body);
    contact* ground = nullptr;
    float best = 0;
    for (int i = 0; i < body->contacts.count; ++i) {
        contact* c = &body->contacts.contacts[i];
        float d = vdot(c->normal, up);
        // The ground is the contact whose normal lies most along up. The test after the loop then
        // rejects walls and ceilings, so a touching body may still have no ground.
        if (!ground || d > best) {
            ground = c;
            best = d;
        }
    }
    if (best > 0.0001f) {
        body->ground_contact = ground;
        body->ground_normal = &ground->normal;
    } else {
        body->ground_contact = nullptr;
        body->ground_normal = nullptr;
    }
    return 1;
}

// One step of the motion. Bounce, sliding friction and penetration push are worked out from this
// step's contacts but left in the accumulators, so they act in the next call.
void phys_move(phys_object* body, controller_output* control, const room_physics* physics, float dt)
{
    // Comes before any change, so that previous holds the state at the start of the step.
    phys_save_previous(body);
    bool stuck = false;
    clamp_speed(body->velocity, body->max_speed);
    if (body->rope)
        rope_check_release(body->rope, body);

    // A body of no mass takes no impulse and no force.
    const float inv_mass = body->mass != 0 ? 1.0f / body->mass : 0.0f;
    // An impulse of 6 on a mass of 2 adds 3 to the velocity. impulse_accum brings in the bounce
    // and push of the step before.
    body->velocity = vadd(body->velocity, vscale(vadd(control->impulse, body->impulse_accum), inv_mass));
    clamp_speed(body->velocity, body->max_speed);
    const vec3 velocity = body->velocity;

    vec3 gravity;
    phys_gravity_force(&gravity, body);
    vec3 force = vadd(vadd(air_drag(body, physics), gravity), body->force_accum);
    if (body->rope) {
        vec3 pull;
        rope_force(&pull, body->rope, body, gravity, force);
        force = vadd(force, pull);
    }
    // Taken before the controller's force is added, so the friction below depends on the
    // surroundings' forces and not on what the controller pushes with.
    const vec3 env_force = force;
    force = vadd(force, control->force);
    body->controller_force = control->force;
    // The old contents are used up by now. Clearing must come before the contact handling, which
    // adds the values for the next step.
    body->force_accum = vec3_zero;
    body->impulse_accum = vec3_zero;

    vec3 wanted = vadd(velocity, vscale(force, inv_mass * dt));
    clamp_speed(wanted, body->max_speed);
    vec3 next;
    int hit = phys_resolve(&next, wanted, body);
    clamp_speed(next, body->max_speed);
    // The acceleration that remains after the contacts have had their say; times the mass it is
    // the force static friction has to match.
    const vec3 a_eff = dt > 0 ? vscale(vsub(next, velocity), 1.0f / dt) : vec3_zero;

    if (hit) {
        vec3 d = vsub(next, wanted);
        float d_sq = vlength_sq(d);
        // Contacts that changed the velocity by 0.1 or less cause no bounce, so a resting body
        // does not jitter.
        if (d_sq > 0.01f) {
            vec3 d_hat = vscale(d, 1.0f / std::sqrt(d_sq));
            vec3 bounce;
            // The mass makes this an impulse; the next step divides it out again.
            vec3_split_scale(bounce, velocity, d_hat, -body->bounce_factor * body->mass, 0.0f);
            body->impulse_accum = vadd(body->impulse_accum, bounce);
            body->collision_dir = d_hat;
        }
    } else {
        body->collision_dir = vec3_zero;
    }

    if (!hit) {
        body->support_contact = nullptr;
    } else {
        // The support is the contact the total force presses into hardest, the one with the lowest
        // product. It can't stay null, because a hit means at least one contact.
        contact* support = nullptr;
        float lowest = 0;
        for (int i = 0; i < body->contacts.count; ++i) {
            contact* c = &body->contacts.contacts[i];
            float v = vdot(c->normal, force);
            if (!support || v < lowest) {
                support = c;
                lowest = v;
            }
        }
        body->support_contact = support;
        float mu_s = DEFAULT_STATIC_FRICTION;
        float mu_k = DEFAULT_KINETIC_FRICTION;
        if (support->surface) {
            mu_s = support->surface->static_friction;
            mu_k = support->surface->kinetic_friction;
        }
        if (world.cheat_ice)
            mu_s = mu_k = 0;
        // Carries the body round with a turning support: 2 radians per second over 0.01 seconds
        // changes the yaw by 0.02.
        if (body->orient)
            body->orient->yaw.value -= support->angular_velocity.y * dt;
        if (body->surface_friction_factor > 0) {
            vec3 rel = vsub(next, support->velocity);
            // Static friction is considered once the body hardly moves against its support, under
            // 0.05 on each axis.
            if (std::fabs(rel.x) < 0.05f && std::fabs(rel.y) < 0.05f && std::fabs(rel.z) < 0.05f)
                stuck = static_friction_holds(support->normal, env_force, vscale(a_eff, body->mass), mu_s);
            if (stuck)
                next = support->velocity;
            else
                body->force_accum = vadd(body->force_accum, kinetic_friction(support->normal, env_force, next,
                                                                             support->velocity, mu_k));
        }
    }

    if (body->flags & PENETRATE_PENALTY) {
        vec3 push = vec3_zero;
        for (int i = 0; i < body->contacts.count; ++i) {
            const contact& c = body->contacts.contacts[i];
            // The push is a velocity change of 10 per unit of excess depth: 0.3 deep gives 2.
            // Several deep contacts add up, and the mass factor makes the sum an impulse.
            if (c.depth > PENALTY_DEPTH)
                push = vadd(push, vscale(c.normal, (c.depth - PENALTY_DEPTH) * 10.0f));
        }
        body->impulse_accum = vadd(body->impulse_accum, vscale(push, body->mass));
    }

    // Needed again, as a held body may have taken a faster support's velocity.
    clamp_speed(next, body->max_speed);
    body->old_position = body->position;
    body->old_velocity = body->velocity;
    body->velocity = next;
    // Moves with the new velocity, the one that respects the contacts; the old one could carry the
    // body into them.
    body->position = vadd(body->position, vscale(next, dt));
    // The next search for contacts uses the world shape, so it has to follow the position.
    shape_translate(&body->world_shape, &body->shape, body->position);

    if (body->orient)
        orient_tick(body->orient, body, dt);

    const bool touching = body->contacts.count > 0;
    // Scraping sounds while the body slides on something and flying sounds while it touches
    // nothing; a body held by static friction makes neither.
    move_sounds(body, &body->scrape_sounds, touching && !stuck);
    move_sounds(body, &body->fly_sounds, !touching);
}

void phys_run_controller(moving_body* body, float dt)
{
    // Starts from zero, so a body without a controller or tick gets no drive but still falls and
    // collides.
    body->phys.control = controller_output{};
    if (body->ctrl && body->ctrl->tick)
        body->ctrl->tick(body->ctrl, &body->phys.control, &body->phys, dt);
}

void phys_integrate(moving_body* body, float dt)
{
    phys_object* p = &body->phys;
    // A body outside any room passes null physics, which means no air drag.
    phys_move(p, &p->control, p->room ? p->room->physics : nullptr, dt);
    p->control.impulse = vec3_zero;
    // Follows the move, as the room is looked up from the new position.
    p->room = room_step(p->room, p->position);
    // Clears the drive, so that another integration without a new tick doesn't apply it twice.
    p->control = controller_output{};
}

void phys_step(moving_body* body, float dt)
{
    // The controller goes first: the integration consumes what its tick wrote and then clears it.
    phys_run_controller(body, dt);
    phys_integrate(body, dt);
}
