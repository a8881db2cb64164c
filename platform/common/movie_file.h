// How the program's platform layer opens movie files and which display
// rules its movies follow. Each platform layer defines these.
#pragma once

#include <cstdint>

#include "platform/common/platform_ops.h"

// A movie file opened for reading: the handle the platform closes and the
// descriptor the movie kit reads (-1 both when it did not open).
struct movie_file {
    intptr_t handle = -1;
    int descriptor = -1;
};

// Where the DOS and the Windows programs play movies differently.
struct movie_platform_rules {
    // The movie kit is given the sound driver only while sound is on (the
    // DOS program gives it the driver, or none, every time).
    bool sound_driver_only_when_on = false;
    // The movie mode's width and height choose the screen, 640x480 the
    // fallback (DOS: 320x200).
    bool windowed_area = false;
    // Seconds a cut-scene waits after its movie before the game's mode
    // comes back.
    float cutscene_pause = 0.0f;
};
