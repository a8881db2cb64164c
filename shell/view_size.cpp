// View-size steps, kept in the current player's record: a player file
// that loads brings its view with it, and the next save keeps the steps.
#include "shell/view_size.h"

#include "graphics/video/vidsys.h"
#include "platform/common/actions.h"
#include "shell/hud.h"
#include "shell/player_files.h"
#include "world/level_state.h"

void view_size_adjust(int step) { profile.record.view_steps += step > 0 ? 1 : -1; }

void view_size_keys()
{
    if (input_action_hit(ACTION_ENLARGE_VIEW)) {
        if (vidsys_resize_view(0, +1))
            view_size_adjust(+1);
        else
            hud_show_panels_over_view();
    } else if (input_action_hit(ACTION_SHRINK_VIEW)) {
        if (vidsys_resize_view(0, -1))
            view_size_adjust(-1);
    }
}

void view_size_apply()
{
    vidsys_default_view();
    const int steps = profile.record.view_steps;
    const int direction = steps > 0 ? 1 : -1;
    for (int taken = 0; taken != steps && vidsys_resize_view(0, direction);)
        taken += direction;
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
