// Screen-space gradients of 1/z and of the texture coordinates over z for
// one span-buffer surface, and its mip level.
#pragma once

#include <cstdint>

#include "graphics/raster/raster_interface.h"

struct surface_gradients {
    float dw_dx, dw_dy;
    float duw_dx, duw_dy;
    float dvw_dx, dvw_dy;
    float dw_dx8, duw_dx8, dvw_dx8;  // one 8-pixel step
    float w_origin, uw_origin, vw_origin;
    int32_t dz_fixed;  // rint(dw/dX * RASTER_Z_SCALE), the z fill step
};

struct span_surface;

void surface_plane_gradients(surface_gradients* g, projected_vertex* const* vertices, int count,
                             float texel_scale);
void surface_gradients_setup(surface_gradients* g, projected_vertex* const* vertices, int count,
                             float texel_scale);
void surface_mip_select(span_surface* surface, const span_polygon& polygon);

// The level index m for a texel footprint L (squared level-0 texels per
// pixel, times 65536) and a texture of log2 size n.
int surface_mip_level(float footprint, int log2_size);
// Offset of the mip level 2^s inside a texture of log2 size n.
int64_t mip_level_offset(int log2_size, int s);
