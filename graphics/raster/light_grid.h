// Screen light grid: lights evaluated at every pixel whose x and y are
// multiples of 8, then interpolated per pixel into the frame buffer as
// darkness bytes that the span loops read back.
#pragma once

#include <cstdint>

#include "graphics/raster/span_buffer.h"

inline constexpr int LIGHT_GRID_SIZE = 128;

// Grid value at column j, row r (shade 256..65280).
uint16_t light_grid_value(int column, int row);

void light_grid_build(const surface_span* spans, float w_origin, float dw_dx, float dw_dy,
                      const polygon_lights* lights);
void light_prefill_8(const surface_span* span);
void light_prefill_16(const surface_span* span);
