// The configured mode, how it is set, and the palette with its hue
// factors and saved colour tables.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/exit.h"
#include "graphics/video/vidsys.h"
#include "graphics/video/vidsys_state.h"
#include "platform/common/colour_tables.h"
#include "platform/common/common_state.h"
#include "platform/common/vidman.h"

namespace {

// floor(factor x 255 + 0.5): a hue factor as the video manager takes it.
int vidsys_factor_255(float factor) { return int(std::floor(factor * 255.0f + 0.5f)); }

// Palettes come as {blue, green, red} (the order of BMP files); the video
// manager takes {red, green, blue}.
void install_palette(const uint8_t* bgr)
{
    for (int i = 0; i < PALETTE_ENTRIES; ++i) {
        vidsys.palette[3 * i] = bgr[3 * i + 2];
        vidsys.palette[3 * i + 1] = bgr[3 * i + 1];
        vidsys.palette[3 * i + 2] = bgr[3 * i];
    }
    // Once set, vidsys_set_graphics loads this palette with each new mode.
    vidsys.palette_installed = 1;
}

// Keeps the live tables so that a later vidsys_set_graphics(0, 0) can put them back after another
// palette, such as the title screen's, has replaced them.
void save_live_tables()
{
    std::memcpy(vidsys.saved_shade_table, platform_common.shade_table, SHADE_TABLE_SIZE);
    std::memcpy(vidsys.saved_inverse_colormap, platform_common.inverse_colormap, INVERSE_COLORMAP_SIZE);
    std::memcpy(vidsys.saved_game_palette, platform_common.game_palette, sizeof platform_common.game_palette);
}

// Any count other than 32768 or 65536 is taken as 256 colours.
int colour_code(int colours)
{
    switch (colours) {
    case 32768: return COLOUR_CODE_32K;
    case 65536: return COLOUR_CODE_64K;
    default: return COLOUR_CODE_256;
    }
}

}  // namespace

// The first call wins: later ones change nothing until vidsys_reset. Only the wish is stored here;
// vidsys_set_graphics acts on it.
void vidsys_init_screen(int width, int height, int colours, int flag)
{
    if (vidsys.initialised)
        return;
    vidsys.initialised = 1;
    vidsys.width = width;
    vidsys.height = height;
    vidsys.colours = colours;
    vidsys.flag = flag;
}

void vidsys_set_graphics(int build_inverse, int build_shade)
{
    const int width = vidsys.width, height = vidsys.height, colours = vidsys.colours;
    int failed;
    // Plain 320x200 with flag 0 is set with a first argument of 0 and the colour count itself;
    // every other mode passes 1 and a colour code.
    if (width == 320 && height == 200 && colours == 256 && vidsys.flag == 0)
        failed = vidman_set_graphics(0, 320, 200, 256, 0, 0);
    else
        failed = vidman_set_graphics(1, width, height, colour_code(colours), vidsys.flag, 1);
    if (failed)
        fatal_error("vidsys_set_graphics: VESA mode set failed! Please run VCONFIG\nto select a "
                    "different video mode. (%ix%ix%i not supported by\ncurrent VESA driver.)",
                    width, height, colours);

    // mode_set has to be 1 before vidsys_view_changed, since vidsys_refresh_draw_pointer returns
    // at once without a mode. Each mode set also returns the view to full screen, so a reduced
    // view has to be put back afterwards.
    vidsys.mode_set = 1;
    vidsys.view_x = vidsys.view_y = 0;
    vidsys.view_width = vidman_screen_width();
    vidsys.view_height = vidman_screen_height();
    vidsys.view_full = 1;
    vidsys_view_changed();
    // A factor of 1.0 matches the 255 passed for each colour below.
    vidsys.hue_red = vidsys.hue_green = vidsys.hue_blue = 1.0f;

    if (vidsys.palette_installed) {
        vidman_init_palette(vidsys.palette, 255, 255, 255, VIDSYS_SHADE_FLOOR, build_inverse, build_shade, 1,
                            0);
        // The flags choose the direction of the copy: a table just built is saved, one not built
        // is put back from its saved copy. The title screen ends with both flags 0, so both tables
        // come back.
        if (build_shade)
            std::memcpy(vidsys.saved_shade_table, platform_common.shade_table, SHADE_TABLE_SIZE);
        else
            std::memcpy(platform_common.shade_table, vidsys.saved_shade_table, SHADE_TABLE_SIZE);
        if (build_inverse)
            std::memcpy(vidsys.saved_inverse_colormap, platform_common.inverse_colormap,
                        INVERSE_COLORMAP_SIZE);
        else
            std::memcpy(platform_common.inverse_colormap, vidsys.saved_inverse_colormap,
                        INVERSE_COLORMAP_SIZE);
    }

    // A copy in vidsys lets the colour conversions work without asking the video manager.
    const vidman_mode_record& m = platform_common.vidman_mode_info;
    vidsys.format = {m.red_shift,  m.green_shift, m.blue_shift, m.red_mask,
                     m.green_mask, m.blue_mask,   m.low_colour, m.high_colour};
}

// A null palette means the installed one again, with the present hue factors. Without a mode, a
// new palette's tables go straight into the saved copies, where vidsys_set_graphics finds them
// later; a null palette then does nothing.
void vidsys_set_palette(const uint8_t* palette, int set_hardware)
{
    if (palette)
        install_palette(palette);
    if (vidsys.mode_set) {
        if (!vidsys.palette_installed)
            return;
        // Each factor is rounded to the nearest step: 0.5 gives floor(127.5 + 0.5) = 128.
        vidman_init_palette(vidsys.palette, vidsys_factor_255(vidsys.hue_red),
                            vidsys_factor_255(vidsys.hue_green), vidsys_factor_255(vidsys.hue_blue),
                            VIDSYS_SHADE_FLOOR, 1, 1, set_hardware, 0);
        // Only a new palette replaces the saved tables; a rebuild of the installed one leaves them
        // alone.
        if (palette)
            save_live_tables();
        vidsys_refresh_draw_pointer();
    } else if (palette) {
        vidman_make_palette_tables(vidsys.palette, vidsys_factor_255(vidsys.hue_red),
                                   vidsys_factor_255(vidsys.hue_green), vidsys_factor_255(vidsys.hue_blue),
                                   VIDSYS_SHADE_FLOOR, 0, vidsys.saved_game_palette, vidsys.saved_shade_table,
                                   vidsys.saved_inverse_colormap);
    }
}

// The factors are kept even without a mode, and vidsys_set_palette uses them, but the next
// vidsys_set_graphics returns them to 1.0. The saved tables are not touched.
void vidsys_set_palette_hue(float red, float green, float blue, int, int, int set_hardware)
{
    vidsys.hue_red = red;
    vidsys.hue_green = green;
    vidsys.hue_blue = blue;
    if (!vidsys.mode_set)
        return;
    vidman_change_palette_hue(vidsys_factor_255(red), vidsys_factor_255(green), vidsys_factor_255(blue),
                              VIDSYS_SHADE_FLOOR, set_hardware);
    vidsys_refresh_draw_pointer();
}

// Writes the configured mode, not the one on screen: "R640x480x256 0" for 640x480 in 256 colours
// with flag 0.
void vidsys_write_config(FILE* file)
{
    std::fprintf(file, "R%dx%dx%d %d\n", vidsys.width, vidsys.height, vidsys.colours, vidsys.flag);
}

// The format is filled in by vidsys_set_graphics, hence the check.
int vidsys_lowcolor()
{
    if (!vidsys.mode_set)
        fatal_error("vidsys_lowcolor: Not initialized yet!");
    return vidsys.format.low_colour;
}
