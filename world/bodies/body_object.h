// BODY_OBJECT and EDIT_OBJECT: the plain scenery and prop objects of a
// level, a body placed by the object's placement, optionally moved by a
// path, collidable as a mesh, by bounds or as a sphere, optionally a
// pickup. EDIT_OBJECT is the same object listed in the level-end report
// for the level designers, with non-uniform scale allowed and an option to
// stand in for a box zone.
#pragma once

#include "core/maths.h"
#include "world/bodies/body.h"
#include "world/objects/object.h"

struct oat_scope;
struct object_placement;
struct path;
struct pickup_def;
struct surface_type;

struct body_object {
    object_base base;
    body bdy;
    mat34 placement_transform;  // placement angles and position, scale 1
    mat34 world_transform;      // placement transform, then the parent transform
    path* mover;                // PATH, may be null
    vec3 velocity;              // displacement over the last update / its dt
    pickup_def* pickup;
    float radius;
    int sphere_collide;
    surface_type* sphere_surface;
};

constexpr int EDIT_OBJECT_NAME_LEN = 32;

struct edit_object {
    body_object object;
    char name[EDIT_OBJECT_NAME_LEN];
    scale_rot_pos placement_record;  // scale (1, 1, 1), placement angles and position
    scale_rot_pos body_record;       // placement scale x BODY_SCALE, BODY_ROTATION, BODY_OFFSET
};

// Constructor of BODY_OBJECT (also OBJECT_TYPE BODY).
object_base* body_object_create(const object_placement* placement, oat_scope* scope);
// Constructor of EDIT_OBJECT (also OBJECT_TYPE EDIT).
object_base* edit_object_create(const object_placement* placement, oat_scope* scope);
// The three orientation angles of an EDIT_OBJECT, printed by the level-end dump.
vec3 edit_object_angles(const object_base* object);

void body_object_init(body_object* object, const object_placement* placement, oat_scope* scope);
void edit_object_init(edit_object* object, object_placement* placement, oat_scope* scope);
void body_object_free(object_base* object);
void edit_object_free(object_base* object);
// The world transform with the path's motion for dt.
mat34 body_object_world(body_object* object, float dt);
void body_object_update(body_object* object, float dt);
