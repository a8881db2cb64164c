// The fake platform layer: the platform operations that the DOS and the
// Windows layers define (video manager back end, hardware palette, timer,
// keyboard with no device, game port, movie files, error reports and the
// exit point), for tests and benchmarks of the game code that run without
// a PC. It defines nothing else. The video back end keeps its pages in
// memory and logs what it is asked; the timer runs on a virtual clock that
// moves only when asked to wait (or by the steps a test sets); the exit
// point and the fatal report end the process (a test traps them earlier
// with its exit hook).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/common/audio_devices.h"
#include "platform/common/game_rules.h"

struct video_stand_in {
    // Every back-end call in order, e.g. "set_graphics 1 640x480 code 0 flip 0 = 1".
    std::vector<std::string> log;
    // VESA modes that can be set: {width, height, colour code}.
    struct mode {
        int width;
        int height;
        int colour_code;
    };
    std::vector<mode> vesa_modes;
    // The draw target and the visible screen.
    std::vector<uint8_t> target;
    std::vector<uint8_t> screen;
    // First red byte of every palette upload.
    std::vector<int> palette_uploads;
    // Red channel (0..255, as the mode keeps it) of target pixel (0, 0) at
    // every page flip (high-colour modes).
    std::vector<int> flip_red;
};

extern video_stand_in video_stand_in_state;

// Clears the log, the modes (none but VGA), the pages and the clock.
void video_stand_in_reset();

// The virtual clock: seconds since the reset, and how far each timer read
// and each page flip move it.
double video_clock_now();
void video_clock_set_steps(double per_read, double per_flip);
// Seconds busy-waited through timer_wait since the reset.
double video_clock_waited();
// Used by the back end: the clock back to 0, and one page flip's step.
void video_clock_reset();
void video_clock_flip();

// How the audio start-up opens the sound drivers, and how often it asked
// for the foreground back.
struct audio_devices_stand_in {
    audio_driver_source source = audio_driver_source::settings_files;
    int reaquire_calls = 0;
};
extern audio_devices_stand_in audio_devices_stand_in_state;

// The start and end rules game_platform() answers (the DOS program's by
// default).
extern game_platform_rules game_rules_stand_in_state;
