// Contacts: the points where a moving sphere touches an obstacle, and the
// bounded list the physics step gathers them in.
#pragma once

#include "core/maths.h"

struct surface_type;
struct collide_face;

constexpr int MAX_CONTACTS = 20;

struct contact {
    vec3 point;          // the obstacle's point nearest to the sphere's centre
    vec3 normal;         // unit, from that point towards the sphere's centre
    vec3 velocity;       // the obstacle's velocity at the point
    float normal_speed;  // normal . velocity
    float depth;
    surface_type* surface;  // null when the obstacle carries none
    vec3 face_normal;
    int active;             // producers set 1; the velocity search skips 0
    int part;               // model part hit; 0 for room geometry
    collide_face* face;     // skinned part face, else null
    vec3 angular_velocity;  // of the rigid part hit, else zero
};

// Producers append in order and add nothing once count is MAX_CONTACTS.
struct contact_list {
    int count;
    contact contacts[MAX_CONTACTS];
};
