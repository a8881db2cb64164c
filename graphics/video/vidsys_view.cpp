// The 3D view rectangle: full screen, or a centred reduced view whose
// height steps between 0.35 and 0.645 of the screen height.
#include <cmath>

#include "graphics/video/vidsys.h"
#include "graphics/video/vidsys_state.h"
#include "platform/common/vidman.h"

namespace {

int round_down_even(int v) { return v & ~1; }

// Rounds to the nearest whole number, then down to an even one: 480 lines x 0.645 = 309.6, which
// gives 310.
int fraction_of_height(int height, double fraction)
{
    return round_down_even(int(std::floor(height * fraction + 0.5)));
}

int max_view_height(int h) { return fraction_of_height(h, 0.645); }
int min_view_height(int h) { return fraction_of_height(h, 0.35); }
int view_step(int h) { return round_down_even(h / 8); }

// Width from the height keeping the screen's aspect, centred, the left
// edge on a multiple of 4.
void centre_view()
{
    const int sw = vidman_screen_width(), sh = vidman_screen_height();
    // Without a screen height the division below would be by zero, so the view becomes empty in
    // width.
    if (sh <= 0) {
        vidsys.view_width = vidsys.view_x = vidsys.view_y = 0;
        return;
    }
    // Half the divisor is added to round to nearest. On 640x480 a height of 310 gives (198400 +
    // 240) / 480 = 413, x = 113 cut to 112, and y = 85.
    vidsys.view_width = (sw * vidsys.view_height + sh / 2) / sh;
    vidsys.view_x = ((sw - vidsys.view_width) / 2) & ~3;
    vidsys.view_y = (sh - vidsys.view_height) / 2;
}

void make_full_screen()
{
    vidsys.view_full = 1;
    vidsys.view_x = vidsys.view_y = 0;
    vidsys.view_width = vidman_screen_width();
    vidsys.view_height = vidman_screen_height();
}

}  // namespace

// Returns 1 when the view was set again and 0 when nothing changed. A step counts only by its
// sign; a step of 0 on a reduced view just centres and redraws it.
int vidsys_resize_view(int full, int step)
{
    const int h = vidman_screen_height();
    if (full) {
        if (vidsys.view_full)
            return 0;
        make_full_screen();
        vidsys_view_changed();
        return 1;
    }
    const int largest = max_view_height(h), smallest = min_view_height(h), s = view_step(h);
    if (vidsys.view_full) {
        if (step >= 0)
            return 0;
        // The first step down from full screen lands on the largest reduced height, not one step
        // below the screen's.
        vidsys.view_full = 0;
        vidsys.view_height = largest;
    } else if (step < 0) {
        if (vidsys.view_height <= smallest)
            return 0;
        vidsys.view_height -= s;
    } else if (step > 0) {
        vidsys.view_height += s;
        // Growing past the largest height means full screen. With 480 lines the step is 60: 250
        // grows to 310 and stays reduced, while 310 would become 370 and goes full.
        if (vidsys.view_height > largest) {
            make_full_screen();
            vidsys_view_changed();
            return 1;
        }
    }
    centre_view();
    vidsys_view_changed();
    return 1;
}

void vidsys_default_view()
{
    vidsys.view_full = 0;
    vidsys.view_height = max_view_height(vidman_screen_height());
    centre_view();
    vidsys_view_changed();
}

void vidsys_save_view_size()
{
    vidsys.saved_view_width = vidsys.view_width;
    vidsys.saved_view_height = vidsys.view_height;
}

void vidsys_restore_view_size()
{
    // The width is worked out again from the height. A saved full-screen height gives back the
    // whole screen width at x 0, so view_full can be told from the height alone.
    vidsys.view_height = vidsys.saved_view_height;
    centre_view();
    vidsys.view_full = vidsys.view_height == vidman_screen_height() ? 1 : 0;
    vidsys_view_changed();
}

// The clip's corners are inclusive, hence the - 1. Values other than 0 and 1 leave clip and origin
// as they are.
void vidsys_clip_to_view(int which)
{
    if (which == 1) {
        vidman_set_clip(vidsys.view_x, vidsys.view_y, vidsys.view_x + vidsys.view_width - 1,
                        vidsys.view_y + vidsys.view_height - 1);
        vidman_set_origin(vidsys.view_x, vidsys.view_y);
    } else if (which == 0) {
        vidman_reset_clip();
        vidman_set_origin(0, 0);
    }
}

// Until vidsys_present clears the flag, vidsys_update_rect does nothing.
void vidsys_invalidate() { vidsys.redraw_all = 1; }
