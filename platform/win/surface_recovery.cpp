// Before every frame: surfaces lost while another application had the
// screen are restored, and the front end redraws everything.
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
