// The main state machine of the game and its frame step: one step per
// pass of the entry point's loop, one frame of play per step while a
// level runs.
#pragma once

#include <cstdint>

#include "shell/level.h"

enum game_state_kind : uint8_t {
    GAME_STATE_END_LEVEL = 0,  // end the level, then start the stored one
    GAME_STATE_START_LEVEL = 1,
    GAME_STATE_RESET_CLOCK = 2,
    GAME_STATE_PLAYING = 3,
    GAME_STATE_LEVEL_OVER = 4,
    GAME_STATE_PAUSE_MENU = 5,
    GAME_STATE_GAME_OVER = 6,
    GAME_STATE_TO_SHELL = 7,
};

struct state_machine_record {
    uint8_t game_state = GAME_STATE_END_LEVEL;
    // The frame clock (seconds): the time the next frame simulates, its
    // value at the start of the frame, and the catch-up sums of a playback.
    float frame_dt = 0;
    float frame_dt_previous = 0;
    float playback_slow_sum = 0;
    float playback_fast_sum = 0;
    // Frames played since program start.
    int frame_counter = 0;
    // A level has started and its first frame is still to come (the
    // platform is told when it is shown: platform_level_shown).
    bool level_frame_pending = false;
    // The death movie the frame step took over from death_movie_request
    // at the end of the frame; the player's death plays it (null: none).
    const char* death_movie_pending = nullptr;
    // A movie played inside the level during this frame: its time is not
    // play time, so the frame clock starts afresh at the frame's end.
    bool level_movie_played = false;
    // The level the next start (or a restart) begins, with its
    // loading-screen flag (start_record_store).
    start_record stored_start{};
    int stored_loading_screen = 0;
};
extern state_machine_record state_machine;

// One step of the state machine; called for ever by the main loops.
void game_state_step();
// One frame of play (state 3 only).
void game_frame();
// Parts of the frame: the level timer counts down to exactly 0; health
// at 0 kills the player (cheat_god: back to 1.0); the tests that end the
// level (no lives: game over; leave request, time up, or a timed level
// with every treasure found: level over).
void level_timer_update();
void game_frame_death();
void game_frame_end_tests();
// The frame timing: the time the next frame simulates, live, recorded or
// played back (after a movie in the level, on a fresh frame clock).
void game_frame_timing();
// A fresh frame clock: 1/30 s per frame, after a wait of 1/30 s (a movie
// played in the level so far is then accounted for).
void frame_timer_reset();
// The pause menu's RESTART: end and start the level again.
void game_state_reload();
// Back to the player shell (a playback stopped by Esc or Space).
void game_state_shell();
