// The zone classes. Built with the zones.
#pragma once

struct oat_scope;
struct object_base;
struct object_placement;

object_base* water_zone_create(const object_placement* placement, oat_scope* scope);
object_base* linkmask_zone_create(const object_placement* placement, oat_scope* scope);
object_base* flag_zone_create(const object_placement* placement, oat_scope* scope);
object_base* power_zone_create(const object_placement* placement, oat_scope* scope);
object_base* flic_zone_create(const object_placement* placement, oat_scope* scope);
object_base* water_surface_zone_create(const object_placement* placement, oat_scope* scope);
object_base* boyancy_zone_create(const object_placement* placement, oat_scope* scope);
object_base* color_zone_create(const object_placement* placement, oat_scope* scope);
object_base* force_zone_create(const object_placement* placement, oat_scope* scope);
object_base* action_zone_create(const object_placement* placement, oat_scope* scope);
object_base* weapon_zone_create(const object_placement* placement, oat_scope* scope);
object_base* normal_water_zone_create(const object_placement* placement, oat_scope* scope);
object_base* playpen_zone_create(const object_placement* placement, oat_scope* scope);
object_base* sound_zone_create(const object_placement* placement, oat_scope* scope);
object_base* up_from_surface_zone_create(const object_placement* placement, oat_scope* scope);
object_base* death_zone_create(const object_placement* placement, oat_scope* scope);
object_base* damage_zone_create(const object_placement* placement, oat_scope* scope);

// Forgets the reached FLAG_ZONE; called at level start.
void flag_zone_reset();
