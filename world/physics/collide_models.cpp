// Sphere contacts with posed models.
#include "world/physics/collide_models.h"

#include <cmath>
#include <memory>
#include <unordered_map>
#include <vector>

#include "core/quat.h"
#include "graphics/models/model.h"
#include "world/paths/pose_velocity.h"
#include "world/physics/collide_mesh.h"
#include "world/physics/part_properties.h"
#include "world/physics/phys_object.h"
#include "world/physics/shape.h"
#include "core/maths.h"

namespace {

// Gathers contacts between a body's sphere and the parts of a posed model. For exact tests a part
// is first rejected by its bounding sphere, then the sphere is carried into part space by the
// inverse pose, tested there, and the new contacts are carried back to the world with the part's
// motion added. Skinned models are tested against faces gathered once per model and kept in a
// shared table until it is reset. A coarser route skips the faces and treats each bone as a
// sphere.
constexpr float BOUNDS_GROWTH = 1.05f;

// The centre, radius and faces are in the bone's rest space; index selects both the pose matrix
// and the part properties.
struct skinned_part {
    int index;
    vec3 centre;
    float radius;
    std::vector<collide_face> faces;
};

// The collision parts of the skinned models met so far.
std::unordered_map<const model*, std::vector<skinned_part>> skinned_parts;

// The range is half open, and a bone with no first vertex owns nothing.
bool owns(const model_bone& bone, const skinned_vertex* v)
{
    return bone.first_own_vertex && v >= bone.first_own_vertex &&
           v < bone.first_own_vertex + bone.own_vertex_count;
}

// Built on the first request and looked up by the model's address afterwards. A different model
// later placed at the same address would get the old faces, which is why the table has to be
// cleared when models go away. The reference stays valid while other models are added, because an
// unordered_map does not move its elements.
const std::vector<skinned_part>& parts_of(const model* m)
{
    auto found = skinned_parts.find(m);
    if (found != skinned_parts.end())
        return found->second;
    std::vector<skinned_part>& out = skinned_parts[m];
    for (const model_bone& bone : m->bones) {
        skinned_part part{bone.index, bone.sphere_centre, bone.sphere_radius, {}};
        for (const bone_triangle& t : bone.triangles) {
            // Triangles that span two bones are left out, since they bend with the pose and have
            // no fixed shape in one bone's space.
            const skinned_vertex* v[3] = {t.corners[0].vertex, t.corners[1].vertex, t.corners[2].vertex};
            if (!owns(bone, v[0]) || !owns(bone, v[1]) || !owns(bone, v[2]))
                continue;
            part.faces.push_back({{v[0]->rest, v[1]->rest, v[2]->rest}, COLLIDE_FACE_ON});
        }
        // Bones without faces are added too, so there is one entry for each bone.
        out.push_back(std::move(part));
    }
    return out;
}

// Collision is the default: a part is switched off only by an existing entry that lacks the flag.
bool part_collides(const part_properties* parts, int k)
{
    if (!parts || k < 0 || k >= parts->count)
        return true;
    return parts->entries[k].flags & PART_COLLISION;
}

// Stands for the scale of the whole matrix, which holds when all three rows have the same length.
float row_length(const mat34& m) { return vec3_length({m.m[0][0], m.m[0][1], m.m[0][2]}); }

vec3 translation(const mat34& m) { return {m.m[3][0], m.m[3][1], m.m[3][2]}; }

// Rows are brought to unit length first, so that scale in the pose does not reach the quaternion.
quat rotation_of(const mat34& m)
{
    mat33 rows;
    for (int r = 0; r < 3; ++r) {
        vec3 row{m.m[r][0], m.m[r][1], m.m[r][2]};
        vec3_normalize(row);
        rows.m[r][0] = row.x;
        rows.m[r][1] = row.y;
        rows.m[r][2] = row.z;
    }
    quat q;
    quat_from_mat33(q, rows);
    return q;
}

// False when the grown bounding sphere of the part cannot reach the sphere.
bool within_bounds(const mat34& m, const vec3& centre, float radius, const collision_shape* sphere)
{
    vec3 c;
    mat34_transform_point(c, centre, m);
    // A part of radius 2 at scale 1 and a sphere of radius 0.5 give 2 * 1.05 + 0.5 = 2.6, so
    // centres must be less than 2.6 apart. Comparing squares avoids a root.
    float reach = radius * BOUNDS_GROWTH * row_length(m) + sphere->sphere.radius;
    return reach * reach > vlength_sq(vsub(sphere->sphere.centre, c));
}

// Takes the contacts from first on from part space to the world.
void contacts_to_world(contact_list* list, int first, const mat34& m, const mat34& m0, float dt, int part,
                       bool spin)
{
    vec3 linear;
    vec3 omega;
    // The previous pose m0 comes first and the current m second; swapping them would reverse the
    // motion.
    pose_velocity(&linear, &omega, translation(m0), translation(m), rotation_of(m0), rotation_of(m), dt);
    for (int i = first; i < list->count; ++i) {
        contact& c = list->contacts[i];
        vec3 rotated;
        // Taken before the point is overwritten on the next step: this is the contact's offset
        // from the part's origin, turned to the world but not moved, as the cross product below
        // needs.
        mat34_rotate_vector(rotated, c.point, m);
        mat34_transform_point(c.point, c.point, m);
        vec3 n;
        mat34_rotate_vector(n, c.normal, m);
        // The matrix may scale, and normal_speed is a true speed only along a unit normal.
        vec3_normalize(n);
        c.normal = n;
        mat34_rotate_vector(n, c.face_normal, m);
        vec3_normalize(n);
        c.face_normal = n;
        // For a spin of (0, 2, 0) and an offset of (3, 0, 0) the cross product adds (0, 0, -6) to
        // the part's linear velocity.
        c.velocity = vadd(linear, vcross(omega, rotated));
        c.normal_speed = vdot(c.normal, c.velocity);
        // The spin has already gone into the contact's velocity either way; the flag decides only
        // whether it is also reported on its own.
        c.angular_velocity = spin ? omega : vec3_zero;
        c.part = part;
    }
}

// The sphere must already be in the part's space. Returns how many contacts were added, and stops
// early when the list is full.
int collide_part_faces(contact_list* list, const skinned_part& part, const collision_shape* local)
{
    int added = 0;
    for (const collide_face& f : part.faces) {
        if (!(f.flags & COLLIDE_FACE_ON))
            continue;
        collision_shape tri;
        shape_init_triangle(&tri, f.p[0], f.p[1], f.p[2], 0);
        vec3 point;
        vec3 normal;
        if (!sphere_hit_triangle(&point, &normal, local, &tri, 1))
            continue;
        contact* c = contact_append(list);
        if (!c)
            break;
        c->point = point;
        c->normal = normal;
        c->face_normal = normal;
        c->depth = local->sphere.radius - vec3_length(vsub(point, local->sphere.centre));
        c->part = part.index;
        // Points into the cached part, not to a copy; surface_speed reads the corners through it
        // later.
        c->face = const_cast<collide_face*>(&f);
        ++added;
    }
    return added;
}

// The skinned part's contacts; returns the index of the first one added.
int collide_skinned_part(contact_list* list, const skinned_part& part, const mat34& m, const mat34& m0,
                         const part_properties* parts, const collision_shape* sphere, float dt)
{
    // Each early return hands back the count as it stood, so a caller sees that nothing was added
    // when the result equals list->count.
    int first = list->count;
    if (!within_bounds(m, part.centre, part.radius, sphere))
        return first;
    mat34 inverse;
    // A pose that cannot be inverted, such as one scaled to zero, gives no contacts.
    if (!mat34_invert(inverse, m))
        return first;
    collision_shape local;
    shape_transform(&local, sphere, inverse);
    if (collide_part_faces(list, part, &local) == 0)
        return first;
    contacts_to_world(list, first, m, m0, dt, part.index, false);
    surface_type* surface = parts && part.index < parts->count ? parts->entries[part.index].surface : nullptr;
    // Faces carry no surface of their own, so all contacts of a part take the one from its
    // properties, or null without an entry.
    for (int i = first; i < list->count; ++i)
        list->contacts[i].surface = surface;
    return first;
}

// Both poses are needed, because a part's velocity is the difference between them.
bool pose_has(const model_pose* pose, int k)
{
    return k >= 0 && k < pose->current.count() && k < pose->previous.count();
}

// The vertical speed of the height-field surface at a contact.
float surface_speed(const height_field_motion* field, const mat34& to_sampling, const contact& c)
{
    // Asks the wave for the speed at the face's three corners, then puts each speed in place of
    // the height, which makes a plane over (x, z). Its height at the contact is the interpolated
    // speed.
    vec3 at;
    mat34_transform_point(at, c.point, to_sampling);
    vec3 s[3];
    float w[3];
    for (int k = 0; k < 3; ++k) {
        mat34_transform_point(s[k], c.face->p[k], field->transform);
        w[k] = field->vertical_speed(field->wave, s[k].x, s[k].z);
    }
    vec3 a{s[0].x, w[0], s[0].z};
    vec3 b{s[1].x, w[1], s[1].z};
    vec3 d{s[2].x, w[2], s[2].z};
    vec3 n = vcross(vsub(d, b), vsub(a, b));
    vec3_normalize(n);
    // With corner speeds 1 at (0, 0), 3 at (2, 0) and 1 at (0, 2), a contact at (1, 0) gets 2. A
    // plane close to vertical is left to the code below, as dividing by a tiny n.y would blow the
    // speed up.
    if (std::fabs(n.y) >= 0.01f)
        return b.y - (n.x * (at.x - b.x) + n.z * (at.z - b.z)) / n.y;
    // A plane on its edge: along the longer of the two edges from vertex 1.
    float to_a = std::hypot(a.x - b.x, a.z - b.z);
    float to_d = std::hypot(d.x - b.x, d.z - b.z);
    const vec3& e = to_a > to_d ? a : d;
    float len = std::max(to_a, to_d);
    if (len <= 0)
        return b.y;
    // The fraction of the way from vertex 1 along the chosen edge; 0.5 between speeds 1 and 3
    // gives 2.
    float t = ((at.x - b.x) * (e.x - b.x) + (at.z - b.z) * (e.z - b.z)) / (len * len);
    return b.y + t * (e.y - b.y);
}

void bone_contacts(contact_list* list, const model_pose* pose, const part_properties* parts,
                   const phys_object* body, const struct capsule* cap)
{
    // Works on bone spheres only, so it needs no faces and no inverse pose. With a capsule given,
    // that replaces the body's sphere in the per-bone test, though the early test on the whole
    // model still uses the sphere.
    const model* m = pose->mdl;
    const vec3 c0 = body->world_shape.sphere.centre;
    const float radius = body->world_shape.sphere.radius;
    if (m->type == model_type::skinned) {
        vec3 centre;
        mat34_transform_point(centre, m->sphere_centre, pose->world);
        float reach = m->sphere_radius * row_length(pose->world) + radius;
        if (reach * reach < vlength_sq(vsub(c0, centre)))
            return;
    }
    for (const model_bone& bone : m->bones) {
        int k = bone.index;
        if (!part_collides(parts, k) || !pose_has(pose, k))
            continue;
        const mat34& cur = pose->current[k];
        const mat34& prev = pose->previous[k];
        vec3 c;
        mat34_transform_point(c, bone.sphere_centre, cur);
        // Lets the properties enlarge or shrink a bone's sphere; parts without an entry keep their
        // size.
        float scale = parts && k < parts->count ? parts->entries[k].bounds_scale : 1.0f;
        float r = scale * bone.sphere_radius * row_length(cur);
        vec3 normal;
        float depth;
        if (cap) {
            vec3 out_normal;
            if (!capsule_hit_sphere(&depth, &out_normal, cap, c, r))
                continue;
            // Turned round so that both branches give a normal from the bone towards the body,
            // which the contact point below relies on.
            normal = vneg(out_normal);
        } else {
            vec3 d = vsub(c0, c);
            float sq = vlength_sq(d);
            // Written as a negation so that a NaN distance is rejected as well.
            if (!(sq < (radius + r) * (radius + r)))
                continue;
            float len = std::sqrt(sq);
            // A centre on the bone's centre is pushed along up.
            normal = len > 0 ? vscale(d, 1.0f / len) : vec3{0, 1, 0};
            depth = radius + r - len;
        }
        // A zero frame time gives no speed: the contact is dropped.
        if (!(pose->frame_time > 0))
            continue;
        contact* out = contact_append(list);
        if (!out)
            return;
        out->normal = normal;
        out->point = vadd(c, vscale(normal, r));
        // Only the movement of the bone's origin counts here; its turning adds nothing.
        out->velocity = vscale(vsub(translation(cur), translation(prev)), 1.0f / pose->frame_time);
        out->normal_speed = vdot(normal, out->velocity);
        out->face_normal = normal;
        out->depth = depth;
        out->surface = parts && k < parts->count ? parts->entries[k].surface : nullptr;
        out->part = k;
        // Takes back the contact just appended, which is the last one in the list, so a broken
        // pose cannot pass NaN on.
        if (std::isnan(out->normal_speed))
            --list->count;
    }
}

}  // namespace

// Contacts from skinned faces keep pointers into this table, so none may be used after the call.
void collide_models_reset() { skinned_parts.clear(); }

void collide_rigid_part(contact_list* list, const mesh* part, const mat34& m, const mat34& m0,
                        const collision_shape* sphere, float dt)
{
    if (!part->root || !within_bounds(m, part->sphere_centre, part->sphere_radius, sphere))
        return;
    mat34 inverse;
    if (!mat34_invert(inverse, m))
        return;
    collision_shape local;
    shape_transform(&local, sphere, inverse);
    int first = list->count;
    // The node walk is called directly, because its contacts are still in part space and get their
    // motion from contacts_to_world.
    collide_sphere_node(list, part->root, &local);
    if (list->count == first)
        return;
    contacts_to_world(list, first, m, m0, dt, part->index, true);
}

void collide_model_parts(contact_list* list, const model_pose* pose, const part_properties* parts,
                         const phys_object* body)
{
    const model* m = pose->mdl;
    const collision_shape* sphere = &body->world_shape;
    // Rigid parts bring their own BSP trees, while skinned ones go through the cached faces; both
    // skip parts without the collision flag or without a pose.
    if (m->type == model_type::rigid) {
        for (const mesh& part : m->parts)
            if (part_collides(parts, part.index) && pose_has(pose, part.index))
                collide_rigid_part(list, &part, pose->current[part.index], pose->previous[part.index], sphere,
                                   pose->frame_time);
        return;
    }
    for (const skinned_part& part : parts_of(m))
        if (part_collides(parts, part.index) && pose_has(pose, part.index))
            collide_skinned_part(list, part, pose->current[part.index], pose->previous[part.index], parts,
                                 sphere, pose->frame_time);
}

void collide_heightfield_parts(contact_list* list, const model_pose* pose, const part_properties* parts,
                               const phys_object* body, const height_field_motion* field)
{
    // Rigid models are left out because the wave speed is read from the contact's face, which only
    // the skinned route sets.
    const model* m = pose->mdl;
    if (m->type != model_type::skinned)
        return;
    for (const skinned_part& part : parts_of(m)) {
        if (!part_collides(parts, part.index) || !pose_has(pose, part.index))
            continue;
        const mat34& cur = pose->current[part.index];
        int first = collide_skinned_part(list, part, cur, pose->previous[part.index], parts,
                                         &body->world_shape, pose->frame_time);
        // Without a field the contacts stay in the list with the motion of the pose alone.
        if (first == list->count || !field || !field->vertical_speed)
            continue;
        mat34 t;
        // Leads from the sampling space through the part to the world; its inverse brings a world
        // contact back to where the wave is sampled.
        mat34_mul(t, field->inverse, cur);
        mat34 to_sampling;
        if (!mat34_invert(to_sampling, t))
            continue;
        for (int i = first; i < list->count; ++i) {
            contact& c = list->contacts[i];
            float w = surface_speed(field, to_sampling, c);
            vec3 up;
            // The speed is vertical in the sampling space, so it has to be turned to the world
            // before it is added.
            mat34_rotate_vector(up, {0, w, 0}, t);
            c.velocity = vadd(c.velocity, up);
            // Must follow the change of velocity, or the contact would keep the speed of the pose
            // without the wave.
            c.normal_speed = vdot(c.normal, c.velocity);
        }
    }
}

void collide_model_bounds(contact_list* list, const model_pose* pose, const part_properties* parts,
                          const phys_object* body)
{
    if (body->flags & SKINNY_OBJECT) {
        capsule cap;
        const sphere_shape& s = body->world_shape.sphere;
        // The capsule stands in for the sphere of a skinny body, built from the same centre, its
        // radius and half that radius. It lives only for this call.
        capsule_init(&cap, s.centre, s.radius, 0.5f * s.radius);
        bone_contacts(list, pose, parts, body, &cap);
        return;
    }
    bone_contacts(list, pose, parts, body, nullptr);
}
