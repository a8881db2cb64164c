// The draw pointer that follows the locked page and the view.
#include "graphics/video/vidsys_state.h"
#include "platform/common/common_state.h"
#include "platform/common/vidman.h"

void vidsys_refresh_draw_pointer()
{
    if (!vidsys.draw_pointer || !vidsys.mode_set)
        return;
    // The page as it is now: none while it is not locked (a mode set gives
    // the Windows build's lock up until the next vidsys_lock_page).
    uint8_t* page = platform_common.vidman_mode_info.target_page_ptr;
    vidsys.draw_pointer = page ? vidman_pixel_address(page, vidsys.view_x, vidsys.view_y) : nullptr;
}

void vidsys_view_changed()
{
    vidsys_refresh_draw_pointer();
    vidsys.redraw_all = 1;
}
