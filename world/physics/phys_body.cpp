// The physical body: its attributes, set-up, reset and moves that are
// not steps.
#include "world/physics/physics.h"

#include <cstdio>
#include <cstring>

#include "base/escaped_text.h"
#include "core/exit.h"
#include "core/oat.h"
#include "world/bodies/orient.h"
#include "world/objects/activation.h"
#include "world/objects/object_naming.h"
#include "world/physics/room_physics.h"
#include "world/physics/surfaces.h"
#include "world/rooms/room.h"
#include "world/sound/sound_table.h"
#include "core/maths.h"
#include "world/world.h"

namespace {

// One boolean attribute and the flag bit it sets. A required one has to be in the scope; an
// optional one falls back to default_value, which is not consulted for required ones.
struct flag_attribute {
    const char* name;
    uint32_t bit;
    int required;
    int default_value;
};

constexpr flag_attribute flag_attributes[] = {
    {"GRAVITY_AFFECTED", GRAVITY_AFFECTED, 1, 0},   {"COLLIDE_WITH_ENV", COLLIDE_WITH_ENV, 1, 0},
    {"COLLIDE_WITH_OBJ", COLLIDE_WITH_OBJ, 1, 0},   {"COLLIDE_WITH_OTHER", COLLIDE_WITH_OTHER, 1, 0},
    {"PENETRATE_PENALTY", PENETRATE_PENALTY, 0, 1}, {"SKINNY_OBJECT", SKINNY_OBJECT, 0, 0},
    {"SPHERE_PUNCHABLE", SPHERE_PUNCHABLE, 0, 1},
};

// The room that holds the position; fatal with the message when none does.
room* find_room_or_exit(const vec3& position, const char* message)
{
    room* r = room_find(position);
    if (r)
        return r;
    // An empty room list gets its own message, as no position could succeed then.
    if (!world.room_list)
        graceful_exit("ERROR: no rooms!!");
    // The message must hold two %s, for the object's description and then its place in the source.
    // Nothing is returned after this call, so it must not come back.
    graceful_exitf(message, current_object_description().c_str(), current_object_where().c_str());
}

// Drops what belongs to the old place. The ground and support pointers point into body->contacts,
// so they are cleared together with the list. The position and the local shape must be set
// beforehand, because the world shape is computed from them here.
void clear_contact_state(phys_object* body)
{
    body->force_accum = vec3_zero;
    body->impulse_accum = vec3_zero;
    body->rope = nullptr;
    body->ground_normal = nullptr;
    body->ground_contact = nullptr;
    body->support_contact = nullptr;
    shape_translate(&body->world_shape, &body->shape, body->position);
    body->contacts.count = 0;
    body->touched_count = 0;
}

}  // namespace

void phys_params_read(phys_params* params, oat_scope* scope)
{
    // The flags are built by setting bits, so they have to start at zero.
    std::memset(params, 0, sizeof *params);
    params->mass = oat_need_real(scope, "MASS");
    params->radius = oat_need_real(scope, "RADIUS");
    params->bounce_factor = oat_need_real(scope, "BOUNCE_FACTOR");
    params->air_resistance_factor = oat_need_real(scope, "AIR_RESISTANCE_FACTOR");
    params->surface_friction_factor = oat_need_real(scope, "SURFACE_FRICTION_FACTOR");
    params->gravity_accel_factor = oat_need_real(scope, "GRAVITY_ACCEL_FACTOR");
    for (const flag_attribute& f : flag_attributes) {
        int on = f.required ? oat_need_bool(scope, f.name) : oat_get_bool(scope, f.name, f.default_value);
        if (on)
            params->flags |= f.bit;
    }
    params->make_sound = oat_get_bool(scope, "MAKE_SOUND", 0);
    sound_list_parse(&params->scrape_sounds, scope, "SCRAPE_SOUND", "SCRAPE_SOUNDS", 0x01);
    sound_list_parse(&params->fly_sounds, scope, "FLY_SOUND", "FLY_SOUNDS", 0x01);
    // Without a SHAPE the body is one sphere at its origin with its own radius: a RADIUS of 0.5
    // gives "SPHERE ( 0 0 0 0.500000 )". RADIUS must therefore be read before this.
    char default_shape[64];
    std::snprintf(default_shape, sizeof default_shape, "SPHERE ( 0 0 0 %f )", params->radius);
    shape_parse(&params->shape, oat_get_string(scope, "SHAPE", default_shape), field_where(scope, "SHAPE"));
    oat_value* surface = oat_need_value(scope, "COLLIDE_SURFACE");
    params->collide_surface = surface_by_name(oat_value_string(surface), value_where(surface));
}

void phys_init(phys_object* body, const vec3& position, const vec3& velocity, orient_frame* orient,
               const phys_params* params)
{
    // Wipes the body, sound lists included, without freeing anything. A body that was in use goes
    // through phys_free first.
    std::memset(body, 0, sizeof *body);
    body->position = position;
    body->velocity = velocity;
    body->mass = params->mass;
    body->radius = params->radius;
    body->bounce_factor = params->bounce_factor;
    body->air_resistance_factor = params->air_resistance_factor;
    body->surface_friction_factor = params->surface_friction_factor;
    body->gravity_accel_factor = params->gravity_accel_factor;
    body->flags = params->flags;
    body->make_sound = params->make_sound;
    body->scrape_sounds = params->scrape_sounds;
    body->fly_sounds = params->fly_sounds;
    body->collide_surface = params->collide_surface;
    body->shape = params->shape;
    // A radius of 0.5 gives 25. A step of 0.01 at this limit moves the body by half its radius,
    // which keeps it from jumping past a surface in one step.
    body->max_speed = params->radius * 0.5f * 100.0f;
    body->orient = orient;
    body->room = find_room_or_exit(position, "ERROR: object placed outside of rooms:\n%s\n%s");
    // Comes after the shape and position are filled in, since it derives the world shape from
    // them.
    clear_contact_state(body);
    body->old_position = position;
    body->old_velocity = velocity;
    body->controller_force = vec3_zero;
    // Has to be last, so that the saved state matches the fields set above.
    phys_save_previous(body);
}

// Releases the sound lists but neither the orient frame nor the body itself. Emptying the lists
// afterwards leaves no released entries for a later call to find.
void phys_free(phys_object* body)
{
    sound_list_free(&body->scrape_sounds);
    sound_list_free(&body->fly_sounds);
    body->scrape_sounds = {};
    body->fly_sounds = {};
}

// Brings the body to rest where it stands. The caller moves the position first if it should
// change; the room is looked up again from it.
void phys_reset(phys_object* body)
{
    if (body->orient)
        orient_reset(body->orient);
    body->velocity = vec3_zero;
    body->room = find_room_or_exit(body->position, "ERROR: object reset to outside of rooms:\n%s\n%s");
    clear_contact_state(body);
}

// A jump, not a step: the velocity is kept, while rope, contacts and pending forces are dropped. A
// position outside the rooms is fatal.
void phys_set_position(phys_object* body, const vec3& position)
{
    body->position = position;
    body->room = find_room_or_exit(position, "ERROR: object moved to outside of rooms:\n%s\n%s");
    clear_contact_state(body);
    // Old and new position are made equal, so the jump doesn't read as a distance travelled.
    body->old_position = position;
    body->old_velocity = body->velocity;
    body->controller_force = vec3_zero;
    phys_save_previous(body);
}

void phys_surfaces_load(const char* level_name) { surfaces_load(level_name); }

void phys_surfaces_free() { surfaces_free(); }

void phys_gravity_up(vec3* out, const phys_object* body)
{
    // With no room physics to ask, up is the y axis.
    if (!body->room || !body->room->physics) {
        *out = {0, 1, 0};
        return;
    }
    gravity_up(out, &body->room->physics->gravity, body->position);
}

void phys_gravity_force(vec3* out, const phys_object* body)
{
    if (!(body->flags & GRAVITY_AFFECTED) || !body->room || !body->room->physics) {
        *out = vec3_zero;
        return;
    }
    // The field gives an acceleration, so the mass turns it into a force: mass 2, factor 0.5 and
    // an acceleration of 10 give a force of 10.
    vec3 a;
    gravity_accel(&a, &body->room->physics->gravity, body->position);
    *out = vscale(a, body->mass * body->gravity_accel_factor);
}

int phys_on_ground(const phys_object* body)
{
    const contact* g = body->ground_contact;
    // For a unit normal, y above 0.2 means a tilt of less than about 78 degrees from the y axis,
    // so steep slopes still count as ground.
    return g && g->active && g->normal.y > 0.2f;
}

// The contacts are saved as pointers to slots of the body's list, not as copies; the shape and the
// vectors are saved by value.
void phys_save_previous(phys_object* body)
{
    body->previous.ground_normal = body->ground_normal;
    body->previous.ground_contact = body->ground_contact;
    body->previous.support_contact = body->support_contact;
    body->previous.collision_dir = body->collision_dir;
    body->previous.world_shape = body->world_shape;
    body->previous.old_position = body->old_position;
    body->previous.old_velocity = body->old_velocity;
    body->previous.controller_force = body->controller_force;
}
