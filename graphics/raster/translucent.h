// Translucent triangles: after all opaque geometry, each queued triangle
// re-colours the pixels it covers that pass the depth test with a bluish
// tint, darkened with distance and rippled by noise. Depth is not written.
#pragma once

#include <cstdint>

#include "graphics/raster/raster_interface.h"

// The tables, for inspection.
const uint8_t* translucent_tint_table();
const uint16_t* translucent_tint_table16();
const uint8_t* translucent_fade_table();
const int32_t* translucent_noise_table();
