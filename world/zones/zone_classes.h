// The zone classes. Built with the zones.
#pragma once

#include "world/objects/object_types.h"

struct oat_scope;
struct object_base;
struct object_placement;

// These build zones that carry their own data or share one callback between stages. Each returns
// the object_base inside the new zone, and those that own memory install their own destroy
// function.
object_base* linkmask_zone_create(const object_placement* placement, oat_scope* scope);
object_base* flag_zone_create(const object_placement* placement, oat_scope* scope);
object_base* power_zone_create(const object_placement* placement, oat_scope* scope);
object_base* flic_zone_create(const object_placement* placement, oat_scope* scope);
object_base* force_zone_create(const object_placement* placement, oat_scope* scope);
object_base* action_zone_create(const object_placement* placement, oat_scope* scope);
object_base* weapon_zone_create(const object_placement* placement, oat_scope* scope);
object_base* normal_water_zone_create(const object_placement* placement, oat_scope* scope);
object_base* sound_zone_create(const object_placement* placement, oat_scope* scope);
object_base* damage_zone_create(const object_placement* placement, oat_scope* scope);

// Zones that are their callbacks alone (enter, inside, exit, outside).
extern const object_constructor water_zone_create;
// The definitions are plain const, which in C++ would give them internal linkage. The extern
// declarations here, seen first through the include, make them visible to other source files, so
// the two must stay in step.
extern const object_constructor water_surface_zone_create;
extern const object_constructor boyancy_zone_create;
extern const object_constructor color_zone_create;
extern const object_constructor playpen_zone_create;
extern const object_constructor up_from_surface_zone_create;
extern const object_constructor death_zone_create;

// Forgets the reached FLAG_ZONE; called at level start.
void flag_zone_reset();
