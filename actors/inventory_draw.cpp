// The inventory's column of icons at the right edge of the screen, with
// counts and animated icons.
#include <algorithm>
#include <cmath>

#include "actors/actors_state.h"
#include "actors/inventory.h"
#include "graphics/bitmap/bitmap.h"
#include "graphics/video/vidsys.h"
#include "platform/common/vidman.h"
#include "world/classes/pickup.h"

namespace {

constexpr float ICON_STEP = 0.05f;  // seconds per icon animation step
constexpr float ICON_SCALE = 0.85f;

float inventory_clock = 0;
float icon_clock = 0;

// The size of a x b pixels of a 320 x 200 screen on the current screen.
int scaled_width(int a)
{
    int w = 0;
    bitmap_scaled_size(a, 1, &w, nullptr, 1.0f, 1);
    return w;
}

int scaled_height(int b)
{
    int h = 0;
    bitmap_scaled_size(1, b, nullptr, &h, 1.0f, 1);
    return h;
}

int panel_top(int screen_height)
{
    return static_cast<int>(
        std::lround(0.8f * static_cast<float>(screen_height) - 4.0f * static_cast<float>(scaled_height(32))));
}

}  // namespace

void inventory_draw_clocks_reset()
{
    inventory_clock = 0;
    icon_clock = 0;
}

int inventory_draw(float dt)
{
    inventory_clock += dt;
    const bool full = vidsys_view_is_full() != 0;
    if (full && actors_state.inventory_panel_timer == 0)
        return 0;
    if (inventory_hud.panel_timer_update)
        inventory_hud.panel_timer_update(&actors_state.inventory_panel_timer);
    const int width = vidman_screen_width();
    const int height = vidman_screen_height();
    const int x = width - scaled_width(33);
    // The cell is 32 x 32 pixels of a 320 x 200 screen, each side scaled by
    // its own axis: on a screen not of that shape it is not square, and an
    // icon frame as tall as the cell must find it tiled over again.
    const int cell_width = static_cast<int>(static_cast<float>(scaled_width(32)) * 0.95f);
    const int cell_height = static_cast<int>(static_cast<float>(scaled_height(32)) * 0.95f);
    const int steps = static_cast<int>((inventory_clock - icon_clock) / ICON_STEP);
    int shown = 0;
    for (inventory_slot& slot : actors_state.inventory_slots) {
        if (slot.count <= 0 || !slot.item)
            continue;
        const int k = shown++;
        if (dt == 0)
            continue;
        pickup_def* item = slot.item;
        const int y = static_cast<int>(
            std::lround(0.8f * static_cast<float>(height) - static_cast<float>(scaled_height(32 * k))));
        if (!full)
            vidsys_tile_rect(x, y, x + cell_width - 1, y + cell_height - 1);
        if (item->icon)
            draw_scaled_bitmap(item->icon->image, nullptr, x, y, ICON_SCALE, 1, 1.0f, 0, 0, 1);
        if (!item->incremental_icon) {
            if (slot.count > 1 && inventory_hud.digit_glyph)
                draw_scaled_bitmap(inventory_hud.digit_glyph(std::min(slot.count, 9)), nullptr,
                                   x + scaled_width(27), y + scaled_height(20), 1.0f, 1, 1.0f, 0, 0, 1);
            for (int i = 0; i < steps && item->icon; ++i)
                item->icon = item->icon->next;
        }
    }
    while (icon_clock + ICON_STEP <= inventory_clock)
        icon_clock += ICON_STEP;
    if (shown && !full)
        vidsys_update_rect(x, panel_top(height), width - 1, height - 1);
    return shown;
}

void inventory_redraw()
{
    // Outside a frame (no page locked) the next frame draws the panel.
    if (vidsys_view_is_full() || !vidsys_get_draw_pointer())
        return;
    const int width = vidman_screen_width();
    const int height = vidman_screen_height();
    const int x = width - scaled_width(33);
    const int top = panel_top(height);
    vidsys_tile_rect(x, top, width - 1, height - 1);
    inventory_draw(0);
    vidsys_update_rect(x, top, width - 1, height - 1);
}
