// The parts of the video manager both back ends share line for line: the
// mode record, its queries, the clip rectangle, the origin, pixel
// addressing and colour packing.
#include "platform/common/common_state.h"
#include "platform/common/vidman.h"

#include <algorithm>
#include <utility>

#include "platform/common/colour_tables.h"

namespace {

constexpr float DEFAULT_SHADE_FLOOR = 0.17f;

// Width, height and the other fields count only while mode_set is nonzero. The public queries mask
// them here, while the clip, origin and pixel functions below read the record directly.
int if_mode(int value) { return platform_common.vidman_mode_info.mode_set ? value : 0; }

}  // namespace

int vidman_screen_width() { return if_mode(platform_common.vidman_mode_info.width); }
int vidman_screen_height() { return if_mode(platform_common.vidman_mode_info.height); }
int vidman_screen_colors() { return if_mode(platform_common.vidman_mode_info.colours); }
int vidman_bytes_per_pixel() { return if_mode(platform_common.vidman_mode_info.bytes_per_pixel); }
int vidman_bytes_per_line() { return if_mode(platform_common.vidman_mode_info.bytes_per_line); }
int vidman_mode_set() { return platform_common.vidman_mode_info.mode_set; }
int vidman_is_lowcolor() { return if_mode(platform_common.vidman_mode_info.low_colour); }
int vidman_is_hicolor() { return if_mode(platform_common.vidman_mode_info.high_colour); }

// On a false return the corners may already have been swapped, but none has been clamped.
bool vidman_clip_to_screen(int& x0, int& y0, int& x1, int& y1)
{
    const int width = platform_common.vidman_mode_info.width;
    const int height = platform_common.vidman_mode_info.height;
    // Ordering comes first because the off-screen test below relies on x0 <= x1 and y0 <= y1.
    if (x1 < x0)
        std::swap(x0, x1);
    if (y1 < y0)
        std::swap(y0, y1);
    // Corners are inclusive, so x1 == 0 still touches the screen while x0 == width does not.
    if (x1 < 0 || x0 >= width || y1 < 0 || y0 >= height)
        return false;
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    // On a 640-pixel line, -10..700 becomes 0..639.
    x1 = std::min(x1, width - 1);
    y1 = std::min(y1, height - 1);
    return true;
}

bool vidman_flip_rect(int whole_screen, int& x0, int& y0, int& x1, int& y1)
{
    const vidman_mode_record& m = platform_common.vidman_mode_info;
    if (!m.mode_set)
        return false;
    if (!whole_screen)
        return vidman_clip_to_screen(x0, y0, x1, y1);
    x0 = 0;
    y0 = 0;
    x1 = m.width - 1;
    y1 = m.height - 1;
    return true;
}

void vidman_set_clip(int x0, int y0, int x1, int y1)
{
    // The corners are by-value copies, so clamping never reaches the caller; a rejected rectangle
    // leaves the previous clip in force.
    if (vidman_clip_to_screen(x0, y0, x1, y1))
        platform_common.vidman_mode_info.clip_rect = {x0, y0, x1, y1};
}

void vidman_put_clip(const vidman_rect* rect) { vidman_set_clip(rect->x0, rect->y0, rect->x1, rect->y1); }

void vidman_get_clip(vidman_rect* rect) { *rect = platform_common.vidman_mode_info.clip_rect; }

void vidman_reset_clip()
{
    platform_common.vidman_mode_info.clip_rect = {0, 0, platform_common.vidman_mode_info.width - 1,
                                                  platform_common.vidman_mode_info.height - 1};
}

void vidman_set_origin(int x, int y)
{
    if (x >= 0 && x < platform_common.vidman_mode_info.width && y >= 0 &&
        y < platform_common.vidman_mode_info.height) {
        platform_common.vidman_mode_info.origin_x = x;
        platform_common.vidman_mode_info.origin_y = y;
    }
}

uint8_t* vidman_pixel_address(uint8_t* page, int x, int y)
{
    // With 2 bytes per pixel and a pitch of 1280, (10, 2) lies 20 + 2560 = 2580 bytes into the
    // page.
    return page + x * platform_common.vidman_mode_info.bytes_per_pixel +
           y * platform_common.vidman_mode_info.bytes_per_line;
}

uint32_t vidman_rgb_to_pixel(int red, int green, int blue)
{
    // Only the low 8 bits survive: 256 becomes 0, not 255, so callers must pass 0..255.
    const uint32_t r = uint8_t(red), g = uint8_t(green), b = uint8_t(blue);
    if (platform_common.vidman_mode_info.low_colour)
        return platform_common.inverse_colormap[(r >> 3) * 1024 + (g >> 3) * 32 + (b >> 3)];
    const vidman_mode_record& m = platform_common.vidman_mode_info;
    // Fields are built 8 bits too high so that one right shift discards the channels' surplus low
    // bits.
    return (((r << m.red_shift) & m.red_mask) | ((g << m.green_shift) & m.green_mask) |
            ((b << m.blue_shift) & m.blue_mask)) >>
           8;
}

void vidman_reset_view_state()
{
    platform_common.vidman_mode_info.origin_x = 0;
    platform_common.vidman_mode_info.origin_y = 0;
    // Reads the record's width and height, so a mode set must store those first.
    vidman_reset_clip();
    platform_common.vidman_mode_info.shade_floor = DEFAULT_SHADE_FLOOR;
}

void vidman_channel_layout(int position, int width, int& shift, uint32_t& mask)
{
    // A channel's top bit lands on the mask's top bit. For position 5 and width 6 the shift is 11
    // and the mask 0x7E000; green 200 packs to 0x640, which is 50 in that field.
    shift = position + width;
    mask = (0xFFu >> (8 - width)) << (position + 8);
}
