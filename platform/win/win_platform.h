// The Windows layer's state in one record: the video back end
// (win_video.h), the timer's counter rate, the program's window and the
// application's activity. platform_win_reset brings the layer back as at
// program start.
#pragma once

#include <cstdint>

#include "platform/win/win_video.h"
#include "platform/win32/window.h"

// The performance counter's rate, read once by timer_init.
struct win_clock_state {
    float frequency = 0.0f;   // ticks per second; 0 until timer_init
    uint64_t frame_mark = 0;  // counter at the previous timer_frame_delta
};

struct platform_win_record {
    win_video_state video;
    win_clock_state clock;
    // The program's window (null before winvurda_init and once destroyed)
    // and its instance.
    win32_window* main_window = nullptr;
    win32_instance main_instance = nullptr;
    // Non-zero while the program is the active application.
    int app_active = 0;
    // Set by the error reports around their box: activation messages are
    // then passed on without pausing or resuming.
    int error_box_showing = 0;
    // The user's request to quit has been answered with the game's quit.
    bool quit_seen = false;
};

extern platform_win_record platform_win;

// Shuts the video down, forgets the keyboard device, closes the debug
// channel and brings every field back to its start, with the mode of the
// video manager (tests that start a new desktop).
void platform_win_reset();
