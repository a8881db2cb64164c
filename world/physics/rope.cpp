// The rope record and its constraint on the body that holds it.
#include "world/physics/rope.h"

#include <cmath>

#include "world/physics/bumper_rope.h"
#include "world/physics/collide_mesh.h"
#include "world/game_hooks.h"
#include "world/physics/physics.h"
#include "core/maths.h"

namespace {

// Holds a body close to a line and tells when it has strayed too far. The queries first call
// measure, which places the body along and away from the rope, and work from that. rope_force
// pulls the body towards the orbit radius, rope_contacts adds contacts that block it, and
// rope_check_release only asks for ground mode. The hold itself ends in rope_release, which clears
// body->rope.
void do_nothing(rope_record*) {}

// Where the body lies against the rope.
struct rope_geometry {
    float s;     // distance along the rope from end_a
    vec3 r;      // offset from the axis line
    float rho;   // |r|
    vec3 r_hat;  // r / rho; zero on the axis
};

// Relies on a unit axis. With end_a at the origin, axis (0, 1, 0) and the body at (3, 5, 4), s is
// 5, r is (3, 0, 4), rho is 5 and r_hat is (0.6, 0, 0.8).
rope_geometry measure(const rope_record* rope, const phys_object* body)
{
    rope_geometry g;
    vec3 d = vsub(body->position, rope->end_a);
    g.s = vdot(d, rope->axis);
    g.r = vsub(d, vscale(rope->axis, g.s));
    g.rho = vec3_length(g.r);
    g.r_hat = g.rho > 0 ? vscale(g.r, 1.0f / g.rho) : vec3_zero;
    return g;
}

void add_rope_contact(phys_object* body, rope_record* rope, const vec3& normal)
{
    contact* c = contact_append(&body->contacts);
    if (!c)
        return;
    c->point = body->position;
    c->normal = normal;
    c->face_normal = normal;
    c->surface = &rope->surface;
}

}  // namespace

void rope_init(rope_record* rope, object_base* owner, const vec3& end_a, const vec3& end_b,
               float orbit_radius, float capture_radius, int vertical, int no_gravity, float along_damping,
               float across_damping)
{
    *rope = rope_record{};
    rope->destroy = do_nothing;
    rope->owner = owner;
    rope->velocity = vec3_zero;
    rope->end_a = end_a;
    vec3 d = vsub(end_b, end_a);
    rope->length = vec3_length(d);
    // A rope of no length keeps a zero axis.
    rope->axis = rope->length > 0 ? vscale(d, 1.0f / rope->length) : vec3_zero;
    rope->orbit_radius = orbit_radius;
    rope->capture_radius = capture_radius;
    rope->vertical = vertical;
    rope->no_gravity = no_gravity;
    rope->along_damping = along_damping;
    rope->across_damping = across_damping;
    rope->surface.sound = -1;
    rope->surface.collide = 1;
}

void rope_release(rope_record* rope, phys_object* body)
{
    // The exit actions fire while body->rope is still set; a null rope or owner skips them, but
    // the body's rope is cleared all the same.
    if (rope && rope->owner)
        rope_exit(rope->owner, body);
    body->rope = nullptr;
}

void rope_check_release(rope_record* rope, phys_object* body)
{
    rope_geometry g = measure(rope, body);
    // Half as much again as the capture radius, so a body caught near the edge is not let go at
    // once: caught within 2, it is released beyond 3.
    float reach = 1.5f * rope->capture_radius;
    if (g.s < 0 || g.s > rope->length || vlength_sq(g.r) > reach * reach) {
        world_game.player_request_mode(PHYS_MOTION_GROUND);
    }
}

void rope_force(vec3* out, const rope_record* rope, const phys_object* body, const vec3& gravity,
                const vec3& total)
{
    rope_geometry g = measure(rope, body);
    vec3 result = rope->no_gravity ? vneg(gravity) : vec3_zero;
    // On the axis the body has no direction to be held in.
    if (g.rho <= 0) {
        *out = result;
        return;
    }
    // With no_gravity the result already cancels gravity in full, so gravity is taken out of total
    // to keep the radial term from cancelling it twice.
    vec3 g_prime = rope->no_gravity ? gravity : vec3_zero;
    vec3 t = vcross(rope->axis, g.r_hat);
    vec3_normalize(t);
    vec3 w = vsub(body->velocity, rope->velocity);
    float m = body->mass;
    float wt = vdot(w, t);
    // A spring towards the orbit radius, damping of radial speed, an inward term for circling, and
    // the removal of the other forces' radial part. With m = 1, orbit radius 0.5 and rho = 0.6 the
    // spring gives -150, towards the axis.
    float radial = 1500.0f * m * (rope->orbit_radius - g.rho) - 30.0f * m * vdot(w, g.r_hat) -
                   2.0f * m * wt * wt / g.rho - vdot(g.r_hat, vsub(total, g_prime));
    result = vadd(result, vscale(g.r_hat, radial));
    result = vadd(result, vscale(t, -wt * rope->across_damping));
    result = vadd(result, vscale(rope->axis, -vdot(w, rope->axis) * rope->along_damping));
    *out = result;
}

void rope_contacts(rope_record* rope, phys_object* body)
{
    rope_geometry g = measure(rope, body);
    float inner = 0.8f * rope->orbit_radius;
    if (vlength_sq(g.r) < inner * inner && g.rho > 0)
        add_rope_contact(body, rope, g.r_hat);
    int end_stop = world_game.player_rope_end_stop();
    // The stop acts half a body radius early: on a rope of length 10 a body of radius 1 meets it
    // once s passes 9.5, with the normal pointing back to end_a.
    if (end_stop == 0 && rope->vertical && g.s + 0.5f * body->radius > rope->length)
        add_rope_contact(body, rope, vneg(rope->axis));
}
