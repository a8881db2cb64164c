// The zone base: an object that watches a region and runs its class's
// callbacks when an object enters it, stays in it, leaves it or stays out
// of it. Two copies of the region alternate, so a moving zone compares an
// object's previous position with its own previous shape.
#pragma once

#include "core/maths.h"
#include "world/sound/sound_types.h"
#include "world/objects/object.h"

struct id_list;
struct inv_condition;
struct object_placement;
struct phys_object;
struct surface_type;
struct zone_expression;
struct zone_object;

using zone_callback = void (*)(zone_object* zone, phys_object* phys, object_base* object);

struct zone_object {
    object_base base;
    zone_callback enter;
    zone_callback inside;
    zone_callback exit;
    zone_callback outside;
    zone_expression* expression[2];
    int current;  // index of the current expression
    sound_list enter_sounds;
    float enter_trigger_speed;
    sound_list exit_sounds;
    float exit_trigger_speed;
    inv_condition* condition;         // null when none
    surface_type* surface_condition;  // null when none
    id_list* activators;              // empty: the player only
};

// Allocates a zone record of the class's size and runs zone_init.
zone_object* zone_create(size_t size, const object_placement* placement, oat_scope* scope);
void zone_init(zone_object* zone, const object_placement* placement, oat_scope* scope);
void zone_tick(object_base* self, float dt);
void zone_touched(object_base* self, phys_object* phys, object_base* object);
void zone_free(object_base* self);
extern const object_ops zone_ops;

// The zone's transform (its parent transform).
const mat34& zone_transform(const zone_object* zone);
const zone_expression* zone_current(const zone_object* zone);

// The activator test of zones and sensors: with no IDs only the player
// passes, else objects whose ID is listed.
bool activator_passes(const id_list* activators, object_base* object);
// ACTIVATORS of the scope (an empty list when absent).
id_list* activators_read(oat_scope* scope);
void activators_free(id_list* list);

// Behaviours the zone classes and NORMAL_WATER_ZONE share: the water
// below the surface, the surface band, and the palette tint.
void zone_underwater(phys_object* phys);
void zone_water_surface(phys_object* phys);
void zone_set_hue(float red, float green, float blue);

// Water drag: dv = velocity - flow; zero below 0.01, else
// dv x (-(a s^2 + b s) x air resistance / s) with s = |dv|.
void drag_force(vec3* out, const phys_object* phys, const vec3& flow, float quadratic, float linear);
