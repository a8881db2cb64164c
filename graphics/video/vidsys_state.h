// The video front end's one global state, shared by its files.
#pragma once

#include <cstdint>
#include <vector>

#include "graphics/bitmap/image_list.h"
#include "graphics/video/vidsys.h"
#include "platform/common/colour_tables.h"
#include "platform/common/timer.h"

struct vidsys_state {
    // The configured mode (vidsys_init_screen).
    int initialised = 0;
    int width = 0;
    int height = 0;
    int colours = 0;
    int flag = 0;

    int mode_set = 0;

    // The installed palette in {red, green, blue} order.
    int palette_installed = 0;
    uint8_t palette[PALETTE_BYTES] = {};
    float hue_red = 1.0f;
    float hue_green = 1.0f;
    float hue_blue = 1.0f;

    // Tables of the last installed palette; they outlive mode changes.
    uint8_t saved_shade_table[SHADE_TABLE_SIZE] = {};
    uint8_t saved_inverse_colormap[INVERSE_COLORMAP_SIZE] = {};
    uint8_t saved_game_palette[PALETTE_ENTRIES][4] = {};
    vidsys_pixel_format format = {};

    // The 3D view inside the screen.
    int view_x = 0;
    int view_y = 0;
    int view_width = 0;
    int view_height = 0;
    int view_full = 0;
    int saved_view_width = 0;
    int saved_view_height = 0;

    int redraw_all = 0;
    uint8_t* draw_pointer = nullptr;  // view origin in the locked page, or null
    timer_stamp title_timer = {};

    // The HUD's art for the border round a reduced view.
    vidsys_border_art border;

    // The icon lists loaded since the level started (image_list_load);
    // image_lists_free frees them with their bitmaps.
    std::vector<image_list_entry> image_lists;
};

extern vidsys_state vidsys;

// Every field back to its start-up value (for tests and benchmarks); the
// cached icon lists are freed first.
void vidsys_reset();

// The draw pointer again from the target page, when a frame is open and a
// mode is set (the page may have moved).
void vidsys_refresh_draw_pointer();
// A changed view: the draw pointer follows and the whole screen is redrawn.
void vidsys_view_changed();
// A fresh stamp of the platform timer (the fades and the title's timer).
timer_stamp vidsys_start_stamp();
