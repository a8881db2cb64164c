// Read-only queries of the front end's state: the renderer's target, the
// view, the saved tables and the colour conversions.
#include <cmath>

#include "graphics/video/vidsys.h"
#include "graphics/video/vidsys_state.h"

uint8_t* vidsys_get_draw_pointer() { return vidsys.draw_pointer; }
int vidsys_view_is_full() { return vidsys.view_full; }
int vidsys_get_view_width() { return vidsys.view_width; }
int vidsys_get_view_height() { return vidsys.view_height; }
int vidsys_get_view_x() { return vidsys.view_x; }
int vidsys_get_view_y() { return vidsys.view_y; }

const uint8_t* vidsys_saved_shade_table() { return vidsys.saved_shade_table; }
const uint8_t* vidsys_saved_inverse_colormap() { return vidsys.saved_inverse_colormap; }
const uint8_t (*vidsys_saved_game_palette())[4] { return vidsys.saved_game_palette; }
const vidsys_pixel_format* vidsys_saved_pixel_format() { return &vidsys.format; }

uint32_t vidsys_rgb_to_pixel(int red, int green, int blue)
{
    const vidsys_pixel_format& f = vidsys.format;
    const uint32_t r = uint32_t(red), g = uint32_t(green), b = uint32_t(blue);
    return (((r << f.red_shift) & f.red_mask) | ((g << f.green_shift) & f.green_mask) |
            ((b << f.blue_shift) & f.blue_mask)) >>
           8;
}

void vidsys_pixel_to_rgb(int* red, int* green, int* blue, uint32_t pixel)
{
    const vidsys_pixel_format& f = vidsys.format;
    const uint32_t p = (pixel & 0xFFFFFF) << 8;
    *red = int((p & f.red_mask) >> f.red_shift);
    *green = int((p & f.green_mask) >> f.green_shift);
    *blue = int((p & f.blue_mask) >> f.blue_shift);
}

int vidsys_vector_to_palette_index(const float colour[3])
{
    int c[3];
    for (int i = 0; i < 3; ++i) {
        // Kept to 8 bits as the rounding gives it; values far out of range
        // (or not numbers) are held first so the conversion stays defined.
        float v = std::floor(colour[i] * 255.0f + 0.5f);
        v = v == v ? std::fmax(-65536.0f, std::fmin(v, 65536.0f)) : 0.0f;
        c[i] = int(v) & 0xFF;
    }
    return vidsys.saved_inverse_colormap[(c[0] >> 3) * 1024 + (c[1] >> 3) * 32 + (c[2] >> 3)];
}
