// What the platform layers call of the game above them: the shell's
// start-up, frame step and shut-down (shell/startup.h), its playback and
// movie flags, and the 2D front end's page lock (graphics/video/vidsys.h).
// The game provides them at link time.
#pragma once

#include <cstdint>

#include "graphics/video/vidsys.h" // vidsys_lock_page, vidsys_unlock_page
#include "shell/startup.h"

// One step of the game's state machine.
void game_state_step();
// Sends the main state machine back to the player shell.
void game_state_shell();
// Play back the recording instead of live input.
extern int playback_requested;
// 1 while a movie plays.
extern int movie_playing;
