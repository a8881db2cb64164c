// Movies: playlists (.flm) played through the movie kit, shown centred at
// their own size or scaled to the display area, and the movie mode of
// vurda.cfg.
#pragma once

#include <string>
#include <vector>

// movie_playing (nonzero while a movie plays) lives with the platform
// layers that read it.
#include "platform/common/game_links.h"

// What a playlist names: the movie and how it ends.
struct movie_playlist {
    std::string flic;  // the last FLIC line's name ("" without one)
    float fade = 0;    // seconds of palette fade after the movie, 0..2
    float delay = 0;   // seconds of pause after the last frame, 0..8
    float volume = 0;  // movie sound volume factor (0: silent)
};

// Reads a playlist resource; false when it does not open.
bool movie_playlist_read(const char* flm_name, movie_playlist* out);

// The movie's sound volume for the kit: the playlist's factor times 32767
// times a tenth of the sound volume (0..10), cut to a whole number.
int movie_volume(const movie_playlist& list, int sound_volume);

// Plays a playlist: nothing when movies are off, a log line when the
// playlist is missing; fatal "FLM file with no FLIC". Returns -1 when the
// movie could not be started, else 0. While an input recording plays
// back, the recording decides, whatever the videos setting is now: a
// movie plays only where the recorded run played it, for as many frames
// as that run's movie read keys, shown only when movies are on (with
// movies off its key batches are just read).
int fli_play(const char* flm_name);
// The in-game wrapper: stops all sounds, fades out over 0.6 s, plays the
// playlist (when a name is given and movies are on, or a playback runs),
// then sets the game's mode and view size again and flushes the keyboard.
void cutscene_play(const char* flm_name);
// A movie inside the level (an inventory item's, a FLIC action's, a
// power-up's): played as a cutscene, and the frame clock restarted at the
// frame's end.
void level_movie_play(const char* flm_name);
// The level file's own movie: fli_play, a quarter of a second, then the
// keyboard is flushed.
void fli_play_level(const char* flm_name);

// The movie mode of the V line (width 0: none; flag 0: the standard
// 320x200 mode).
void movie_mode_set(int width, int height, int flag);
void movie_mode_get(int* width, int* height, int* flag);

// The player's steps, as fli_play runs them: opens the movie (upper-cased
// along the search path) and chooses its display area, 0 or -1; shows the
// next frame, 1 once the last has been shown; closes the movie.
int smack_init(const char* movie_name);
int movie_next_frame();
void movie_close();

// Source index for each of `dest` destination pixels (or rows) of a
// `source`-wide frame: shrinking drops, enlarging repeats, both by the
// accumulator rule.
std::vector<int> movie_scale_map(int source, int dest);
