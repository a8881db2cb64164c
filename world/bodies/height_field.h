// Height fields: a body's model animated as a moving surface (water, a
// heaving floor). Every update a wave over the model's footprint raises
// each vertex of an undeformed source model into the body's model.
#pragma once

#include "core/maths.h"

struct model_instance;
struct oat_scope;

// A wave function over the footprint's unit coordinates u (x) and v (z).
struct height_wave {
    void (*advance)(height_wave* wave, float dt);
    float (*height)(const height_wave* wave, float u, float v);
    float (*vertical_speed)(const height_wave* wave, float u, float v);
};

struct height_field {
    height_wave* wave;  // owned
    mat34 transform;    // model coordinates to the field's unit coordinates
    mat34 inverse;
    float offset;            // RANGE_LOW
    float scale;             // (RANGE_HIGH - RANGE_LOW) / 2
    model_instance* source;  // the undeformed source model, owned
};

// From a BODY_HEIGHT_FIELD record, over the body's model.
height_field* height_field_create(oat_scope* record, model_instance* instance, float fuse_tolerance);
void height_field_update(height_field* field, model_instance* instance, float dt);
// Frees the source instance and the wave.
void height_field_free(height_field* field);

// The surface at a point of the body's model coordinates: its height
// offset and its vertical speed (for contacts on a moving surface).
float height_field_height_at(const height_field* field, const vec3& model_point);
float height_field_vertical_speed_at(const height_field* field, const vec3& model_point);
