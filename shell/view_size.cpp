// View-size steps.
#include "shell/view_size.h"

#include "graphics/video/vidsys.h"
#include "shell/hud.h"
#include "world/level_state.h"

int view_size_steps = 0;

void view_size_adjust(int step) { view_size_steps += step > 0 ? 1 : -1; }

void view_size_apply()
{
    vidsys_default_view();
    const int direction = view_size_steps > 0 ? 1 : -1;
    for (int i = 0; i < (view_size_steps > 0 ? view_size_steps : -view_size_steps); ++i)
        vidsys_resize_view(0, direction);
}

void view_size_full_redraw()
{
    vidsys_default_view();
    vidsys_lock_page();
    vidsys_invalidate();
    vidsys_draw_border();
    hud_redraw_all();
    vidsys_unlock_page();
    vidsys_present(PRESENT_WHOLE_SCREEN);
}
