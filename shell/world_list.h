// The world list (vurda.gam): the game's worlds in order, each with its
// archive base name, title, bonus round and best results, and the world
// being played.
#pragma once

#include <cstdio>

struct start_record;

constexpr int MAX_WORLDS = 20;
inline constexpr const char* WORLD_LIST_NAME = "vurda.gam";

struct world_entry {
    char base[16];
    char title[32];
    int best_score;
    int best_time;
    char bonus[25];  // empty: no bonus round
};

// Reads the list (language file first); 1 when read, 0 without a file
// (no worlds, no shell). Sets shell_mode (more or fewer than one world).
int world_list_load();
int world_count();
int world_current();
const world_entry* world_at(int index);
// The entry to change (the tally's new bests); null outside the list.
world_entry* world_entry_at(int index);

// Of the current world ("" and 0 when there is none).
const char* world_title();
int world_has_bonus();
const char* world_bonus_base();
// Makes world i current and fills the record with its archive and level.
void world_start_record(start_record* rec, int index);
void world_bonus_start_record(start_record* rec, int index);
// The next world's record; 0 (the index moved past the end) after the last.
int world_next(start_record* rec);

// The name with its last character replaced by the language digit (for
// language 0 also tried first), then the plain name; plain files of the
// current directory. Null when neither opens.
FILE* open_language_file(const char* name, const char* mode);
