// The player object as the world sees it: one PLAYER object reached
// through a global pointer, built in code by the level start.
#pragma once

#include "core/maths.h"
#include "world/game_hooks.h" // player_object, current_player, player_as_object

struct object_base;
struct object_placement;
struct phys_object;

void player_create(const object_placement* placement, float start_yaw);
void player_destroy(player_object* player);
phys_object* player_get_phys(player_object* player);
// The player's receive operation: takes a pickup definition that another
// object's interact_with_player returned.
void player_receive(player_object* player, void* pickup);

// The yaw of the player's orientation (radians), printed by the level-end dump.
float player_yaw(player_object* player);

// The player's move state (acrobatic moves): phase 0 none, 1 first, 2
// second; read by world_frame_dt and the camera.
int player_move_phase();
