// Edge and surface span buffer: room polygons, added front to back, become
// surfaces; one top-to-bottom sweep records the horizontal spans where each
// surface is the front one, without any depth test. The flush fills the
// z-buffer for every span and then draws every surface.
#pragma once

#include <cstdint>

#include "graphics/raster/raster_interface.h"
#include "graphics/raster/surface_gradients.h"

inline constexpr int MAX_SPAN_EDGES = 4500;
inline constexpr int MAX_SPAN_SURFACES = 1499;
inline constexpr int MAX_SURFACE_SPANS = 30000;

struct span_surface;

struct span_edge {
    int32_t x;      // first pixel at or right of the edge on the current scanline
    int32_t error;  // 0 <= error < denominator
    int32_t first_scanline;
    int32_t x_step;
    int32_t error_step;
    int32_t denominator;    // 16 * height in 1/16 pixels
    int32_t remaining;      // scanlines still to cross
    span_surface* entered;  // surface whose interior begins right of the edge
    span_surface* left;     // surface whose interior ends at the edge
    span_edge* next;
    span_edge* prev;
    span_edge* next_removed;
};

struct surface_span {
    int32_t y;
    int32_t x_start;
    int32_t x_end;  // one past the last pixel
    float w_start;  // 1/z at (x_start, y), written by the z fill
    float z_start;  // 1 / w_start
    surface_span* next;
};

struct span_surface {
    span_surface* next;
    span_surface* prev;
    int32_t crossings;
    int32_t span_start;
    surface_span* spans;  // bottom-most scanline first, rightmost first
    surface_gradients gradients;
    const uint8_t* level_pixels;
    int level_index;  // m: the level is 256 >> m texels square
    polygon_lights lights;
};

// The surfaces of this frame in the order of adding (their number is
// spanbuf_get_stats().surfaces; tests and the drawing pass read them).
span_surface* spanbuf_surfaces();

// The sweep alone (spanbuf_flush runs it first).
void spanbuf_scan();
