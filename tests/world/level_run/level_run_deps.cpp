// What the world calls in the characters and the game shell, for a run
// with no player, no inventory and no sound: nothing happens there.
#include "actors/attack.h"
#include "actors/inventory.h"
#include "actors/player.h"
#include "shell/audio.h"
#include "shell/cheats.h"
#include "shell/level.h"
#include "shell/level_state.h"
#include "shell/movie.h"
#include "world/bodies/body_object.h"

player_object* current_player = nullptr;
void attack_update(float) {}
phys_object* player_get_phys(player_object*) { return nullptr; }
void player_receive(player_object*, void*) {}
float player_yaw(player_object*) { return 0; }
int player_move_phase() { return 0; }
int item_name_hash(const char*) { return 0; }
int inventory_has_item(int, int) { return 0; }
void inventory_consume(int) {}

level_record level_state;
int leave_level_request = 0;
int cheat_speed = 0;
int cheat_bionic = 0;
int cheat_ice = 0;
sound_slot sound_table[MAX_SOUNDS];
void cutscene_play(const char*) {}
void sound_start(sound_slot*) {}
