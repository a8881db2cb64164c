// The physical body of a moving object (the player, creatures): mass,
// velocity, collision shape, material factors and the state the physics
// step keeps between substeps. The step itself is built with the physics.
#pragma once

#include <cstdint>

#include "world/physics/controller_record.h"
#include "core/maths.h"
#include "world/sound/sound_types.h"
#include "world/physics/contact.h"
#include "world/physics/shape.h"

struct object_base;
struct orient_frame;
struct room;
struct rope_record;
struct surface_type;

// Flag bits, one per boolean attribute.
enum phys_flag : uint32_t {
    GRAVITY_AFFECTED = 1u << 0,
    COLLIDE_WITH_ENV = 1u << 1,
    COLLIDE_WITH_OBJ = 1u << 2,
    COLLIDE_WITH_OTHER = 1u << 3,
    PENETRATE_PENALTY = 1u << 4,
    SKINNY_OBJECT = 1u << 5,
    SPHERE_PUNCHABLE = 1u << 6,
};

constexpr int MAX_TOUCHED = 10;

// The fields of a phys_object that the step saves at its start.
struct phys_step_state {
    vec3* ground_normal;
    contact* ground_contact;
    contact* support_contact;
    vec3 collision_dir;
    collision_shape world_shape;
    vec3 old_position;
    vec3 old_velocity;
    vec3 controller_force;
};

struct phys_object {
    vec3 position;
    vec3 velocity;
    float mass;
    float bounce_factor;
    float air_resistance_factor;
    float surface_friction_factor;
    float gravity_accel_factor;
    uint32_t flags;
    float radius;
    float max_speed;        // radius x 0.5 x 100; the world's speed scale
    collision_shape shape;  // local
    orient_frame* orient;   // may be null
    vec3 force_accum;
    vec3 impulse_accum;
    struct room* room;
    rope_record* rope;  // null when none is held
    surface_type* collide_surface;
    contact_list contacts;
    int touched_count;
    object_base* touched[MAX_TOUCHED];
    vec3* ground_normal;
    contact* ground_contact;
    contact* support_contact;
    vec3 collision_dir;
    collision_shape world_shape;
    vec3 old_position;
    vec3 old_velocity;
    vec3 controller_force;
    phys_step_state previous;
    int make_sound;
    sound_list scrape_sounds;
    sound_list fly_sounds;
    controller_output control;
};

// How an owner lays out a body that a controller drives: the controller
// pointer immediately followed by the phys_object.
struct moving_body {
    controller* ctrl;  // may be null
    phys_object phys;
};
