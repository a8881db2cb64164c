#include "platform/common/game_links.h"

platform_game_hooks platform_game;
int playback_requested = 0;
int movie_playing = 0;
