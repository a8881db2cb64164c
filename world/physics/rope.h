// The rope a ROPE object lends to the body that holds it: the line, the
// holding parameters and a frictionless surface.
#pragma once

#include "core/maths.h"
#include "world/physics/surfaces.h"

struct object_base;
struct phys_object;
struct contact_list;

struct rope_record {
    void (*destroy)(rope_record* self);  // does nothing
    object_base* owner;                  // the ROPE object
    vec3 velocity;                       // of end_a; the ROPE's tick updates it
    vec3 end_a;
    vec3 axis;  // unit, end_a towards the second end
    float length;
    float orbit_radius;    // ROPE_ORBIT_RADIUS
    float capture_radius;  // ROPE_CAPTURE_RADIUS
    int vertical;          // ROPE_VERTICLE: the far end stops the holder
    int no_gravity;        // ROPE_NO_GRAVITY
    float along_damping;   // ROPE_ALONG_DAMPENING
    float across_damping;  // ROPE_ACROSS_DAMPENING
    surface_type surface;  // frictionless, silent
};

// Asks the player's motion for ground mode when the body has left the
// rope's reach; the rope stays held until the motion releases it.
void rope_check_release(rope_record* rope, phys_object* body);
// The rope's pull on the body given gravity and the other forces F.
void rope_force(vec3* out, const rope_record* rope, const phys_object* body, const vec3& gravity,
                const vec3& total);
// The contacts that keep the body off the axis and (vertical ropes)
// before the far end.
void rope_contacts(rope_record* rope, phys_object* body);
