// Collisions between pairs of moving objects: sphere against sphere,
// sphere against the other's body, with the exchange of normal speeds.
#include "world/physics/collide_objects.h"

#include <cmath>

#include "graphics/models/model.h"
#include "world/objects/object.h"
#include "world/bodies/body.h"
#include "world/physics/part_properties.h"
#include "world/physics/physics.h"
#include "core/maths.h"

namespace {

// Resolves a meeting of two objects by exchanging their speeds along the contact normal and, where
// flagged, adding a force that grows with the depth. A pair is tested as sphere against body both
// ways and then as sphere against sphere. Velocities are changed at once, so each later test, and
// each later contact of a body, starts from the result of the one before.
constexpr float PENALTY_STIFFNESS = 20000.0f;

// Once the array is full further objects are dropped without notice, and the same object may be
// entered twice.
void note_touch(phys_object* body, object_base* other)
{
    if (body->touched_count < MAX_TOUCHED)
        body->touched[body->touched_count++] = other;
}

// Exchanges the speeds of two velocities along n (from the first towards
// the second) when they approach or keep their distance; false otherwise.
bool exchange(vec3& ua, vec3& ub, const vec3& n, float ma, float mb, float ea, float eb)
{
    float sa = vdot(ua, n);
    float sb = vdot(ub, n);
    // The first is moving away from the second, so there is nothing to exchange; equal speeds do
    // go on.
    if (sa < sb)
        return false;
    float na;
    float nb;
    bounce_speeds(&na, &nb, sa, sb, ma, mb, ea, eb);
    vec3_replace_normal(ua, ua, n, na);
    vec3_replace_normal(ub, ub, n, nb);
    return true;
}

}  // namespace

// Reflects each speed about the common speed k, scaled by its own bounce factor. Masses 1 and 3
// with speeds 4 and 0 and factors of 0.5 give k = 1 and new speeds -0.5 and 1.5. Factors of zero
// leave both at k.
void bounce_speeds(float* new_a, float* new_b, float sa, float sb, float ma, float mb, float ea, float eb)
{
    float total = ma + mb;
    // Two bodies of no mass share the mean speed.
    float k = total != 0 ? (ma * sa + mb * sb) / total : 0.5f * (sa + sb);
    *new_a = k - ea * (sa - k);
    *new_b = k - eb * (sb - k);
}

namespace {

// Skinny pairs measure their horizontal distance twice over.
struct sphere_gap {
    vec3 d;
    float reach;
    float dist_sq;
    // Undoes the doubling of d, so that the normal has the true direction.
    float q;
};

sphere_gap gap_between(const phys_object* pa, const phys_object* pb)
{
    float h = 1.0f;
    float q = 1.0f;
    // Doubling makes the pair meet later from the side: centres 0.5 apart count as 1, so two radii
    // of 0.4 do not touch. Height differences count once.
    if ((pa->flags & SKINNY_OBJECT) && (pb->flags & SKINNY_OBJECT)) {
        h = 2.0f;
        q = 0.5f;
    }
    const sphere_shape& sa = pa->world_shape.sphere;
    const sphere_shape& sb = pb->world_shape.sphere;
    vec3 d = vsub(sb.centre, sa.centre);
    d.x *= h;
    d.z *= h;
    return {d, sa.radius + sb.radius, vlength_sq(d), q};
}

}  // namespace

bool spheres_apart(const phys_object* pa, const phys_object* pb)
{
    const sphere_gap g = gap_between(pa, pb);
    return g.reach * g.reach <= g.dist_sq;
}

int spheres_collide(object_base* a, object_base* b, phys_object* pa, phys_object* pb)
{
    const sphere_gap g = gap_between(pa, pb);
    const vec3 d = g.d;
    const float q = g.q;
    const float reach = g.reach;
    const float dist_sq = g.dist_sq;
    if (reach * reach <= dist_sq)
        return 0;
    float dist = std::sqrt(dist_sq);
    float depth = reach - dist;
    vec3 n{d.x * q, d.y, d.z * q};
    // Coincident centres push apart along up.
    if (vlength_sq(n) <= 0)
        n = {0, 1, 0};
    vec3_normalize(n);
    // Separating spheres still report that they met, but are not noted as touching and get no
    // push.
    if (!exchange(pa->velocity, pb->velocity, n, pa->mass, pb->mass, pa->bounce_factor, pb->bounce_factor))
        return 1;
    note_touch(pa, b);
    note_touch(pb, a);
    if ((pa->flags & PENETRATE_PENALTY) && (pb->flags & PENETRATE_PENALTY)) {
        vec3 push = vscale(n, PENALTY_STIFFNESS * depth);
        // The normal points from the first to the second, so the first is pushed back against it.
        pa->force_accum = vsub(pa->force_accum, push);
        pb->force_accum = vadd(pb->force_accum, push);
    }
    return 1;
}

int phys_collide_body(object_base* a, object_base* b, phys_object* pa, phys_object* pb)
{
    // The caller must have checked that b has find_contacts, as only get_body is tested here.
    body* bd = b->ops->get_body ? b->ops->get_body(b) : nullptr;
    model_pose* pose = bd ? bd->pose : nullptr;
    if (!pose)
        return 0;
    part_properties* parts = bd->properties;
    contact_list contacts;
    contacts.count = 0;
    b->ops->find_contacts(b, &contacts, pa, 0);
    for (int i = 0; i < contacts.count; ++i) {
        const contact& c = contacts.contacts[i];
        int k = c.part;
        float part_mass = part_mass_share(parts, k) * pb->mass;
        vec3 part_velocity = vec3_zero;
        // Without a usable pose the part counts as standing still.
        if (k >= 0 && k < pose->current.count() && k < pose->previous.count() && pose->frame_time > 0)
            model_pose_part_velocity(&part_velocity, pose, k);
        // Contact normals point from the body towards the sphere, while exchange wants them from
        // the first object to the second.
        vec3 n = vneg(c.normal);
        vec3 va = pa->velocity;
        vec3 vp = part_velocity;
        if (!exchange(va, vp, n, pa->mass, part_mass, pa->bounce_factor, pb->bounce_factor))
            continue;
        pa->velocity = va;
        // The body takes only the part's share of the change: a part of mass 2 in a body of mass
        // 10 that gains 5 adds 1. A body of no mass is skipped, since the share would divide by
        // zero.
        if (pb->mass != 0)
            pb->velocity = vadd(pb->velocity, vscale(vsub(vp, part_velocity), part_mass / pb->mass));
        float p = PENALTY_STIFFNESS * c.depth;
        if (pa->flags & PENETRATE_PENALTY)
            pa->force_accum = vadd(pa->force_accum, vscale(c.normal, p));
        if (pb->flags & PENETRATE_PENALTY)
            pb->force_accum = vsub(pb->force_accum, vscale(c.normal, p));
    }
    return contacts.count > 0;
}

int objects_collide_pair(object_base* a, object_base* b, phys_object* pa, phys_object* pb, float)
{
    // The results are stored one by one so that all three tests run; joining the calls with ||
    // would stop at the first hit.
    int r1 = b->ops->find_contacts && phys_collide_body(a, b, pa, pb);
    int r2 = a->ops->find_contacts && phys_collide_body(b, a, pb, pa);
    int r3 = spheres_collide(a, b, pa, pb);
    return r1 || r2 || r3;
}
