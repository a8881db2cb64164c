// What the world asks of the characters and the game shell above it.
// The characters and the shell each install their own operations at
// start-up through world_install_game_hooks; an entry nobody installed
// answers as if the layer had nothing to say: no player physics, no items,
// no attack, no movie. The player pointer both sides use is
// world.current_player (world/world.h).
#pragma once

#include "core/maths.h"

struct controller;
struct oat_scope;
struct object_base;
struct phys_object;

// Begins with an object_base (class PLAYER, built by the characters).
struct player_object;

// The player record begins with its object header.
inline object_base* player_as_object(player_object* player) { return reinterpret_cast<object_base*>(player); }

struct world_game_hooks {
    // The characters.
    phys_object* (*player_get_phys)(player_object* player) = nullptr;
    // The yaw of the player's orientation (radians).
    float (*player_yaw)(player_object* player) = nullptr;
    // The player's move state: phase 0 none, 1 first, 2 second.
    int (*player_move_phase)() = nullptr;
    // The creatures' attacks against the player, once per substep.
    void (*attack_update)(float dt) = nullptr;
    // The inventory: whether count of an item (item_name_hash) are held,
    // and taking one of it.
    int (*inventory_has_item)(int item_id, int count) = nullptr;
    void (*inventory_consume)(int item_id) = nullptr;
    // The player's motion controller: asks for a motion mode (PHYS_MOTION_*).
    void (*player_request_mode)(int mode) = nullptr;
    // The vertical-rope end-stop flag of the player's rope movement.
    int (*player_rope_end_stop)() = nullptr;
    // A bumper threw the player back (the body-animation timer restarts).
    void (*player_bumped)() = nullptr;
    // The controller an actor's attributes name (CONTROLLER_TYPE); never
    // null, owned by the caller (destroy when set, then mem_free). Without
    // the characters every actor gets a record of three empty operations:
    // it is never driven and drops its controller messages.
    controller* (*controller_create)(oat_scope* scope) = nullptr;

    // The game shell (its audio manager has its own record,
    // world/sound/sound_table.h).
    void (*cutscene_play)(const char* name) = nullptr;
};

// Motion modes the world asks the player's motion for.
constexpr int PHYS_MOTION_GROUND = 1;
constexpr int PHYS_MOTION_ROPE_VERTICAL = 4;
constexpr int PHYS_MOTION_ROPE_OTHER = 5;

// Every entry is set (to an installed operation or its default); the
// world calls them without a test.
extern world_game_hooks world_game;

// Installs the non-null entries of hooks; the others stay as they are.
void world_install_game_hooks(const world_game_hooks& hooks);
// Every entry back to its default.
void world_reset_game_hooks();

// The current player's object and physical body; null before the player exists.
object_base* world_player_object();
phys_object* world_player_phys();
