// The palette and the four colour tables every drawing routine reads:
// game_palette (the palette in force, tinted by the colour factors),
// shade_table (256-colour modes), shade_table16 (high-colour modes) and
// inverse_colormap (nearest palette index of each 5-5-5 colour).
//
// The builders work on a range of palette entries [first, last]: the whole
// palette under DOS; under Windows the entries not reserved by the system.
// The inverse map itself is filled by fill_inverse_colormap
// (platform/common/inverse_colormap.h).
#pragma once

#include <cstdint>

#include "platform/common/platform_ops.h"

constexpr int PALETTE_ENTRIES = 256;
constexpr int PALETTE_BYTES = 768;            // {red, green, blue} x 256, 0..255
constexpr int SHADE_TABLE_SIZE = 65536;       // colour * 256 + darkness
constexpr int INVERSE_COLORMAP_SIZE = 32768;  // (r>>3)*1024 + (g>>3)*32 + (b>>3)

// The palette and the tables are fields of platform_common
// (platform/common/common_state.h).

// Stores the palette, rebuilds the tables asked for and (with a mode set)
// uploads it or rebuilds shade_table16. keep_system_colours is used by the
// Windows build only.
void vidman_init_palette(const uint8_t* palette, int red_factor, int green_factor, int blue_factor,
                         float shade_floor, int build_inverse, int build_shade, int set_hardware,
                         int keep_system_colours);
// Applies new factors and floor to the stored palette.
void vidman_change_palette_hue(int red_factor, int green_factor, int blue_factor, float shade_floor,
                               int set_hardware);
// Shows the scaled palette darkened by intensity / 256 (0..256).
void vidman_set_palette(int intensity);
// Tables of a palette that is not the current one; each output may be
// null. No hardware access, no stored state touched.
void vidman_make_palette_tables(const uint8_t* palette, int red_factor, int green_factor, int blue_factor,
                                float shade_floor, int keep_system_colours, uint8_t (*palette_out)[4],
                                uint8_t* shade_out, uint8_t* inverse_out);

// Builders.
void vidman_scale_palette(uint8_t* out, const uint8_t* in, int red_factor, int green_factor, int blue_factor);
void vidman_make_shade_table(uint8_t* out, const uint8_t* palette, float shade_floor);
// Writes shade_table16 from the stored palette in the current mode's layout.
void vidman_make_shade_table16(int red_factor, int green_factor, int blue_factor, float shade_floor);
void create_inverse_colormap(uint8_t* map, const uint8_t* palette);

// The palette entries the builders work on (inclusive).
struct vidman_palette_range {
    int first;
    int last;
};
// The video manager's palette: as stored, and scaled by the colour factors.
struct vidman_palette_record {
    uint8_t stored[PALETTE_BYTES];
    uint8_t scaled[PALETTE_BYTES];
    bool palette_stored = false;
    int keep_system_colours = 0;
    vidman_palette_range range = {0, PALETTE_ENTRIES - 1};
};
vidman_palette_range vidman_get_palette_range();
// Whether vidman_init_palette has stored a palette, and with which
// keep_system_colours.
bool vidman_palette_stored();
int vidman_palette_keeps_system_colours();

