// The colour-table builders on an explicit palette range; the public
// builders of colour_tables.h apply them to the current range.
#pragma once

#include <cstdint>

#include "platform/common/colour_tables.h"

void scale_palette_range(uint8_t* out, const uint8_t* in, int red_factor, int green_factor, int blue_factor,
                         vidman_palette_range range);
void make_shade_table_range(uint8_t* out, const uint8_t* palette, float shade_floor,
                            vidman_palette_range range);
// Packs with the current mode's channel layout.
void make_shade_table16_range(uint16_t* out, const uint8_t* palette, int red_factor, int green_factor,
                              int blue_factor, float shade_floor, vidman_palette_range range);
void create_inverse_colormap_range(uint8_t* map, const uint8_t* palette, vidman_palette_range range);
