// Surface drawing: the z fill of every span, then per surface the light
// grid, the light prefill and one perspective-correct span loop per span,
// specialised by pixel format and mip level.
#pragma once

#include "graphics/raster/span_buffer.h"

using span_function = void (*)(const surface_span* span);

// Indexed by the level index m (0..8).
extern const span_function span_function_table[9];
extern const span_function span_function_table16[9];

void surface_z_setup(const surface_gradients& g);
void span_z_fill(surface_span* span);
void span_state_set(const surface_gradients* g, const uint8_t* level_pixels);
void surface_draw(const span_surface* surface);
