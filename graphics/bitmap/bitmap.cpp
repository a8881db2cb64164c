// The bitmap record and the drawn-size rule every layout computation uses.
#include "graphics/bitmap/bitmap.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstring>

#include "core/memory.h"
#include "graphics/bitmap/blit_size.h"
#include "platform/common/common_state.h"
#include "platform/common/vidman.h"

pixel_depth pixel_depth_of(int high_colour, uint32_t red_mask, uint32_t green_mask, uint32_t blue_mask)
{
    if (!high_colour)
        return pixel_depth::bits8;
    // Counts the bits of all three masks together: 0x7C00, 0x03E0 and 0x001F cover 15, while
    // 0xF800, 0x07E0 and 0x001F cover 16.
    return std::popcount(red_mask | green_mask | blue_mask) == 15 ? pixel_depth::bits15 : pixel_depth::bits16;
}

int pixel_depth_bytes(pixel_depth depth) { return depth == pixel_depth::bits8 ? 1 : 2; }

std::optional<pixel_depth> mode_pixel_depth()
{
    const vidman_mode_record& m = platform_common.vidman_mode_info;
    if (!m.mode_set)
        return std::nullopt;
    return pixel_depth_of(m.bytes_per_pixel == 2, m.red_mask, m.green_mask, m.blue_mask);
}

// An empty optional equals no depth, so the result is 0 while no mode is set.
int bitmap_drawable(const bitmap* b) { return b && b->pixels && b->depth == mode_pixel_depth() ? 1 : 0; }

// Negative sizes become 0. The byte count is multiplied as size_t, since 50000 x 50000 pixels
// would already overflow an int.
bitmap* bitmap_alloc(int width, int height, pixel_depth depth)
{
    auto* b = static_cast<bitmap*>(alloc_or_die(sizeof(bitmap)));
    b->width = width > 0 ? width : 0;
    b->height = height > 0 ? height : 0;
    b->depth = depth;
    const size_t bytes = size_t(b->width) * size_t(b->height) * size_t(pixel_depth_bytes(b->depth));
    b->pixels = static_cast<uint8_t*>(calloc_or_die(bytes));
    return b;
}

void free_bitmap(bitmap* b)
{
    if (!b)
        return;
    // The pixels go first, as their pointer lives in the record.
    mem_free(b->pixels);
    mem_free(b);
}

// The scale's sign is dropped, so a negative scale gives the same size. With per_screen_pixel at
// 1/320, a size of 32 on a 640 wide screen at scale 1 gives 64 when relative, 32 when not.
double blit_scaled_extent(int size, double scale, int relative, int screen_size, double per_screen_pixel)
{
    const double s = std::fabs(scale);
    if (relative)
        return double(screen_size) * double(size) * per_screen_pixel * s;
    return double(size) * s;
}

// Halves round up: 2.5 gives 3 and -2.5 gives -2. NaN, the one value unequal to itself, gives 0,
// and the rest is clamped before the cast, because converting an out-of-range double to int is
// undefined.
int blit_round_extent(double extent)
{
    const double rounded = std::floor(0.5 + extent);
    if (rounded != rounded)
        return 0;
    return int(std::clamp(rounded, -double(BLIT_EXTENT_LIMIT), double(BLIT_EXTENT_LIMIT)));
}

int bitmap_scaled_size(int width, int height, int* out_width, int* out_height, float scale, int relative)
{
    const vidman_mode_record& m = platform_common.vidman_mode_info;
    int w = 0, h = 0;
    if (m.mode_set) {
        w = blit_round_extent(blit_scaled_extent(width, scale, relative, m.width, PER_WIDTH_PIXEL));
        h = blit_round_extent(blit_scaled_extent(height, scale, relative, m.height, PER_HEIGHT_PIXEL));
    }
    if (out_width)
        *out_width = w;
    if (out_height)
        *out_height = h;
    return m.mode_set ? 1 : 0;
}

// Ten pixels at scale 1.5 give 15.5 here and 15 from bitmap_scaled_size. The limit and the NaN
// test of blit_round_extent do not apply to these values.
int bitmap_scaled_size_f(int width, int height, float* out_width, float* out_height, float scale,
                         int relative)
{
    const vidman_mode_record& m = platform_common.vidman_mode_info;
    float w = 0, h = 0;
    if (m.mode_set) {
        w = float(blit_scaled_extent(width, scale, relative, m.width, PER_WIDTH_PIXEL) + 0.5);
        h = float(blit_scaled_extent(height, scale, relative, m.height, PER_HEIGHT_PIXEL) + 0.5);
    }
    if (out_width)
        *out_width = w;
    if (out_height)
        *out_height = h;
    return m.mode_set ? 1 : 0;
}
