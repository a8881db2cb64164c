// The video manager interface that drawing code sees in both game
// programs: one record describing the current mode (vidman_mode_info),
// read directly by the renderer and the 2D code, and the operations that
// set modes, hand out the draw target and show finished frames.
//
// Every geometry query returns 0 while no mode is set. The DOS back end
// (platform/dos) implements the mode, page and spare-page operations over
// VGA and the VESA BIOS; the Windows back end (platform/win) over its
// display-surface library. The queries, the clip rectangle, the origin,
// pixel addressing and colour packing are shared (platform/common).
#pragma once

#include <cstdint>

#include "platform/common/platform_ops.h"

// Inclusive rectangle {x0, y0, x1, y1}.
struct vidman_rect {
    int x0;
    int y0;
    int x1;
    int y1;
};

// The current mode. Field order is the one all drawing code relies on.
struct vidman_mode_record {
    int mode_set;         // 1 while a graphics mode is set
    int width;            // pixels per line
    int height;           // lines
    int colours;          // 256, 32768 or 65536
    int bytes_per_line;   // pitch of the draw target
    int bytes_per_pixel;  // 1 (palettised) or 2 (15/16 bit)
    int page_size;        // bytes_per_line * height
    int red_shift;        // channel field position + field width
    int green_shift;
    int blue_shift;
    uint32_t red_mask;  // (0xFF >> (8 - width)) << (position + 8)
    uint32_t green_mask;
    uint32_t blue_mask;
    int low_colour;   // 1 in a 256-colour mode
    int high_colour;  // 1 in a 15- or 16-bit mode
    int origin_x;     // drawing origin, (0, 0) after a mode set
    int origin_y;
    vidman_rect clip_rect;  // whole screen after a mode set
    int red_factor;         // palette colour factors 0..255
    int green_factor;
    int blue_factor;
    float shade_floor;         // brightness of the darkest shade step
    uint8_t* target_page_ptr;  // first pixel of the draw target, or null
};

// The record itself, vidman_mode_info, is a field of platform_common
// (platform/common/common_state.h).

// Depth asked of vidman_set_graphics.
enum vidman_colour_code : int {
    COLOUR_CODE_256 = 0,  // palettised
    COLOUR_CODE_32K = 1,  // 15 bit (5-5-5)
    COLOUR_CODE_64K = 2,  // 16 bit (5-6-5)
};

// ---- Shared by both back ends ----------------------------------------------

int vidman_screen_width();
int vidman_screen_height();
int vidman_screen_colors();
int vidman_bytes_per_pixel();
int vidman_bytes_per_line();
int vidman_mode_set();
int vidman_is_lowcolor();
int vidman_is_hicolor();

// Orders the corners, ignores a rectangle wholly off screen, clamps the
// rest to the screen and stores it as the clip rectangle.
void vidman_set_clip(int x0, int y0, int x1, int y1);
void vidman_put_clip(const vidman_rect* rect);
void vidman_get_clip(vidman_rect* rect);
void vidman_reset_clip();
// Stores the origin when it lies on the screen; otherwise changes nothing.
void vidman_set_origin(int x, int y);

// page + x * bytes per pixel + y * bytes per line (the origin is not added).
uint8_t* vidman_pixel_address(uint8_t* page, int x, int y);
// Palette index (256-colour mode, through inverse_colormap) or packed
// high-colour pixel of an 8-bit-per-channel colour.
uint32_t vidman_rgb_to_pixel(int red, int green, int blue);

// The clip rule of vidman_set_clip applied to a rectangle in place, for the
// back ends' flips and copies: false when it lies wholly off screen.
bool vidman_clip_to_screen(int& x0, int& y0, int& x1, int& y1);
// The rectangle a page flip shows, in place: the whole screen, or the
// given one clipped to it; false when no mode is set or it lies wholly
// off screen (nothing to show).
bool vidman_flip_rect(int whole_screen, int& x0, int& y0, int& x1, int& y1);
// Fills the origin, clip rectangle and shade floor a mode set starts with.
void vidman_reset_view_state();
// Fills the channel shift and mask of one field of a high-colour mode.
void vidman_channel_layout(int position, int width, int& shift, uint32_t& mask);
