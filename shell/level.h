// Levels: the start record of the next level, the level's life (start,
// restart, end), the player's death and respawn, and the requests the
// world's actions and zones leave for the frame step.
#pragma once

// leave_level_request and death_movie_request live with the level state.
#include "world/level_state.h"
// LEVEL_LINE_SIZE lives with the level file's rooms.
#include "world/rooms/level_rooms.h"

// Bytes of the two names of a start record, terminator included.
constexpr int START_NAME_SIZE = 32;
// Longest playlist name a level file may give (PREFLIC, PREFLICL, FLIC).
constexpr int PLAYLIST_NAME_SIZE = 32;

// Which level to start: the world's archive ("%s.wpr") and the level name.
struct start_record {
    char archive[START_NAME_SIZE];
    char level[START_NAME_SIZE];
};

// Copies the record with its loading-screen flag for the next level start.
constexpr int NO_LOADING_SCREEN = 0;
constexpr int WITH_LOADING_SCREEN = 1;
void start_record_store(const start_record* rec, int loading_screen);
// Stores the record with the loading screen and ends the running level
// (game_state 0).
void start_record_set_next(const start_record* rec);

// Builds the level of the record (loading_screen: show the loading bar).
void level_start(start_record* rec, int loading_screen);
// level_start with the stored record and flag.
void level_restart();
// Tears the level down; releases everything level_start made.
void level_end();
// level_start's per-level set-up: graphics, random seeds, HUD art,
// renderer, texture animations, audio, surfaces.
void level_systems_init(const char* level);
// The level file and the rooms' files; the checkpoint and camera room.
// pre_movie receives the pre-level playlist (PLAYLIST_NAME_SIZE bytes).
void level_load(char* pre_movie, const char* level, int loading_screen);
// Reads "%s.lev" (both passes); returns 1 when a FLIC line played.
int level_file_read(char* pre_movie, const char* file, int loading_screen);
void level_rooms_load(int loading_screen);

// The death: its movie, health 0, one life less.
void player_death();
// Back to the checkpoint with full health.
void player_respawn();

// The loading screen's bar and frame while the level file is read (null
// otherwise).
struct bitmap;
bitmap* level_loading_bar();
bitmap* level_loading_frame();
