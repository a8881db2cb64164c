// BODY_OBJECT and EDIT_OBJECT.
#include "world/bodies/body_object.h"

#include <cstring>
#include <string>
#include <strings.h>

#include "core/memory.h"
#include "core/oat.h"
#include "world/actions/message.h"
#include "world/classes/path.h"
#include "world/classes/pickup.h"
#include "world/objects/activation.h"
#include "world/objects/object_naming.h"
#include "world/objects/placement.h"
#include "world/physics/contact.h"
#include "world/physics/phys_object.h"
#include "world/physics/shape.h"
#include "world/physics/surfaces.h"
#include "world/sound/sound_table.h"
#include "world/world.h"
#include "world/zones/zone_shape.h"

namespace {

// The cast holds because base is the first member of body_object, which is itself the first member
// of edit_object, so one object_base pointer serves both kinds.
body_object* as_body_object(object_base* object) { return reinterpret_cast<body_object*>(object); }

// Matrices here act on row vectors, so row 3 holds the translation.
vec3 world_position(const body& b) { return {b.world.m[3][0], b.world.m[3][1], b.world.m[3][2]}; }

// A body is advanced by one of two routes, split by BODY_TICKED_MOVER: flagged bodies here with
// the tick's dt, the others in body_object_draw with the frame's dt. The two tests must stay
// opposite, or a body would advance twice or not at all.
void body_object_tick(object_base* self, float dt)
{
    body_object* o = as_body_object(self);
    if (o->bdy.flags & BODY_TICKED_MOVER)
        body_object_update(o, dt);
}

void body_object_draw(object_base* self)
{
    body_object* o = as_body_object(self);
    if (!(o->bdy.flags & BODY_TICKED_MOVER))
        body_object_update(o, world.frame_dt);
    body_draw(&o->bdy);
}

body* body_object_get_body(object_base* self) { return &as_body_object(self)->bdy; }

// Mesh and bounds collision go to body_find_contacts. Sphere collision is answered here with at
// most one contact, and world_pass plays no part in it.
void body_object_find_contacts(object_base* self, contact_list* contacts, phys_object* mover, int world_pass)
{
    body_object* o = as_body_object(self);
    if (!o->sphere_collide) {
        body_find_contacts(&o->bdy, contacts, mover, world_pass);
        return;
    }
    collision_shape sphere;
    const vec3 centre = world_position(o->bdy);
    shape_init_sphere(&sphere, centre, o->radius);
    // The normal points from the sphere towards the mover.
    vec3 n;
    if (!shapes_intersect(&n, &sphere, &mover->world_shape, 0))
        return;
    vec3_normalize(n);
    // A full list drops the contact; the test has to come before count++ hands out a slot.
    if (contacts->count >= MAX_CONTACTS)
        return;
    contact& c = contacts->contacts[contacts->count++];
    c = contact{};
    c.point = centre;
    c.normal = n;
    c.face_normal = n;
    c.velocity = o->velocity;
    // The part of the velocity along the normal: n (0, 1, 0) and velocity (3, 2, 0) give 2. It is
    // positive when the sphere moves towards the mover.
    c.normal_speed = n.x * o->velocity.x + n.y * o->velocity.y + n.z * o->velocity.z;
    c.surface = o->sphere_surface;
    c.active = 1;
}

// Yields the pickup only while the player's shape meets a sphere of the object's radius around the
// body. The object keeps ownership and frees the pickup in body_object_free.
void* body_object_interact(object_base* self, phys_object* player_phys, player_object*)
{
    body_object* o = as_body_object(self);
    if (!o->pickup)
        return nullptr;
    collision_shape sphere;
    shape_init_sphere(&sphere, world_position(o->bdy), o->radius);
    return shapes_intersect(nullptr, &sphere, &player_phys->world_shape, 1) ? o->pickup : nullptr;
}

void body_object_for_each_child(object_base* self, object_child_fn fn, void* data)
{
    body_for_each_subobject(&as_body_object(self)->bdy, fn, data);
}

// Messages for a path or an animation list the object does not have are dropped, as are other
// target kinds.
void body_object_message(object_base* self, const object_message* message)
{
    body_object* o = as_body_object(self);
    switch (message->kind) {
    case TARGET_PATH:
        if (o->mover)
            path_message(o->mover, message);
        break;
    case TARGET_BODY: body_handle_message(&o->bdy, message); break;
    case TARGET_BODY_ANIM:
        if (o->bdy.anims)
            body_anim_handle_message(o->bdy.anims, message);
        break;
    default: break;
    }
}

const object_ops body_object_ops = {
    .tick = body_object_tick,
    .draw = body_object_draw,
    .get_body = body_object_get_body,
    .find_contacts = body_object_find_contacts,
    .interact_with_player = body_object_interact,
    .for_each_child = body_object_for_each_child,
    .message = body_object_message,
};

// The box of an EDIT_OBJECT's ZONE: the placement's scale becomes the
// box's size and its position the box's centre; the box's rotation is
// not carried over.
void take_zone_box(object_placement* placement, oat_scope* scope)
{
    oat_set_text(scope, "BODY", "UnitCube");
    zone_shape parsed, placed;
    zone_parse(&parsed, oat_need_value(scope, "ZONE"));
    zone_shape_transform(&placed, &parsed, placement->transform);
    mat34 inverse;
    // The type is tested first, so to_unit is inverted only for a box.
    if (placed.type != ZONE_BOX || !mat34_invert(inverse, placed.to_unit))
        refuse_value_where("CAN'T DO EDIT_OBJ HACK ON THAT TYPE OF ZONE!!", oat_need_value(scope, "ZONE"));
    // The inverse leads from unit space back to the world, so for an unrotated box its diagonal
    // holds half the sizes: 3 on the diagonal gives a scale of 6.
    placement->scale = {2.0f * inverse.m[0][0], 2.0f * inverse.m[1][1], 2.0f * inverse.m[2][2]};
    placement->position = {inverse.m[3][0], inverse.m[3][1], inverse.m[3][2]};
    // Rebuilt so that the matrix agrees with the scale and position just replaced.
    placement_matrix(&placement->transform, placement);
}

}  // namespace

void body_object_init(body_object* o, const object_placement* placement, oat_scope* scope)
{
    object_base_init(&o->base, scope, &body_object_ops);
    o->base.destroy = body_object_free;
    // Must be set before body_object_world is called below, which dereferences it.
    o->base.parent_transform = object_copy_parent_transform();
    const char* model_name = oat_get_string(scope, "BODY", nullptr);
    const int mesh = oat_need_bool(scope, "BODY_COLLIDE");
    const int bounds = oat_need_bool(scope, "BODY_BOUNDS_COLLIDE");
    o->sphere_collide = oat_need_bool(scope, "BODY_SPHERE_COLLIDE");
    if (mesh + bounds + o->sphere_collide > 1) {
        // Named with the lines that set them.
        std::string where;
        // Gathers the place of each key that is set, so the refusal points at all the conflicting
        // lines.
        for (const char* key : {"BODY_COLLIDE", "BODY_BOUNDS_COLLIDE", "BODY_SPHERE_COLLIDE"})
            if (oat_get_bool(scope, key, 0))
                where = with_where(where, field_where(scope, key));
        refuse_where("ERROR: can't have more than one of: BODY_BOUNDS_COLLIDE BODY_SPHERE_COLLIDE "
                     "BODY_COLLIDE",
                     where);
    }
    if (o->sphere_collide) {
        const char* surface = oat_get_string(scope, "BODY_SPHERE_COLLIDE_SURFACE", "NULL");
        // With the name NULL, in any letter case, the lookup is skipped and sphere_surface keeps
        // the value it had.
        if (strcasecmp(surface, "NULL") != 0)
            o->sphere_surface = surface_by_name(surface, field_where(scope, "BODY_SPHERE_COLLIDE_SURFACE"));
    }
    // Scale is left at 1 here because body_init receives the placement's scale separately; putting
    // it in both would apply it twice.
    mat34_from_scale_rot_pos(o->placement_transform, {vec3_one, placement->angles, placement->position});
    o->pickup = pickup_read(&o->base, scope);
    // RADIUS is required only when a sphere test will use it: the pickup's reach or the sphere
    // collision. Both share the one value.
    if (o->pickup || o->sphere_collide)
        o->radius = oat_need_real(scope, "RADIUS");
    if (oat_field_kind(scope, "PATH") != OAT_NONE)
        o->mover = path_create(oat_need_record(scope, "PATH"));
    // A dt of 0 gives the starting matrix without advancing the path's time. The placement
    // transform, parent transform and mover must all be in place by now.
    const mat34 m = body_object_world(o, 0);
    body_init(&o->bdy, model_name, scope, placement->scale, m);
    if (o->bdy.flags & BODY_TICKED_MOVER)
        object_read_frame_tick(&o->base, scope);
    // Uses the body's own world position, so it has to follow body_init.
    object_place(&o->base, world_position(o->bdy));
}

// Refreshes world_transform from the current parent on each call, so a moving parent carries the
// object along. The path's motion is only in the returned matrix, not in world_transform.
mat34 body_object_world(body_object* o, float dt)
{
    mat34_mul(o->world_transform, o->placement_transform, *o->base.parent_transform);
    if (!o->mover)
        return o->world_transform;
    // This is the position from the last body update, since the caller applies the new matrix only
    // after this function returns.
    const vec3 here = world_position(o->bdy);
    for (sound_list* list : {&o->mover->sounds, &o->mover->reverse_sounds, &o->mover->forward_sounds,
                             &o->mover->backward_sounds})
        sound_list_set_position(list, &here);
    vec3 offset;
    quat rotation;
    path_update(o->mover, &offset, &rotation, dt);
    mat33 r;
    quat_to_mat33(r, rotation);
    mat34 motion;
    mat34_from_mat33(motion, r, offset);
    mat34 out;
    // Motion comes first in the product, so the path runs in the placed frame: an offset along x
    // follows the object's own turned x axis.
    mat34_mul(out, motion, o->world_transform);
    return out;
}

// The order matters: the old position is read before body_update overwrites the body's world
// matrix, and the new one after it.
void body_object_update(body_object* o, float dt)
{
    const vec3 old = world_position(o->bdy);
    const mat34 m = body_object_world(o, dt);
    body_update(&o->bdy, dt, m);
    const vec3 now = world_position(o->bdy);
    object_move(&o->base, now);
    // Measured from the displacement, so path and parent motion both count: 0.5 units in 0.1 s
    // give 5. With dt 0 the previous velocity stays, and nothing is divided by zero.
    if (dt > 0)
        o->velocity = {(now.x - old.x) / dt, (now.y - old.y) / dt, (now.z - old.z) / dt};
}

void body_object_free(object_base* object)
{
    body_object* o = as_body_object(object);
    body_free(&o->bdy);
    if (o->mover)
        path_free(o->mover);
    o->mover = nullptr;
    if (o->pickup) {
        // pickup_free releases only what the definition holds; the record needs its own mem_free.
        pickup_free(o->pickup);
        mem_free(o->pickup);
    }
    o->pickup = nullptr;
    object_base_free(object);
}

object_base* body_object_create(const object_placement* placement, oat_scope* scope)
{
    auto* o = static_cast<body_object*>(object_alloc_record(sizeof(body_object)));
    body_object_init(o, placement, scope);
    return &o->base;
}

void edit_object_init(edit_object* e, object_placement* placement, oat_scope* scope)
{
    // Must run first: it rewrites the scope's BODY and the placement, which the records below and
    // body_object_init read.
    if (oat_field_kind(scope, "ZONE") != OAT_NONE)
        take_zone_box(placement, scope);
    e->placement_record = {vec3_one, placement->angles, placement->position};
    const vec3 body_scale = *oat_get_vector(scope, "BODY_SCALE", &vec3_one);
    // The scales multiply per axis: a placement scale of 2 with a BODY_SCALE of 3 is recorded as
    // 6.
    e->body_record = {{placement->scale.x * body_scale.x, placement->scale.y * body_scale.y,
                       placement->scale.z * body_scale.z},
                      *oat_get_vector(scope, "BODY_ROTATION", &vec3_zero),
                      *oat_get_vector(scope, "BODY_OFFSET", &vec3_zero)};
    body_object_init(&e->object, placement, scope);
    const char* name = oat_get_string(scope, "EDIT_OBJECT_NAME", "");
    // Without a name of its own the object is listed under its model's name.
    if (name[0] == '\0')
        name = oat_get_string(scope, "BODY", nullptr);
    std::strncpy(e->name, name, EDIT_OBJECT_NAME_LEN - 1);
    list_push(&world.edit_objects, &e->object.base);
    // Set after body_object_init, which installs body_object_free; with that one left in place the
    // object would be freed while still in world.edit_objects.
    e->object.base.destroy = edit_object_free;
}

void edit_object_free(object_base* object)
{
    // Unlinked before the memory goes, so the list never holds a freed object.
    list_remove(&world.edit_objects, object);
    body_object_free(object);
}

object_base* edit_object_create(const object_placement* placement, oat_scope* scope)
{
    auto* e = static_cast<edit_object*>(object_alloc_record(sizeof(edit_object)));
    // A private copy, because edit_object_init may rewrite the placement and the caller's is
    // const.
    object_placement own = *placement;
    // Cleared again however the construction ends.
    struct nonuniform_scale_window {
        nonuniform_scale_window() { world.body_nonuniform_scale_allowed = 1; }
        ~nonuniform_scale_window() { world.body_nonuniform_scale_allowed = 0; }
    } window;
    edit_object_init(e, &own, scope);
    return &e->object.base;
}
