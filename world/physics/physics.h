// The physics step and the body operations that the characters, the
// shell and the world's classes call. Built with the physics step; the
// records are in phys_object.h.
#pragma once

#include <cstdint>

#include "core/maths.h"
#include "world/sound/sound_types.h"
#include "world/physics/contact.h"
#include "world/physics/phys_object.h"
#include "world/physics/shape.h"

struct oat_scope;
struct orient_frame;
struct room;
struct room_physics;
struct rope_record;
struct surface_type;

// The attributes of a body as read from its scope.
struct phys_params {
    collision_shape shape;          // SHAPE, default a sphere of RADIUS
    float mass;                     // MASS
    float radius;                   // RADIUS
    float bounce_factor;            // BOUNCE_FACTOR
    float air_resistance_factor;    // AIR_RESISTANCE_FACTOR
    float surface_friction_factor;  // SURFACE_FRICTION_FACTOR
    float gravity_accel_factor;     // GRAVITY_ACCEL_FACTOR
    uint32_t flags;                 // phys_flag bits
    int make_sound;                 // MAKE_SOUND
    sound_list scrape_sounds;       // SCRAPE_SOUND / SCRAPE_SOUNDS
    sound_list fly_sounds;          // FLY_SOUND / FLY_SOUNDS
    surface_type* collide_surface;  // COLLIDE_SURFACE
};

void phys_params_read(phys_params* params, oat_scope* scope);
void phys_init(phys_object* body, const vec3& position, const vec3& velocity, orient_frame* orient,
               const phys_params* params);
void phys_free(phys_object* body);
void phys_reset(phys_object* body);
// Keeps this step's contact state and motion as the previous step's.
void phys_save_previous(phys_object* body);
void phys_set_position(phys_object* body, const vec3& position);
void phys_surfaces_load(const char* level_name);
void phys_surfaces_free();

// Once per substep from the owner's tick: the controller's tick, then the
// integration.
void phys_step(moving_body* body, float dt);
void phys_run_controller(moving_body* body, float dt);
void phys_integrate(moving_body* body, float dt);

// One integration step (the body of phys_integrate).
void phys_move(phys_object* body, controller_output* control, const room_physics* physics, float dt);
// Gathers the body's contacts; 1 when there are any, with new_velocity the
// velocity nearest to wanted that runs into none of them.
int phys_resolve(vec3* new_velocity, const vec3& wanted, phys_object* body);

void phys_gravity_up(vec3* out, const phys_object* body);
void phys_gravity_force(vec3* out, const phys_object* body);
// 1 when the body has an active ground contact whose normal's y exceeds 0.2.
int phys_on_ground(const phys_object* body);
void phys_collide_room(contact_list* contacts, const collision_shape* shape, room* r);
void phys_find_contacts(contact_list* contacts, phys_object* body);
void phys_nearest_free_point(vec3* out, const vec3& wanted, const contact_list* contacts);

void rope_init(rope_record* rope, object_base* owner, const vec3& end_a, const vec3& end_b,
               float orbit_radius, float capture_radius, int vertical, int no_gravity, float along_damping,
               float across_damping);
// Fires the rope's exit actions and clears the body's rope.
void rope_release(rope_record* rope, phys_object* body);

// The ray parameter t of the first triangle that start + t x displacement
// meets (t > 0), through the start's room and at most three more; 1e37
// when nothing is hit. Callers compare it with their own bounds.
float line_of_sight(const vec3& start, const vec3& displacement);
