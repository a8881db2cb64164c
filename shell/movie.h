// Movies played inside the game, and the movie mode of vurda.cfg.
//
// Playback itself comes with its own work: until then the operations
// below show nothing and return at once; tests watch them through
// movie_playback.
#pragma once

// movie_playing (nonzero while a movie plays) lives with the platform
// layers that read it.
#include "platform/common/game_links.h"

// Saves the view size, stops all sounds, fades out over 0.6 s, plays the
// movie when movies are on and restores the view.
void cutscene_play(const char* name);
// Plays a playlist (the pre-level movies of a level file).
void fli_play(const char* playlist);
// Plays a playlist while the level file is read (its FLIC line).
void fli_play_level(const char* playlist);

// The movie mode of the V line (width 0: none).
void movie_mode_set(int width, int height, int flag);
void movie_mode_get(int* width, int* height, int* flag);

struct movie_playback_hooks {
    void (*cutscene_play)(const char* name);
    void (*fli_play)(const char* playlist);
    void (*fli_play_level)(const char* playlist);
};
extern movie_playback_hooks movie_playback;
