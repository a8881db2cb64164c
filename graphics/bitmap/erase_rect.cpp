// erase_rect: a rectangle of the draw page filled with one pixel value,
// clipped to the video manager's clip rectangle.
#include <algorithm>
#include <cstdint>
#include <utility>

#include "core/exit.h"
#include "graphics/bitmap/bitmap.h"
#include "platform/common/common_state.h"
#include "platform/common/vidman.h"

// The corners are inclusive and may come in either order. A null target means the locked page of
// the current mode, and having none is fatal.
void erase_rect(uint8_t* target, int x0, int y0, int x1, int y1, uint32_t value)
{
    const vidman_mode_record& m = platform_common.vidman_mode_info;
    if (!m.mode_set)
        return;
    if (!target) {
        if (!m.target_page_ptr)
            graceful_exit("erase_rect: target page is not locked!\n");
        target = m.target_page_ptr;
    }
    if (x1 < x0)
        std::swap(x0, x1);
    if (y1 < y0)
        std::swap(y0, y1);
    // Sums are taken in 64 bits, so extreme coordinates plus the origin cannot overflow before
    // they are clipped.
    int64_t left = int64_t(x0) + m.origin_x, right = int64_t(x1) + m.origin_x;
    int64_t top = int64_t(y0) + m.origin_y, bottom = int64_t(y1) + m.origin_y;
    const vidman_rect& clip = m.clip_rect;
    if (right < clip.x0 || left > clip.x1 || bottom < clip.y0 || top > clip.y1)
        return;
    left = std::max<int64_t>(left, clip.x0);
    right = std::min<int64_t>(right, clip.x1);
    top = std::max<int64_t>(top, clip.y0);
    bottom = std::min<int64_t>(bottom, clip.y1);
    // Both edges are drawn: left 3 to right 5 gives 3 pixels.
    const int64_t count = right - left + 1;
    for (int64_t y = top; y <= bottom; ++y) {
        uint8_t* row = target + y * m.bytes_per_line;
        // The row address counts bytes but left counts pixels, so the cast comes before left is
        // added. Only the low 16 or 8 bits of value are used.
        if (m.bytes_per_pixel == 2) {
            auto* p = reinterpret_cast<uint16_t*>(row) + left;
            std::fill(p, p + count, uint16_t(value));
        } else if (m.bytes_per_pixel == 1) {
            std::fill(row + left, row + left + count, uint8_t(value));
        }
    }
}
