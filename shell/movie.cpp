#include "shell/movie.h"

movie_playback_hooks movie_playback;

namespace {

struct movie_mode_record {
    int width = 0;
    int height = 0;
    int flag = 1;
};
movie_mode_record movie_mode;

} // namespace

// Waiting for movie playback: nothing is shown.
void cutscene_play(const char* name)
{
    if (movie_playback.cutscene_play)
        movie_playback.cutscene_play(name);
}

void fli_play(const char* playlist)
{
    if (movie_playback.fli_play)
        movie_playback.fli_play(playlist);
}

void fli_play_level(const char* playlist)
{
    if (movie_playback.fli_play_level)
        movie_playback.fli_play_level(playlist);
}

void movie_mode_set(int width, int height, int flag)
{
    movie_mode = {width, height, flag};
}

void movie_mode_get(int* width, int* height, int* flag)
{
    *width = movie_mode.width;
    *height = movie_mode.height;
    *flag = movie_mode.flag;
}
