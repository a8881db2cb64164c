// The object classes' calls into the characters and the game shell.
#include "world/classes/upcalls.h"

#include "platform/common/common_state.h"
#include "platform/common/game_links.h"
#include "world/game_hooks.h"
#include "world/level_state.h"

// Passes calls from the object classes on to the world's hook record and player queries, or
// straight to the shared level and platform records. Nothing is kept here, so a call uses whatever
// hooks and player are current at that moment.
object_base* upcall_player() { return world_player_object(); }
phys_object* upcall_player_phys() { return world_player_phys(); }

void upcall_player_request_motion(int mode) { world_game.player_request_mode(mode); }

int upcall_item_name_hash(const char* name) { return world_game.item_name_hash(name); }
int upcall_inventory_has_item(int item_id, int count)
{
    return world_game.inventory_has_item(item_id, count);
}

level_record* upcall_level_state() { return &level_state; }
int upcall_level_is_active() { return world_game.level_is_active(); }

void upcall_cutscene_play(const char* name) { world_game.cutscene_play(name); }
int upcall_movie_playing() { return platform_common.movie_playing; }
// Only the pointer is stored, so the name must stay valid for as long as the request may still be
// read.
void upcall_set_death_movie(const char* name) { level_state.death_movie_request = name; }
const char* upcall_death_movie() { return level_state.death_movie_request; }

bitmap_list* upcall_image_list_load(const char* name) { return world_game.image_list_load(name); }
