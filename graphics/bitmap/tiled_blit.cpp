// Filling a rectangle with copies of a bitmap, the tile phase anchored to
// the screen (patterns of neighbouring rectangles line up) or to the
// rectangle.
#include <algorithm>
#include <cstdint>

#include "core/exit.h"
#include "graphics/bitmap/bitmap.h"
#include "graphics/bitmap/blit_size.h"
#include "platform/common/common_state.h"
#include "platform/common/vidman.h"

namespace {

// value modulo size, taken into 0..size-1 also for negative values.
int64_t phase(int64_t value, int64_t size)
{
    const int64_t r = value % size;
    return r < 0 ? r + size : r;
}

// Index of the first tile (counted from start, size apart) that reaches
// position at or past it.
int64_t first_tile_reaching(int64_t start, int64_t size, int64_t position)
{
    if (position <= start)
        return 0;
    return (position - start) / size;
}

}  // namespace

void draw_tiled_bitmap(const bitmap* b, uint8_t* target, int x, int y, int w, int h, int offset_x,
                       int offset_y, int anchored, float scale, int relative, float intensity, int mirror_x,
                       int mirror_y, int key)
{
    const vidman_mode_record& m = platform_common.vidman_mode_info;
    if (!m.mode_set || !bitmap_drawable(b))
        return;
    const vidman_rect saved_clip = m.clip_rect;
    if (!target) {
        if (!m.target_page_ptr)
            graceful_exit("draw_scaled_bitmap: target page is not locked!\n");
        target = m.target_page_ptr;
    }

    int tx = 0, ty = 0, tw = 0, th = 0;
    bitmap_scaled_size(offset_x, offset_y, &tx, &ty, scale, relative);
    bitmap_scaled_size(b->width, b->height, &tw, &th, scale, relative);
    if (tw < 1 || th < 1 || w < 1 || h < 1)
        return;
    const int64_t left = int64_t(x) + m.origin_x, top = int64_t(y) + m.origin_y;
    const int64_t right = left + w - 1, bottom = top + h - 1;
    const int64_t px = anchored ? phase(left + tx, tw) : phase(tx, tw);
    const int64_t py = anchored ? phase(top + ty, th) : phase(ty, th);

    // Only tiles within both the rectangle and the clip rectangle are drawn.
    const int64_t area_x0 = std::max<int64_t>(left, saved_clip.x0);
    const int64_t area_y0 = std::max<int64_t>(top, saved_clip.y0);
    const int64_t area_x1 = std::min<int64_t>(right, saved_clip.x1);
    const int64_t area_y1 = std::min<int64_t>(bottom, saved_clip.y1);
    if (area_x1 < area_x0 || area_y1 < area_y0)
        return;
    const int64_t start_x = left - px, start_y = top - py;
    for (int64_t ty0 = start_y + first_tile_reaching(start_y, th, area_y0) * th; ty0 <= area_y1; ty0 += th) {
        for (int64_t tx0 = start_x + first_tile_reaching(start_x, tw, area_x0) * tw; tx0 <= area_x1;
             tx0 += tw) {
            const int64_t cx0 = std::max(tx0, area_x0), cy0 = std::max(ty0, area_y0);
            const int64_t cx1 = std::min(tx0 + tw - 1, area_x1);
            const int64_t cy1 = std::min(ty0 + th - 1, area_y1);
            if (cx1 < cx0 || cy1 < cy0)
                continue;
            draw_scaled_pixels(b->pixels, b->width, b->height, int(tx0), int(ty0), int(tx0 + tw - 1),
                               int(ty0 + th - 1), target, m.bytes_per_line, m.bytes_per_pixel, int(cx0),
                               int(cy0), int(cx1), int(cy1), intensity, mirror_x, mirror_y, key);
        }
    }
}
