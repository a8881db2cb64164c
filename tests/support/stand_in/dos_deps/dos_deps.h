// Stand-ins for what the DOS platform layer asks of the game above it
// (the shell's start-up, frame step and shut-down, the 2D front end's page
// lock), installed in platform_game and exit_game by dos_game_reset. Tests
// set the behaviour.
#pragma once

#include <functional>

struct dos_game_stand_in {
    std::function<int(int, char**)> init;  // null: returns 1
    std::function<void()> step;            // null: does nothing
    std::function<void()> deinit;          // null: does nothing
    int init_calls = 0;
    int step_calls = 0;
    int deinit_calls = 0;
    int shell_calls = 0;
    int lock_calls = 0;
    int unlock_calls = 0;
};

extern dos_game_stand_in dos_game;

// Forgets behaviour and counts; installs the stand-ins.
void dos_game_reset();
