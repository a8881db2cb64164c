// The one place where the world's object classes reach the characters
// and the game shell: the player, the inventory, movies and the running
// level. Every other file of the classes calls these; they go through the
// world's hook records (world_game). Sounds are the world's own
// (world/sound/sound_table.h).
#pragma once

#include "core/maths.h"

struct bitmap_list;
struct level_record;
struct oat_scope;
struct object_base;
struct phys_object;

// The player's object and physical body; null before the player exists.
object_base* upcall_player();
phys_object* upcall_player_phys();
// Asks the player's motion for a mode (1 ground .. 6 stunned).
void upcall_player_request_motion(int mode);

int upcall_item_name_hash(const char* name);
int upcall_inventory_has_item(int item_id, int count);

level_record* upcall_level_state();
int upcall_level_is_active();

void upcall_cutscene_play(const char* name);
int upcall_movie_playing();
// The movie the player's next death plays instead of its own.
void upcall_set_death_movie(const char* name);
const char* upcall_death_movie();

bitmap_list* upcall_image_list_load(const char* name);
