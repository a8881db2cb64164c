// The one place where the world's object classes reach the characters
// and the game shell: the player, the inventory, sounds, movies and the
// running level. Every other file of the classes calls these; they go
// through the world's hook records (world_game) and the sound table.
#pragma once

#include "core/maths.h"
#include "world/sound/sound_types.h"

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

// Sounds by index (-1 none).
sound_slot* upcall_sound_slot(int index);
void upcall_sound_play(int index);
void upcall_sound_start(int index);
void upcall_sound_stop(int index);
void upcall_sound_set_position(int index, const vec3& position);
void upcall_sound_set_volume(int index, float volume);
int upcall_sound_is_playing(int index);
void upcall_sound_unregister(int index);
// An empty list when no audio manager is installed.
void upcall_sound_list_parse(sound_list* list, oat_scope* scope, const char* single_key, const char* list_key,
                             int flags);
// Unregisters the list's sounds and frees its index array.
void upcall_sound_list_release(sound_list* list);
// Frees the index array only.
void upcall_sound_list_free(sound_list* list);
// Stops the music that plays and asks for another.
void upcall_music_request(int index);
