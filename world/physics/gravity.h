// Gravity fields: uniform (one up, one pull, one strength) or central
// (attractor points, each with a shell of influence).
#pragma once

#include <cstdint>

#include "core/maths.h"

// Room for the attractors of one room's field.
constexpr int MAX_ATTRACTORS = 20;

enum gravity_kind : uint8_t {
    GRAVITY_UNIFORM = 0,
    GRAVITY_CENTRAL = 1,
};

struct gravity_attractor {
    vec3 position;
    float strength;  // > 0 pulls towards the attractor, < 0 pushes away
    float inner_radius;
    float outer_radius;
};

struct gravity_field {
    uint8_t kind;
    // uniform
    vec3 up;
    vec3 pull;
    float strength;  // along pull; never negative once set
    // central, in the order added
    int count;
    gravity_attractor attractors[MAX_ATTRACTORS];
};

void gravity_set_uniform(gravity_field* field, const vec3& up, const vec3& pull, float strength);
// Makes the field central (with no attractors) when it is not yet, then
// appends the attractor; more than MAX_ATTRACTORS is fatal.
void gravity_add_attractor(gravity_field* field, const gravity_attractor& attractor);
void gravity_up(vec3* out, const gravity_field* field, const vec3& point);
void gravity_accel(vec3* out, const gravity_field* field, const vec3& point);

// a - b with both reduced to [0, 2 pi), taken the shorter way round.
float angle_diff(float a, float b);
