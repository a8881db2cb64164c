// The DRAW_MAP debug overlay: the creature's path-finding area round it,
// its path and the cells of the creature and the hero, drawn into the top
// left corner of the frame.
#include "actors/land_ai.h"

#include <algorithm>
#include <cstdlib>
#include <cstddef>
#include <cstring>

#include "graphics/video/vidsys.h"
#include "platform/common/vidman.h"

namespace {

// Counts pixels and cells alike, as each cell is drawn as one pixel.
constexpr int WINDOW = 160;

// Draws in two coordinate systems: put takes window pixels, while put_cell and line take map cells
// and shift them by the centre.
struct overlay {
    uint8_t* page;
    int width;
    int height;
    int bytes;
    int pitch;
    int centre[2];  // the cell at the window's centre

    void put(int x, int y, uint32_t pixel) const
    {
        // Clips to the window and also to the frame, which may be smaller, so callers can pass any
        // position.
        if (x < 0 || y < 0 || x >= WINDOW || y >= WINDOW || x >= width || y >= height)
            return;
        uint8_t* at = page + static_cast<ptrdiff_t>(y) * pitch + static_cast<ptrdiff_t>(x) * bytes;
        // Whole pixels in every depth (little-endian, as the page holds them).
        for (int i = 0; i < bytes && i < 4; ++i)
            at[i] = static_cast<uint8_t>(pixel >> (8 * i));
    }
    void put_cell(int cx, int cy, uint32_t pixel) const
    {
        // The centre cell lands on pixel 80, 80; with a centre of 100, cell 103 goes to x 83.
        put(cx - centre[0] + WINDOW / 2, cy - centre[1] + WINDOW / 2, pixel);
    }
    // Bresenham's line with dy held negative. From 0,0 to 3,1 it marks 0,0, then 1,0, then 2,1 and
    // 3,1.
    void line(int x0, int y0, int x1, int y1, uint32_t pixel) const
    {
        const int dx = std::abs(x1 - x0);
        const int dy = -std::abs(y1 - y0);
        const int sx = x0 < x1 ? 1 : -1;
        const int sy = y0 < y1 ? 1 : -1;
        int err = dx + dy;
        // No line needs more steps than its width plus its height, so the loop is bounded even
        // apart from the break.
        for (int steps = 0; steps <= dx - dy; ++steps) {
            put_cell(x0, y0, pixel);
            if (x0 == x1 && y0 == y1)
                break;
            const int e2 = 2 * err;
            if (e2 >= dy) {
                err += dy;
                x0 += sx;
            }
            if (e2 <= dx) {
                err += dx;
                y0 += sy;
            }
        }
    }
};

}  // namespace

void landai_draw_map(landai_controller* c)
{
    landai_map_locate(c);
    landai_hero_locate(c);
    uint8_t* page = vidman_get_target_page();
    if (!page || !c->area)
        return;
    const pmap* map = c->area->map;
    overlay o{page,
              vidman_screen_width(),
              vidman_screen_height(),
              vidman_bytes_per_pixel(),
              vidman_bytes_per_line(),
              {c->raw_cell[0], c->raw_cell[1]}};
    const uint32_t black = vidman_rgb_to_pixel(0, 0, 0);
    const uint32_t grey = vidman_rgb_to_pixel(128, 128, 128);
    const uint32_t white = vidman_rgb_to_pixel(255, 255, 255);
    for (int y = 0; y < WINDOW; ++y) {
        for (int x = 0; x < WINDOW; ++x) {
            const int cx = o.centre[0] + x - WINDOW / 2;
            const int cy = o.centre[1] + y - WINDOW / 2;
            uint32_t pixel = black;
            if (map && pmap_inside(map, cx, cy)) {
                const int v = pmap_get_cell(map, cx, cy);
                // A cell is open when it is unoccupied and its plane is at least area_plane: with
                // the default of 2, plane 1 is grey and plane 2 white. Cells off the map stay
                // black.
                const bool blocked = (v & PMAP_OCCUPIED) || (v & PMAP_PLANE_BITS) < c->p.area_plane;
                pixel = blocked ? grey : white;
            }
            o.put(x, y, pixel);
        }
    }
    // A path's cells mean something just in the area it was found in, so one from another area is
    // not drawn.
    if (c->path_count > 0 && c->path_area == c->area) {
        const uint32_t green = vidman_rgb_to_pixel(0, 255, 0);
        for (int i = 1; i < c->path_count; ++i)
            o.line(c->path[i - 1].x, c->path[i - 1].y, c->path[i].x, c->path[i].y, green);
    }
    // Later marks cover earlier ones: where cell and raw_cell agree, blue hides the red.
    o.put_cell(c->cell[0], c->cell[1], vidman_rgb_to_pixel(255, 0, 0));
    o.put_cell(c->raw_cell[0], c->raw_cell[1], vidman_rgb_to_pixel(0, 0, 255));
    o.put_cell(c->hero_cell[0], c->hero_cell[1], vidman_rgb_to_pixel(255, 255, 0));
    o.put_cell(c->hero_raw_cell[0], c->hero_raw_cell[1], vidman_rgb_to_pixel(255, 0, 255));
    vidsys_update_rect(0, 0, WINDOW - 1, WINDOW - 1);
}
