// The tiled border and the decorative frame round a reduced view.
#include "graphics/bitmap/bitmap.h"
#include "graphics/video/vidsys.h"
#include "graphics/video/vidsys_state.h"
#include "platform/common/vidman.h"

// Covers the part of the screen that a reduced view leaves free with a tiled backdrop, then puts a
// frame of bitmaps round the view. vidsys_draw_border takes the view rectangle from the shared
// vidsys state, passes four bands to vidsys_tile_rect and the view's edges to vidsys_draw_frame.
// The frame has to come last because it lies over the tiles.
vidsys_hud_hooks vidsys_hud;

// redraw_all is only read here; vidsys_present clears it, so the border must be drawn before that
// call.
void vidsys_draw_border()
{
    if (!vidsys.redraw_all)
        return;
    if (vidsys_hud.forget_drawn_values)
        vidsys_hud.forget_drawn_values();
    const int w = vidman_screen_width(), h = vidman_screen_height();
    const int vx = vidsys.view_x, vy = vidsys.view_y;
    const int vw = vidsys.view_width, vh = vidsys.view_height;
    if (vw < w || vh < h) {
        // The side bands take the full height, the other two only the view's width, so none
        // overlap. A 413x310 view at (112, 85) on 640x480 leaves columns 0-111 and 525-639, and
        // rows 0-84 and 395-479 between them.
        vidsys_tile_rect(0, 0, vx - 1, h - 1);
        vidsys_tile_rect(vx, 0, vx + vw - 1, vy - 1);
        vidsys_tile_rect(vx, vy + vh, vx + vw - 1, h - 1);
        vidsys_tile_rect(vx + vw, 0, w - 1, h - 1);
        vidsys_draw_frame(vx, vy, vx + vw - 1, vy + vh - 1, vw, vh);
    } else {
        vidman_clear_screen(1, 0);
    }
    vidsys_refresh_draw_pointer();
}

void vidsys_tile_rect(int x0, int y0, int x1, int y1)
{
    // An empty band (a view touching the screen edge) draws nothing; the
    // clip would otherwise stay as it was and the tile cover the view.
    if (x1 < x0 || y1 < y0)
        return;
    vidman_set_clip(x0, y0, x1, y1);
    // Tiling starts at the screen's corner for each band and the clip cuts it, so the pattern runs
    // on unbroken from band to band.
    draw_tiled_bitmap(vidsys.border.backtile, nullptr, 0, 0, vidman_screen_width(), vidman_screen_height(), 0,
                      0, 1, 1.0f, 1, 1.0f, 0, 0, 0);
    vidman_reset_clip();
}

void vidsys_draw_frame(int x0, int y0, int x1, int y1, int w, int h)
{
    if (!vidsys.border.topfr)
        return;
    int tw = 0, th = 0;
    // The size of topfr also places the side and corner pieces, so the art has to share one size.
    bitmap_scaled_size(vidsys.border.topfr->width, vidsys.border.topfr->height, &tw, &th, 1.0f, 1);
    draw_tiled_bitmap(vidsys.border.topfr, nullptr, x0, y0 - th, w, th, 0, 0, 0, 1.0f, 1, 1.0f, 0, 0, 0);
    draw_tiled_bitmap(vidsys.border.topfr, nullptr, x0, y1 + 1, w, th, 0, 0, 0, 1.0f, 1, 1.0f, 0, 0, 0);
    draw_tiled_bitmap(vidsys.border.leftfr, nullptr, x0 - tw, y0, tw, h, 0, 0, 0, 1.0f, 1, 1.0f, 0, 0, 0);
    draw_tiled_bitmap(vidsys.border.leftfr, nullptr, x1 + 1, y0, tw, h, 0, 0, 0, 1.0f, 1, 1.0f, 0, 0, 0);
    draw_scaled_bitmap(vidsys.border.cornfr, nullptr, x0 - tw, y0 - th, 1.0f, 1, 1.0f, 0, 0, 0);
    draw_scaled_bitmap(vidsys.border.cornfr, nullptr, x1 + 1, y0 - th, 1.0f, 1, 1.0f, 0, 0, 0);
    draw_scaled_bitmap(vidsys.border.cornfr, nullptr, x1 + 1, y1 + 1, 1.0f, 1, 1.0f, 0, 0, 0);
    draw_scaled_bitmap(vidsys.border.cornfr, nullptr, x0 - tw, y1 + 1, 1.0f, 1, 1.0f, 0, 0, 0);
}
