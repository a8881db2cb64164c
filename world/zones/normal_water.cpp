// NORMAL_WATER_ZONE: a body of water made of four boxes cut from one
// ZONE box: a tint for the eyes, the water below, the surface band and a
// lift that grows with depth.
#include <cmath>
#include <string>

#include "core/oat.h"
#include "world/actions/object_id.h"
#include "world/game_hooks.h"
#include "world/objects/activation.h"
#include "world/objects/placement.h"
#include "world/physics/phys_object.h"
#include "world/physics/physics.h"
#include "core/maths.h"
#include "world/zones/zone.h"
#include "world/zones/zone_classes.h"
#include "world/zones/zone_shape.h"
#include "world/objects/object_naming.h"

namespace {

// Splits one box of water into four overlapping slices and gives each its own effect on the bodies
// that touch it. Creation cuts the slices in the box's own space and bakes the placement into
// them; later uses apply the parent transform afresh, so the water follows its parent. The touch
// handler first checks the activators, then tests each enabled slice on its own, so one body can
// get several effects in a call. The enum order indexes the boxes, the use flags and the corner
// table alike, so all of them must change together.
enum water_box { COLOUR_BOX, UNDERWATER_BOX, SURFACE_BOX, BUOYANCY_BOX, WATER_BOXES };

// Below the surface, the lift grows by this much per unit of depth.
constexpr float LIFT_PER_DEPTH = 2.5f;

// base must stay the first member, because the callbacks cast between object_base and normal_water
// pointers.
struct normal_water {
    object_base base;
    zone_shape boxes[WATER_BOXES];  // baked with the placement
    int use[WATER_BOXES];           // USE_COLOR, USE_UNDERWATER, USE_SURFACE, USE_BOYANCY
    id_list* activators;
};

// Returns a moved copy and leaves the baked box alone, so the parent's motion does not pile up
// from call to call.
zone_shape placed_box(const normal_water* water, int which)
{
    zone_shape moved;
    zone_shape_transform(&moved, &water->boxes[which], *water->base.parent_transform);
    return moved;
}

vec3 underwater_centre(const normal_water* water)
{
    const zone_shape box = placed_box(water, UNDERWATER_BOX);
    vec3 centre;
    zone_shape_center(&box, &centre);
    return centre;
}

void normal_water_tick(object_base* self, float)
{
    object_move(self, underwater_centre(reinterpret_cast<normal_water*>(self)));
}

void normal_water_touched(object_base* self, phys_object* phys, object_base* object)
{
    auto* water = reinterpret_cast<normal_water*>(self);
    if (!activator_passes(water->activators, object))
        return;
    // Only the player's body changes the tint, and only on crossing the box. Both positions are
    // tested against the box as it is now placed.
    if (water->use[COLOUR_BOX] && phys == world_player_phys()) {
        const zone_shape box = placed_box(water, COLOUR_BOX);
        const bool was = zone_shape_contains(&box, phys->old_position);
        const bool now = zone_shape_contains(&box, phys->position);
        if (now && !was)
            zone_set_hue(0.8f, 0.8f, 1.0f);
        // Leaving puts the hue back to full white.
        if (was && !now)
            zone_set_hue(1.0f, 1.0f, 1.0f);
    }
    if (water->use[UNDERWATER_BOX]) {
        const zone_shape box = placed_box(water, UNDERWATER_BOX);
        if (zone_shape_contains(&box, phys->position))
            zone_underwater(phys);
    }
    if (water->use[SURFACE_BOX]) {
        const zone_shape box = placed_box(water, SURFACE_BOX);
        if (zone_shape_contains(&box, phys->position))
            zone_water_surface(phys);
    }
    if (water->use[BUOYANCY_BOX]) {
        const zone_shape box = placed_box(water, BUOYANCY_BOX);
        if (zone_shape_contains(&box, phys->position)) {
            vec3 lo, hi, gravity;
            zone_box_bounds(&box, &lo, &hi);
            phys_gravity_force(&gravity, phys);
            // The lift is a multiple of the body's own gravity force, turned against it. At the
            // top of the box it is -1, which just offsets gravity; 0.4 below the top it is -(1 +
            // 2.5 x 0.4) = -2, a net push upwards as strong as gravity. It is added to
            // force_accum, so other forces are kept.
            const float lift = -(1.0f + LIFT_PER_DEPTH * (hi.y - phys->position.y));
            phys->force_accum = vadd(phys->force_accum, vscale(gravity, lift));
        }
    }
}

// The boxes are held by value and need no release. The base goes last, since the water's own
// fields are read before it.
void normal_water_free(object_base* self)
{
    auto* water = reinterpret_cast<normal_water*>(self);
    activators_free(water->activators);
    water->activators = nullptr;
    object_base_free(self);
}

const object_ops normal_water_ops = {
    .tick = normal_water_tick,
    .touched = normal_water_touched,
};

}  // namespace

object_base* normal_water_zone_create(const object_placement* placement, oat_scope* scope)
{
    auto* water = static_cast<normal_water*>(object_alloc_record(sizeof(normal_water)));
    object_base_init(&water->base, scope, &normal_water_ops);
    water->base.destroy = normal_water_free;
    object_read_frame_tick(&water->base, scope);
    // Must be set before underwater_centre is called below, as placed_box reads through it.
    water->base.parent_transform = object_copy_parent_transform();
    water->use[COLOUR_BOX] = oat_get_bool(scope, "USE_COLOR", 1);
    water->use[UNDERWATER_BOX] = oat_get_bool(scope, "USE_UNDERWATER", 1);
    water->use[SURFACE_BOX] = oat_get_bool(scope, "USE_SURFACE", 1);
    water->use[BUOYANCY_BOX] = oat_get_bool(scope, "USE_BOYANCY", 1);
    water->activators = activators_read(scope);

    zone_shape zone;
    zone_parse(&zone, oat_need_value(scope, "ZONE"));
    // The slices are built from two opposite corners, which other shapes do not supply.
    if (zone.type != ZONE_BOX)
        refuse_value_where("NORMAL_WATER can only use ZONE box", oat_need_value(scope, "ZONE"));
    vec3 lo, hi;
    zone_box_bounds(&zone, &lo, &hi);
    const float h = hi.y;
    // With the zone's top h at 10, the tint reaches up to 9.75, the underwater box up to 9.7, the
    // surface band runs from 9.7 to 10.3 and the buoyancy box from 9.7 to 10.1. A body at 9.72 is
    // thus tinted, in the surface band and lifted, but not underwater.
    const vec3 corners[WATER_BOXES][2] = {
        {lo, {hi.x, h - 0.25f, hi.z}},
        {lo, {hi.x, h - 0.3f, hi.z}},
        {{lo.x, h - 0.3f, lo.z}, {hi.x, h + 0.3f, hi.z}},
        {{lo.x, h - 0.3f, lo.z}, {hi.x, h + 0.1f, hi.z}},
    };
    mat34 placed;
    placement_matrix(&placed, placement);
    for (int i = 0; i < WATER_BOXES; ++i) {
        zone_shape local;
        zone_shape_box(&local, corners[i][0], corners[i][1]);
        zone_shape_transform(&water->boxes[i], &local, placed);
    }
    // Needs the baked boxes from the loop above, because the object sits at the centre of the
    // underwater one.
    object_place(&water->base, underwater_centre(water));
    return &water->base;
}
