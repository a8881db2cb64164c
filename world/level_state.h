// The running level's record: score, health, lives, counters, the level
// timer and the checkpoint. The world, the player, the creatures and the
// HUD read and write single fields of it; the shell's level start fills
// it. With it, the requests the world's actions and zones leave for the
// shell's frame step.
#pragma once

#include "core/maths.h"

struct room;

// The fourteen words the HUD mirrors, in this order.
struct level_values {
    int score;
    float power_time;  // set by the power zones (15.0); read in the display copy
    float energy;      // 0..1
    float health;      // 0..1; the world drawing clamps it
    float air;         // 0..1
    int lives;
    float weapon_timer;  // first energy-use marker
    int weapon_mode;     // second energy-use marker
    float play_time;     // seconds
    int treasures_found;
    int enemies_killed;
    int attacks_made;
    int attacks_landed;
    int player_tick_word;
};

struct level_record {
    // What the HUD last drew: taken from `live` at level start (lives then
    // set to -1 so they are drawn) and compared with it every frame.
    level_values shown;
    level_values live;
    int loading_screen;  // flag of the stored start record
    char level_name[32];
    float level_timer;    // seconds; -1.0 = untimed
    int treasures_total;  // counted as treasure pickups are created
    int enemies_total;    // counted as enemy objects are created
    room* checkpoint_room;
    vec3 checkpoint_position;
    vec3 checkpoint_rotation;  // the middle angle is the heading

    // Set by a GAME action END (and by the menus); the frame step then ends
    // the level.
    int leave_level_request;
    // A movie name the player's death plays instead of its default death
    // movies; set by the movie zones during a frame (null when none).
    const char* death_movie_request;
    // Nonzero from the end of the level start to the level end; 0 while
    // the level's rooms and objects are being read (the pickups made then
    // count as the level's treasures).
    int level_active;
};

extern level_record level_state;

// Adds points to the running score; a sum past the int range stops at
// its end (a data file's points may be as large as an int holds).
void level_score_add(int points);
