// Levels as the world sees them: start and end, whether one is active,
// and the requests the world's actions and zones leave for the frame step.
#pragma once

struct start_record;

void level_start(start_record* rec, int loading_screen);
void level_end();
// The level-active flag: set at the end of level_start, cleared by
// level_end; 0 while the level's objects are being created.
int level_is_active();

// Set by a GAME action END (and by the menus); the frame step then ends
// the level.
extern int leave_level_request;
// A movie name the player's death plays instead of its default death
// movies; set by the movie zones (null when none).
extern const char* death_movie_request;

void player_death();
void player_respawn();
