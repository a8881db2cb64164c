// Where the DOS and the Windows programs start, configure and end the
// game differently. Each platform layer defines game_platform().
#pragma once

#include "platform/common/platform_ops.h"

struct game_platform_rules {
    // Start-up measures the largest block it can allocate and logs it.
    bool memory_probe = true;
    // The page-flip flag of vurda.cfg's R line reaches the video front end;
    // otherwise start-up logs that it ignores it and uses 0.
    bool page_flip_kept = false;
    // Seconds the shut-down waits before it leaves the video mode when no
    // exit is under way yet (the normal end of the message loop, or a
    // fatal error before its box shows).
    float shutdown_pause = 0.0f;
};
