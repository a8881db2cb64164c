// A movie's sound track: the RIFF WAVE file beside the movie file (the
// movie's name with ".WAV", found without regard to case), played on the
// digital driver's movie voice at the movie's volume and pan, started with
// the first frame, moved to each frame's time when it drifts, and ended
// with the movie.
#pragma once

#include <cstdint>
#include <string>

#include "kits/sound/ail.h"

// Largest sound track the kit takes.
constexpr int32_t SMACK_MAX_SOUND_BYTES = 64 << 20;

struct movie_sound {
    HSAMPLE voice = nullptr;
    void* image = nullptr;  // the track in kit memory
};

// The sound track's path for the movie open on the descriptor; "" when the
// movie is no file of a folder or has no track beside it.
std::string movie_sound_track_path(int movie_descriptor);
// Loads the track and takes the driver's movie voice; nothing (and a line
// in the log when the track is refused) without a track, voice or driver.
void movie_sound_open(movie_sound& sound, HDIGDRIVER driver, int movie_descriptor);
// Keeps the track at the time of the frame about to show (frame 0 starts
// it from the beginning).
void movie_sound_follow(movie_sound& sound, uint32_t frame, uint32_t frame_ms);
// Volume 0..32767 and pan 0..0x10000 (0x8000 the centre) of the movie.
void movie_sound_volume_pan(movie_sound& sound, int32_t volume, int32_t pan);
// Ends the track and gives the voice and the memory back.
void movie_sound_close(movie_sound& sound);
