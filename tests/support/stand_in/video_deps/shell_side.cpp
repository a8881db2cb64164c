// The shell's HUD art, its remembered values and spool_fread.
#include "core/exit.h"
#include "shell/hud_values.h"
#include "tests/support/stand_in/video_deps/video_deps.h"

bitmap* hud_backtile = nullptr;
bitmap* hud_topfr = nullptr;
bitmap* hud_leftfr = nullptr;
bitmap* hud_cornfr = nullptr;

void hud_forget_drawn_values()
{
    // Only counted, as there are no drawn values here to forget.
    ++video_stand_in_state.forgotten_hud_values;
}

int spool_fread(void* buffer, int size, int count, zfile* handle)
{
    // A null buffer is reported through graceful_exit before zread is reached.
    if (!buffer)
        graceful_exit("spool_fread: ptr is NULL!\n");
    return zread(buffer, size, count, handle);
}
