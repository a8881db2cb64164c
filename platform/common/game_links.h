// What the platform layers ask of the game above them: the shell's
// start-up, frame step and shut-down, and the 2D front end's page lock
// around each step. The program installs them (platform_game = {...})
// before it enters its platform layer; a null entry is skipped (a null
// init fails the start-up).
#pragma once

#include <cstdint>

struct platform_game_hooks {
    int (*init)(int argc, char** argv) = nullptr;  // the shell's start-up (vurda_init); 0 fails
    void (*deinit)() = nullptr;                    // the shell's shut-down (vurda_deinit)
    void (*step)() = nullptr;                      // one step of the game's state machine
    void (*back_to_shell)() = nullptr;             // sends the state machine back to the player shell
    uint8_t* (*lock_page)() = nullptr;             // the front end's frame start (vidsys_lock_page)
    void (*unlock_page)() = nullptr;               // and end (vidsys_unlock_page)
    void (*stop_sounds)() = nullptr;               // the audio manager's sounds_stop_all
};
extern platform_game_hooks platform_game;

// One frame of the platform's loop: the page lock, the game's step, the unlock.
void platform_game_frame();

// The flags the game sets and the platform layers read
// (playback_requested, movie_playing) are fields of platform_common
// (platform/common/common_state.h).
