// The zone base.
#include "world/zones/zone.h"

#include <cmath>
#include <string_view>

#include "core/oat.h"
#include "world/actions/object_id.h"
#include "world/classes/class_sounds.h"
#include "world/sound/sound_def.h"
#include "world/game_hooks.h"
#include "world/sound/sound_table.h"
#include "world/objects/activation.h"
#include "world/objects/object_naming.h"
#include "world/objects/placement.h"
#include "world/physics/phys_object.h"
#include "world/physics/surfaces.h"
#include "core/maths.h"
#include "world/zones/inv_condition.h"
#include "world/zones/zone_expr.h"

// Turns the motion of bodies through a region into enter, inside, exit and outside callbacks. Each
// tick switches to the other of two region copies and places it by the zone's transform, so the
// copy left behind still shows the previous placement. A touch tests the body's old position
// against the previous copy and its new one against the current copy, and the two answers pick the
// callbacks. zone_init must run before either, as it builds both copies, the conditions and the
// activator list that zone_free later releases.
const object_ops zone_ops = {
    .tick = zone_tick,
    .touched = zone_touched,
};

namespace {

vec3 reference_point(const zone_object* zone, const zone_expression* expression)
{
    vec3 local, world_point;
    zone_expr_ref_point(expression, &local);
    mat34_transform_point(world_point, local, zone_transform(zone));
    return world_point;
}

// A contact counts only if it carries a surface; contacts without one are passed over.
bool touches_a_surface(const phys_object* phys)
{
    for (int i = 0; i < phys->contacts.count; ++i)
        if (phys->contacts.contacts[i].surface)
            return true;
    return false;
}

// The sounds of an entry or an exit, for a body that makes sounds and,
// with a trigger speed, only when the player falls or rises faster.
void play_crossing_sounds(const sound_list* sounds, float trigger_speed, const phys_object* phys)
{
    if (!phys->make_sound)
        return;
    // A trigger speed of zero switches the speed test off. The speed is the player's, even when
    // another body crosses; with no player it counts as 0, so a positive trigger keeps the sounds
    // silent. With trigger 3, a fall at -4 plays them and one at -3 does not.
    if (trigger_speed != 0.0f) {
        const phys_object* player = world_player_phys();
        const float vertical = player ? std::fabs(player->velocity.y) : 0.0f;
        if (!(vertical > trigger_speed))
            return;
    }
    for (int i = 0; i < sounds->count; ++i) {
        sound_set_position(sounds->indices[i], &phys->position);
        sound_play(sounds->indices[i]);
    }
}

}  // namespace

const mat34& zone_transform(const zone_object* zone) { return *zone->base.parent_transform; }

const zone_expression* zone_current(const zone_object* zone) { return zone->expression[zone->current]; }

// size must cover at least a zone_object, and a class's larger record must begin with one, since
// the result is cast to it.
zone_object* zone_create(size_t size, const object_placement* placement, oat_scope* scope)
{
    auto* zone = static_cast<zone_object*>(object_alloc_record(size));
    zone_init(zone, placement, scope);
    return zone;
}

// The four callbacks are not set here: they are the class's to fill in, and zone_touched skips
// those that are null.
void zone_init(zone_object* zone, const object_placement* placement, oat_scope* scope)
{
    object_base_init(&zone->base, scope, &zone_ops);
    zone->base.destroy = zone_free;
    object_read_frame_tick(&zone->base, scope);
    zone->base.parent_transform = object_copy_parent_transform();
    mat34 placed;
    placement_matrix(&placed, placement);
    // The value is parsed twice so that each copy owns its expression and can be placed and freed
    // alone. Both are placed now, so a touch before the first tick finds two valid shapes.
    for (zone_expression*& expression : zone->expression) {
        expression = zone_expr_parse(oat_need_value(scope, "ZONE"));
        zone_expr_bake(expression, placed);
        zone_expr_place(expression, zone_transform(zone));
    }
    zone->current = 1;
    sound_list_parse(&zone->enter_sounds, scope, "ENTER_SOUND", "ENTER_SOUNDS", ZONE_SOUND_FLAGS);
    zone->enter_trigger_speed = oat_get_real(scope, "ENTER_SOUND_TRIGGER_SPEED", 0.0f);
    sound_list_parse(&zone->exit_sounds, scope, "EXIT_SOUND", "EXIT_SOUNDS", ZONE_SOUND_FLAGS);
    zone->exit_trigger_speed = oat_get_real(scope, "EXIT_SOUND_TRIGGER_SPEED", 0.0f);
    zone->condition = inv_condition_read(scope);
    const char* surface = oat_get_string(scope, "SURFACE_CONDITION", "NULL");
    zone->surface_condition = std::string_view(surface) == "NULL"
                                  ? nullptr
                                  : surface_by_name(surface, field_where(scope, "SURFACE_CONDITION"));
    zone->activators = activators_read(scope);
    object_place(&zone->base, reference_point(zone, zone->expression[1]));
}

void zone_tick(object_base* self, float)
{
    auto* zone = reinterpret_cast<zone_object*>(self);
    // Flips between 0 and 1. After zone_init current is 1, so the first tick places copy 0 and
    // leaves copy 1 as the previous shape. Flipping after placing would overwrite the wrong copy.
    zone->current = 1 - zone->current;
    zone_expr_place(zone->expression[zone->current], zone_transform(zone));
    object_move(self, reference_point(zone, zone->expression[zone->current]));
}

void zone_touched(object_base* self, phys_object* phys, object_base* object)
{
    auto* zone = reinterpret_cast<zone_object*>(self);
    if (!activator_passes(zone->activators, object))
        return;
    bool was = zone_expr_contains(zone->expression[1 - zone->current], phys->old_position);
    bool now = zone_expr_contains(zone->expression[zone->current], phys->position);
    if (zone->surface_condition) {
        // One contact test narrows both answers, so landing or lifting off while staying inside
        // counts as neither an entry nor an exit.
        const bool on_surface = touches_a_surface(phys);
        was = was && on_surface;
        now = now && on_surface;
    }
    if (now && !was) {
        const inv_condition* c = zone->condition;
        // The inventory condition holds back only the entry sounds and the enter callback. Inside,
        // exit and outside run whether or not it was met.
        if (!c || world_game.inventory_has_item(c->item_id, c->count)) {
            if (c && c->delete_flag)
                inv_condition_consume(c);
            play_crossing_sounds(&zone->enter_sounds, zone->enter_trigger_speed, phys);
            if (zone->enter)
                zone->enter(zone, phys, object);
        }
    }
    // Runs in the same call as an entry too, right after enter.
    if (now && zone->inside)
        zone->inside(zone, phys, object);
    if (was && !now) {
        play_crossing_sounds(&zone->exit_sounds, zone->exit_trigger_speed, phys);
        if (zone->exit)
            zone->exit(zone, phys, object);
    }
    // On an exit this follows the exit callback in the same call.
    if (!now && zone->outside)
        zone->outside(zone, phys, object);
}

// Both expression copies are freed, as each was parsed on its own. The base goes last, after the
// zone's own fields have been read.
void zone_free(object_base* self)
{
    auto* zone = reinterpret_cast<zone_object*>(self);
    for (zone_expression*& expression : zone->expression) {
        zone_expr_free(expression);
        expression = nullptr;
    }
    sound_list_release(&zone->enter_sounds);
    sound_list_release(&zone->exit_sounds);
    inv_condition_free(zone->condition);
    zone->condition = nullptr;
    activators_free(zone->activators);
    zone->activators = nullptr;
    object_base_free(self);
}

// activators must not be null, though it may be empty. A null object fails the player test, but
// with listed IDs object is read directly and must be valid.
bool activator_passes(const id_list* activators, object_base* object)
{
    if (activators->ids.empty())
        return object && object == world_player_object();
    return id_list_contains(activators, object->id);
}

// The caller owns the list and gives it back through activators_free.
id_list* activators_read(oat_scope* scope)
{
    auto* list = new id_list;
    id_list_read(list, oat_get_list(scope, "ACTIVATORS"));
    return list;
}

void activators_free(id_list* list) { delete list; }

void drag_force(vec3* out, const phys_object* phys, const vec3& flow, float quadratic, float linear)
{
    const vec3 dv = vsub(phys->velocity, flow);
    const float s = std::sqrt(vlength_sq(dv));
    // Also keeps the division by s below away from zero.
    if (s < 0.01f) {
        *out = {0, 0, 0};
        return;
    }
    *out = vscale(dv, -(quadratic * s * s + linear * s) * phys->air_resistance_factor / s);
}
