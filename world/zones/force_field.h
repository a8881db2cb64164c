// Force fields: the push a FORCE_ZONE gives a body inside it. A raw field
// vector (uniform, radial from a point or a line, or swirling round a
// line) is taken as a force, an acceleration or a target velocity, and
// may fade with the distance from a sphere's centre.
#pragma once

#include <cstdint>

#include "core/maths.h"

struct oat_scope;
struct phys_object;
struct force_field;

enum force_effect : uint8_t {
    EFFECT_FORCE = 0,
    EFFECT_ACCELERATION = 1,
    EFFECT_VELOCITY = 2,
};

// out[0] the force, out[1] a second vector that every field leaves zero.
using force_field_fn = void (*)(const force_field* field, vec3 out[2], const phys_object* phys,
                                const mat34& transform);

struct force_field {
    void (*destroy)(force_field* self);  // always null: the owner frees the record
    force_field_fn evaluate;
    int sphere_falloff;
    vec3 falloff_centre;  // through the placement
    float falloff_radius;
    uint8_t effect;
    float drag_factor;  // VELOCITY only
    // Type data (what the type reads; the rest stays zero).
    vec3 direction;  // DIRECTIONAL, rotated by the placement
    vec3 position;   // through the placement
    vec3 axis;       // rotated by the placement, not normalised
    float magnitude;
    int falloff;
};

// From a FORCE_FIELD record and the owner's placement matrix.
force_field* force_field_create(oat_scope* record, const mat34& placement);
void force_field_free(force_field* field);
// The field's force on the body, its geometry moved by the transform.
void force_field_eval(const force_field* field, vec3 out[2], const phys_object* phys, const mat34& transform);
