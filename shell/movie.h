// Movies played inside the game.
#pragma once

// Saves the view size, stops all sounds, fades out over 0.6 s, plays the
// movie when movies are on and restores the view.
void cutscene_play(const char* name);
// Nonzero while a movie plays.
extern int movie_playing;
