// Frames: the lock and unlock of the draw page, presents and rectangle
// updates.
#include "graphics/video/vidsys.h"
#include "graphics/video/vidsys_state.h"
#include "platform/common/vidman.h"

uint8_t* vidsys_lock_page()
{
    // Under DOS nothing is ever lost; the Windows layer restores lost
    // surfaces here, and then the whole screen must be drawn again.
    if (restore_lost_pages())
        vidsys.redraw_all = 1;
    vidman_start_render();
    uint8_t* page = vidman_get_target_page();
    vidsys.draw_pointer = page ? vidman_pixel_address(page, vidsys.view_x, vidsys.view_y) : nullptr;
    return vidsys.draw_pointer;
}

void vidsys_unlock_page()
{
    vidman_end_render();
    vidsys.draw_pointer = nullptr;
}

void vidsys_present(int whole)
{
    if (whole)
        vidman_page_flip(vidsys.redraw_all, 0, 0, vidman_screen_width() - 1, vidman_screen_height() - 1);
    else
        vidman_page_flip(vidsys.redraw_all, vidsys.view_x, vidsys.view_y,
                         vidsys.view_x + vidsys.view_width - 1, vidsys.view_y + vidsys.view_height - 1);
    vidsys.redraw_all = 0;
    vidsys_refresh_draw_pointer();
}

void vidsys_present_screen()
{
    vidman_page_flip(0, 0, 0, vidman_screen_width() - 1, vidman_screen_height() - 1);
    vidsys_refresh_draw_pointer();
}

void vidsys_update_rect(int x0, int y0, int x1, int y1)
{
    if (vidsys.redraw_all)
        return;
    vidman_unhide_area(x0, y0, x1, y1);
    vidsys_refresh_draw_pointer();
}
