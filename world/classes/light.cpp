// LIGHT: a level's dynamic light. Each owns one renderer light and keeps
// its position, direction and intensity up to date; its intensity fades
// on request and may flicker. The active LIGHTs stand on a list from
// which the renderer picks the lights of each room it draws.
#include "world/classes/light.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "base/escaped_text.h"
#include "core/keywords.h"
#include "core/memory.h"
#include "core/oat.h"
#include "core/random.h"
#include "graphics/render/frame.h"
#include "graphics/render/lights.h"
#include "graphics/render/render_state.h"
#include "world/actions/message.h"
#include "world/objects/activation.h"
#include "world/objects/object.h"
#include "world/objects/object_naming.h"
#include "world/objects/placement.h"
#include "world/rooms/room.h"

namespace {

// Joins LIGHT objects to the renderer's light nodes. light_create reads the attributes, makes the
// node and places the object. From then on light_tick multiplies base intensity, fade fraction and
// flicker into the node, and carries position and direction from the parent's space to world and
// then eye space. light_message only changes the fraction or starts a fade, which the next tick
// applies. Activation links a light into a circular list around a sentinel, and
// lights_add_for_room walks that list for one room at a time.
constexpr int MAX_AFFECTED_ROOMS = 32;
constexpr float DEFAULT_INTENSITY = 57.7f;

// The values must follow the order of Light_Message_Type, as light_message compares the looked-up
// number with them.
enum light_message_type { SET_INTENSITY_FRACTION, TARGET_INTENSITY_FRACTION };
enum intensity_controller_type { CONTROLLER_NONE, CONTROLLER_FLICKER };

// State of a bounded random walk: value drifts at speed, both kept within their low and high
// limits. The noise is added to the result alone and never stored.
struct light_flicker {
    void (*destroy)(light_flicker* self);  // always null
    float (*evaluate)(light_flicker* self, float dt);
    float value;
    float speed;
    float speed_low, speed_high;
    float range_low, range_high;
    float noise_low, noise_high;
};

struct light_object;

// An entry linked to itself is off the list; the code below tests for that state and restores it.
struct light_links {
    light_links* prev;
    light_links* next;
};

// base must stay the first member, as as_light casts between the two. The brightness shown is the
// product of intensity, fraction and the controller's value.
struct light_object {
    object_base base;
    vec3 local_position;
    vec3 direction;  // unit; unused by POINT lights
    float fraction;  // INTENSITY_FRACTION
    int fading;
    float fade_target;
    float fade_rate;            // fraction per second
    light_flicker* controller;  // null when none
    float intensity;            // LIGHT_INTENSITY
    light_links links;          // on the light list while active
    light_node* light;          // owned
    int affected_count;         // -1 when no AFFECTED_ROOMS were found
    room* affected_rooms[MAX_AFFECTED_ROOMS];
    light_object* self;
};

// The sentinel of the light list.
light_links light_list = {&light_list, &light_list};

// Steps back from the embedded links to the start of the light holding them. The sentinel stands
// in no light, so it must not be passed here.
light_object* from_links(light_links* links)
{
    return reinterpret_cast<light_object*>(reinterpret_cast<char*>(links) - offsetof(light_object, links));
}

// Ends with the entry linked to itself, so a second call changes nothing: light_free may unlink a
// light that was already made inactive.
void unlink(light_links* links)
{
    links->prev->next = links->next;
    links->next->prev = links->prev;
    links->prev = links->next = links;
}

float flicker(light_flicker* c, float dt)
{
    const float r = static_cast<float>(crt_rand());
    // The speed changes by a random amount between -3 and 3 per second: with r at 0 and dt at 0.1
    // it drops by 0.3.
    c->speed += (6.0f * r / CRT_RAND_MAX - 3.0f) * dt;
    if (c->speed < c->speed_low)
        c->speed = c->speed_low;
    else if (c->speed > c->speed_high)
        c->speed = c->speed_high;
    c->value += c->speed * dt;
    // At an end of the range the value is held and the speed turned inwards, so the walk leaves
    // the limit instead of pressing against it.
    if (c->value < c->range_low) {
        c->value = c->range_low;
        c->speed = c->speed < 0 ? -c->speed : c->speed;
    } else if (c->value > c->range_high) {
        c->value = c->range_high;
        c->speed = c->speed > 0 ? -c->speed : c->speed;
    }
    const float r2 = static_cast<float>(crt_rand());
    // A fresh draw spreads the result between noise_low and noise_high around the value. With
    // limits of -0.1 and 0.1, a value of 1.5 gives 1.4 to 1.6, so the result may pass the range.
    return c->value + c->noise_low + r2 * (c->noise_high - c->noise_low) / CRT_RAND_MAX;
}

// Returns null without the field or for a type other than flicker; light_tick then uses a steady
// factor of 1.
light_flicker* controller_read(oat_scope* scope)
{
    if (!oat_find(scope, "INTENSITY_CONTROLLER"))
        return nullptr;
    oat_scope* record = oat_need_record(scope, "INTENSITY_CONTROLLER");
    const int type =
        enum_lookup_field(Light_Intensity_Controller_Type, record, "TYPE", "Light_Intensity_Controller_Type");
    if (type != CONTROLLER_FLICKER)
        return nullptr;
    auto* c = static_cast<light_flicker*>(mem_calloc(1, sizeof(light_flicker)));
    c->evaluate = flicker;
    c->value = 1.0f;
    c->speed_low = -1.0f;
    c->speed_high = 1.0f;
    c->range_low = oat_get_real(record, "RANGE_LOW", 0.0f);
    c->range_high = oat_get_real(record, "RANGE_HIGH", 1.5f);
    c->noise_low = -0.1f;
    c->noise_high = 0.1f;
    return c;
}

// Returns the name's place in the table, which light_create hands to the renderer as the light
// type and compares with LIGHT_POINT. The order of the names must therefore match the renderer's
// constants, and the loop's 5 their number.
int light_type_read(oat_scope* scope)
{
    static constexpr const char* names[] = {"POINT", "DIRECTIONAL", "PLANAR", "PLANAR_FILL",
                                            "INFINITE_DIRECTIONAL"};
    const char* text = oat_get_string(scope, "LIGHT_TYPE", "POINT");
    for (int i = 0; i < 5; ++i)
        if (std::strcmp(text, names[i]) == 0)
            return i;
    refuse_where("ERROR: bad light type", field_where(scope, "LIGHT_TYPE"));
}

void affected_rooms_read(light_object* l, oat_scope* scope)
{
    oat_list* names = oat_get_list(scope, "AFFECTED_ROOMS");
    l->affected_count = 0;
    // The list runs newest first; the rooms keep the file's order.
    for (int i = names->count - 1; i >= 0; --i) {
        const char* name = oat_value_string(names->entries[i].value);
        room* found = room_by_name(name);
        if (!found) {
            std::printf("WARNING: couldn't find room \"%s\"\n", escaped_text(name).c_str());
            continue;
        }
        // Tested before the store, so the array cannot overrun: the 33rd room found is refused.
        // Names that match no room take no place.
        if (l->affected_count == MAX_AFFECTED_ROOMS)
            refuse_value_where("ERROR: more than " + std::to_string(MAX_AFFECTED_ROOMS) + " AFFECTED_ROOMS",
                               names->entries[i].value);
        l->affected_rooms[l->affected_count++] = found;
    }
    // With no room found the light falls back to lighting the room it stands in.
    if (l->affected_count == 0)
        l->affected_count = -1;
}

light_object* as_light(object_base* o) { return reinterpret_cast<light_object*>(o); }

void light_tick(object_base* self, float dt)
{
    light_object* l = as_light(self);
    if (l->fading) {
        float n = l->fraction + l->fade_rate * dt;
        // Looks for a crossing from either side, so a long step ends exactly on the target: from
        // 0.9 towards 1 at 0.5 per second, a dt of 0.4 gives 1.1, which becomes 1.
        if ((l->fraction < l->fade_target && n >= l->fade_target) ||
            (l->fraction > l->fade_target && n <= l->fade_target)) {
            l->fading = 0;
            n = l->fade_target;
        }
        l->fraction = n;
    }
    const float f = l->controller ? l->controller->evaluate(l->controller, dt) : 1.0f;
    light_node* node = l->light;
    node->intensity = f * l->fraction * l->intensity;
    // The world position has to be ready first, as the eye position is worked out from it.
    mat34_transform_point(node->world_position, l->local_position, *self->parent_transform);
    mat34_transform_point(node->eye_position, node->world_position, render.eye_matrix);
    if (node->type != LIGHT_POINT) {
        mat34_rotate_vector(node->world_direction, l->direction, *self->parent_transform);
        // Scaled back to unit length, which the parent's transform need not keep.
        vec3_normalize(node->world_direction);
        mat34_rotate_vector(node->eye_direction, node->world_direction, render.eye_matrix);
        vec3_normalize(node->eye_direction);
    }
    // Keeps the object's room up to date, by which lights without AFFECTED_ROOMS are chosen.
    object_move(self, node->world_position);
}

// Draws nothing itself: the light shows through the node that lights_add_for_room hands over.
void light_draw(object_base*) {}

void light_message(object_base* self, const object_message* message)
{
    if (message->kind != TARGET_LIGHT)
        return;
    light_object* l = as_light(self);
    oat_scope* params = message->params;
    const int contents = enum_lookup_field(Light_Message_Type, params, "CONTENTS", "Light_Message_Type");
    if (contents == SET_INTENSITY_FRACTION) {
        l->fraction = oat_need_real(params, "INTENSITY_FRACTION");
        return;
    }
    const float period = oat_need_real(params, "PERIOD");
    l->fade_target = oat_need_real(params, "INTENSITY_FRACTION");
    if (period <= 0.0f) {  // no time to fade: there at once
        l->fraction = l->fade_target;
        l->fading = 0;
        return;
    }
    l->fading = 1;
    // Going from 0.25 to 1 in 3 seconds gives 0.25 per second; a fade to a lower fraction gets a
    // negative rate.
    l->fade_rate = (l->fade_target - l->fraction) / period;
}

void light_active_changed(object_base* self, int active)
{
    light_links* links = &as_light(self)->links;
    if (!active) {
        unlink(links);
        return;
    }
    // Linking an entry twice would overwrite its neighbours' links and break the circle.
    if (links->next != links)
        return;  // already on the list
    // Goes in right behind the sentinel, so a walk meets the newest light first.
    links->prev = &light_list;
    links->next = light_list.next;
    light_list.next->prev = links;
    light_list.next = links;
}

void light_free(object_base* self)
{
    light_object* l = as_light(self);
    mem_free(l->controller);
    l->controller = nullptr;
    // Must come before the record is freed, or the list would keep pointers into it.
    unlink(&l->links);
    light_node_free(l->light);
    l->light = nullptr;
    object_base_free(self);
}

const object_ops light_ops = {
    .tick = light_tick,
    .draw = light_draw,
    .message = light_message,
    .active_changed = light_active_changed,
};

}  // namespace

object_base* light_create(const object_placement* placement, oat_scope* scope)
{
    auto* l = static_cast<light_object*>(object_alloc_record(sizeof(light_object)));
    object_base_init(&l->base, scope, &light_ops);
    l->base.destroy = light_free;
    l->base.parent_transform = object_copy_parent_transform();
    const int type = light_type_read(scope);
    if (type != LIGHT_POINT) {
        l->direction = *oat_get_vector(scope, "LIGHT_DIR", nullptr);
        vec3_normalize(l->direction);
    }
    l->intensity = oat_get_real(scope, "LIGHT_INTENSITY", DEFAULT_INTENSITY);
    l->fraction = oat_get_real(scope, "INTENSITY_FRACTION", 1.0f);
    l->controller = controller_read(scope);
    // Marks the light as off the list. Without it light_active_changed would take the light for
    // one already linked, and unlink would follow bad pointers.
    l->links.prev = l->links.next = &l->links;
    l->light = light_node_new(type, l->intensity * l->fraction);
    affected_rooms_read(l, scope);
    l->fading = 0;
    l->self = l;
    l->local_position = placement->position;
    // The first placing needs the world position before any tick has worked it out.
    mat34_transform_point(l->light->world_position, l->local_position, *l->base.parent_transform);
    object_place(&l->base, l->light->world_position);
    return &l->base;
}

// Changes the sentinel alone: no light is freed, and the lights' own links stay as they are.
void lights_reset() { light_list.prev = light_list.next = &light_list; }

void lights_add_for_room(room* r)
{
    for (light_links* links = light_list.next; links != &light_list; links = links->next) {
        light_object* l = from_links(links);
        bool lit = false;
        if (l->affected_count == -1) {
            lit = l->base.room == r;
        } else {
            // Stops at the first match, so a room named twice still adds the light once.
            for (int i = 0; i < l->affected_count && !lit; ++i)
                lit = l->affected_rooms[i] == r;
        }
        if (lit)
            light_list_add(l->light);
    }
}
