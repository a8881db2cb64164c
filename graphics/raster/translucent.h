// Translucent triangles: after all opaque geometry, each queued triangle
// re-colours the pixels it covers that pass the depth test with a bluish
// tint, darkened with distance and rippled by noise. Depth is not written.
#pragma once

#include <cstdint>

#include "graphics/raster/raster_interface.h"

// Channel layout of a 16-bit mode: masks stored shifted left by 8, a pixel
// being ((r << rs) & rm | (g << gs) & gm | (b << bs) & bm) >> 8.
struct pixel_layout {
    int red_shift, green_shift, blue_shift;
    uint32_t red_mask, green_mask, blue_mask;
};

// palette: 256 entries of {r, g, b, 0}; layout: null in 8-bit modes.
void translucent_tables_build(const uint8_t* palette_rgbx, const pixel_layout* layout);
void translucent_triangle_draw(const raster_triangle& t);

// The tables, for inspection.
const uint8_t* translucent_tint_table();
const uint16_t* translucent_tint_table16();
const uint8_t* translucent_fade_table();
const int32_t* translucent_noise_table();
