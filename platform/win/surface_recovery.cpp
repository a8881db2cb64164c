// Surfaces lost while another application had the screen: restored
// before every frame (and the front end redraws everything), and before
// anything drawn outside a frame reaches the screen.
#include "platform/common/vidman.h"
#include "platform/win/debug_channel.h"
#include "platform/win/win_video.h"

int restore_lost_pages()
{
    if (!vidman_pages_lost())
        return 0;
    debug_string("restore_lost_pages: Primary and/or virtual pages lost\n");
    vidman_restore();
    return 1;
}

// A death's fade, a movie, a menu or a mode set draws outside a frame,
// and the focus may go and come back between any two of its pictures.
bool screen_pages_ready(bool& restored)
{
    restored = false;
    if (!vidman_pages_lost())
        return true;
    if (!restore_screen_surfaces())
        return false;
    hide_cursor();
    restored = true;
    return true;
}
