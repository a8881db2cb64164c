// Deforming a skinned model by a height field: each vertex becomes the
// matching vertex of an undeformed source model raised by a wave.
#pragma once

#include "core/maths.h"

struct model_instance;

// The wave's height at the unit coordinates (u, v).
using height_field_height = float (*)(const void* wave, float u, float v);

// The height field's parts this needs, as the world's height field holds
// them: the source instance, the transform into the field's unit
// coordinates, the wave with its height, the scale and the offset. The
// instance's model and the source model must have the same number of
// skinned vertices.
void model_apply_height_field(const model_instance* source, const mat34& transform,
                              height_field_height height, const void* wave, float scale, float offset,
                              model_instance* instance);
