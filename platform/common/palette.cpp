// The video manager's palette: the stored palette, its copy scaled by the
// colour factors, and the operations that install, tint and fade it and
// rebuild the colour tables.
#include <cstring>

#include "platform/common/colour_builders.h"
#include "platform/common/colour_tables.h"
#include "platform/common/common_state.h"
#include "platform/common/vidman.h"

namespace {

// Spreads packed three-byte colours into four-byte entries. The fourth byte of each entry is not
// written and keeps whatever it held.
void write_game_palette(uint8_t (*out)[4], const uint8_t* palette)
{
    for (int k = 0; k < PALETTE_ENTRIES; ++k)
        for (int c = 0; c < 3; ++c)
            out[k][c] = palette[3 * k + c];
}

// Remembers the factors last applied, because vidman_set_palette gets none from its caller and
// rebuilds the 16-bit shade table from these.
void store_factors(int red_factor, int green_factor, int blue_factor, float shade_floor)
{
    platform_common.vidman_mode_info.red_factor = red_factor;
    platform_common.vidman_mode_info.green_factor = green_factor;
    platform_common.vidman_mode_info.blue_factor = blue_factor;
    platform_common.vidman_mode_info.shade_floor = shade_floor;
}

// Both are needed before a palette can be changed or shown: colours to start from and a display
// mode to show them in.
bool ready() { return platform_common.palette.palette_stored && platform_common.vidman_mode_info.mode_set; }

}  // namespace

vidman_palette_range vidman_get_palette_range() { return platform_common.palette.range; }

bool vidman_palette_stored() { return platform_common.palette.palette_stored; }

int vidman_palette_keeps_system_colours() { return platform_common.palette.keep_system_colours; }

void vidman_scale_palette(uint8_t* out, const uint8_t* in, int red_factor, int green_factor, int blue_factor)
{
    scale_palette_range(out, in, red_factor, green_factor, blue_factor, platform_common.palette.range);
}

void vidman_make_shade_table(uint8_t* out, const uint8_t* palette, float shade_floor)
{
    make_shade_table_range(out, palette, shade_floor, platform_common.palette.range);
}

// Starts from the stored colours, not the scaled ones: the factors are passed along to the
// builder, so using the scaled copy would hand it colours already tinted.
void vidman_make_shade_table16(int red_factor, int green_factor, int blue_factor, float shade_floor)
{
    make_shade_table16_range(platform_common.shade_table16, platform_common.palette.stored, red_factor,
                             green_factor, blue_factor, shade_floor, platform_common.palette.range);
}

void create_inverse_colormap(uint8_t* map, const uint8_t* palette)
{
    create_inverse_colormap_range(map, palette, platform_common.palette.range);
}

void vidman_init_palette(const uint8_t* palette, int red_factor, int green_factor, int blue_factor,
                         float shade_floor, int build_inverse, int build_shade, int set_hardware,
                         int keep_system_colours)
{
    std::memcpy(platform_common.palette.stored, palette, PALETTE_BYTES);
    // This must come before the scaling and the table building below, which read the range from
    // platform_common. The call is given the stored copy, not the caller's array, so any
    // adjustment to the entries lands in the copy that everything later is built from.
    platform_common.palette.range =
        vidman_reserve_palette_entries(platform_common.palette.stored, keep_system_colours, 1);
    // Kept so that later hue changes and fades hand set_hardware_palette the same choice.
    platform_common.palette.keep_system_colours = keep_system_colours;
    vidman_scale_palette(platform_common.palette.scaled, platform_common.palette.stored, red_factor,
                         green_factor, blue_factor);
    // The shade table is never built without the inverse map.
    if (build_inverse) {
        // Built from the unscaled colours, so the factors have no influence on which entry a
        // colour maps to.
        create_inverse_colormap(platform_common.inverse_colormap, platform_common.palette.stored);
        if (build_shade)
            vidman_make_shade_table(platform_common.shade_table, platform_common.palette.stored, shade_floor);
    }
    write_game_palette(platform_common.game_palette, platform_common.palette.scaled);
    store_factors(red_factor, green_factor, blue_factor, shade_floor);
    // Set before the mode is checked: without a mode the palette, its range and its factors are
    // still kept, and vidman_set_palette can show them once a mode is set.
    platform_common.palette.palette_stored = true;

    if (!platform_common.vidman_mode_info.mode_set)
        return;
    if (platform_common.vidman_mode_info.low_colour && set_hardware)
        set_hardware_palette(platform_common.palette.scaled, keep_system_colours);
    else if (platform_common.vidman_mode_info.high_colour && build_shade)
        vidman_make_shade_table16(red_factor, green_factor, blue_factor, shade_floor);
}

void vidman_change_palette_hue(int red_factor, int green_factor, int blue_factor, float shade_floor,
                               int set_hardware)
{
    if (!ready())
        return;
    // Scaling restarts from the stored palette each time, so successive tints replace one another
    // instead of adding up. In low colour only the scaled copy is redone; the 8-bit shade table,
    // the inverse map and game_palette stay as vidman_init_palette left them, and shade_floor is
    // merely remembered.
    if (platform_common.vidman_mode_info.low_colour)
        vidman_scale_palette(platform_common.palette.scaled, platform_common.palette.stored, red_factor,
                             green_factor, blue_factor);
    else
        vidman_make_shade_table16(red_factor, green_factor, blue_factor, shade_floor);
    store_factors(red_factor, green_factor, blue_factor, shade_floor);
    if (set_hardware && platform_common.vidman_mode_info.low_colour)
        set_hardware_palette(platform_common.palette.scaled, platform_common.palette.keep_system_colours);
}

void vidman_set_palette(int intensity)
{
    if (!ready())
        return;
    // Outside low colour the intensity has no effect: the 16-bit shade table is rebuilt with the
    // remembered factors and nothing is faded.
    if (!platform_common.vidman_mode_info.low_colour) {
        vidman_make_shade_table16(
            platform_common.vidman_mode_info.red_factor, platform_common.vidman_mode_info.green_factor,
            platform_common.vidman_mode_info.blue_factor, platform_common.vidman_mode_info.shade_floor);
        return;
    }
    // Full intensity needs no arithmetic; the formula below would return each byte unchanged, as
    // (v * 256 + 128) >> 8 is v.
    if (intensity == 256) {
        set_hardware_palette(platform_common.palette.scaled, platform_common.palette.keep_system_colours);
        return;
    }
    // The fade works on a local copy, so the scaled palette keeps full brightness and each call
    // fades from it, not from the previous fade.
    uint8_t faded[PALETTE_BYTES];
    std::memcpy(faded, platform_common.palette.scaled, PALETTE_BYTES);
    // The range counts entries and includes its last one, while the loop counts bytes: entries 10
    // to 245 give bytes 30 to 737. Entries outside the range keep their brightness. Adding 128
    // rounds to nearest, so 201 at intensity 128 gives 25856 >> 8 = 101. Intensity is expected to
    // lie between 0 and 256, which keeps the result within a byte.
    for (int i = 3 * platform_common.palette.range.first; i < 3 * (platform_common.palette.range.last + 1);
         ++i)
        faded[i] = uint8_t((faded[i] * intensity + 128) >> 8);
    set_hardware_palette(faded, platform_common.palette.keep_system_colours);
}

void vidman_make_palette_tables(const uint8_t* palette, int red_factor, int green_factor, int blue_factor,
                                float shade_floor, int keep_system_colours, uint8_t (*palette_out)[4],
                                uint8_t* shade_out, uint8_t* inverse_out)
{
    // Everything is built from a private copy with its own range, passed on explicitly, so neither
    // the caller's palette nor the stored palette and its range is overwritten by the code here.
    uint8_t copy[PALETTE_BYTES];
    std::memcpy(copy, palette, PALETTE_BYTES);
    const vidman_palette_range range = vidman_reserve_palette_entries(copy, keep_system_colours, 0);
    if (palette_out) {
        uint8_t scaled[PALETTE_BYTES];
        scale_palette_range(scaled, copy, red_factor, green_factor, blue_factor, range);
        write_game_palette(palette_out, scaled);
    }
    // A null output skips its table. The shade table also depends on inverse_out: with that null,
    // shade_out is left unwritten even when given.
    if (inverse_out) {
        create_inverse_colormap_range(inverse_out, copy, range);
        if (shade_out)
            make_shade_table_range(shade_out, copy, shade_floor, range);
    }
}
