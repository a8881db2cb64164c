// The DOS layer's state in one record: the video back end (dos_video.h)
// and the timer's measurement of the counter rate. platform_dos_reset
// brings it back as at program start, with the VESA information and the
// mode of the video manager.
#pragma once

#include <cstdint>

#include "platform/dos/dos_keyboard.h"
#include "platform/dos/dos_video.h"

// The time-stamp counter's rate, measured once by timer_init.
struct dos_clock_state {
    bool measured = false;
    double frequency = 0.0;   // counter ticks per second
    double reciprocal = 0.0;  // 1 / frequency, 0 until measured
    uint64_t frame_mark = 0;  // counter at the previous timer_frame_delta
};

struct platform_dos_record {
    dos_video_state video;
    dos_clock_state clock;
    dos_keyboard_state keyboard;
};

extern platform_dos_record platform_dos;

// Forgets the mode, the page layout, the palette buffer, the VESA
// information and the clock measurement (tests that start a new machine).
void platform_dos_reset();
