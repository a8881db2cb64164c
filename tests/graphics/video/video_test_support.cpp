#include "tests/graphics/video/video_test_support.h"

#include <cstring>

#include "graphics/video/vidsys_state.h"
#include "platform/common/common_state.h"
#include "platform/common/vidman.h"
#include "tests/support/fake_platform/fake_platform.h"

void reset_vidsys() { vidsys_reset(); }

void set_test_mode(int width, int height, int colour_code)
{
    video_stand_in_reset();
    reset_vidsys();
    // Listed after the reset and before the request, so that the back end can find the mode.
    video_stand_in_state.vesa_modes.push_back({width, height, colour_code});
    vidman_set_graphics(1, width, height, colour_code, 0, 1);
}

bitmap_ptr make_bitmap8(int width, int height, const std::vector<uint8_t>& stored)
{
    bitmap_ptr b(bitmap_alloc(width, height, pixel_depth::bits8));
    // The list's size sets the length copied, so it must not exceed the bitmap's pixels.
    std::memcpy(b->pixels, stored.data(), stored.size());
    return b;
}

bitmap_ptr make_bitmap16(int width, int height, const std::vector<uint16_t>& stored, pixel_depth depth)
{
    bitmap_ptr b(bitmap_alloc(width, height, depth));
    std::memcpy(b->pixels, stored.data(), stored.size() * 2);
    return b;
}

uint8_t pixel8(int x, int y)
{
    return platform_common.vidman_mode_info
        .target_page_ptr[y * platform_common.vidman_mode_info.bytes_per_line + x];
}

uint16_t pixel16(int x, int y)
{
    uint16_t p;
    // A byte copy, because the page is addressed in bytes and p + 2 * x need not be aligned for
    // uint16_t.
    std::memcpy(&p,
                platform_common.vidman_mode_info.target_page_ptr +
                    y * platform_common.vidman_mode_info.bytes_per_line + 2 * x,
                2);
    return p;
}

void fill_target(uint32_t value)
{
    const vidman_mode_record& m = platform_common.vidman_mode_info;
    for (int y = 0; y < m.height; ++y)
        for (int x = 0; x < m.width; ++x) {
            uint8_t* p = m.target_page_ptr + y * m.bytes_per_line + x * m.bytes_per_pixel;
            if (m.bytes_per_pixel == 1)
                *p = uint8_t(value);
            else {
                const uint16_t v = uint16_t(value);
                std::memcpy(p, &v, 2);
            }
        }
}

std::vector<int> target_row(int y, int x0, int x1)
{
    std::vector<int> row;
    for (int x = x0; x <= x1; ++x)
        row.push_back(platform_common.vidman_mode_info.bytes_per_pixel == 1 ? pixel8(x, y) : pixel16(x, y));
    return row;
}
