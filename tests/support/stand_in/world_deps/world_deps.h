// Stand-ins for what the world asks of the characters and the game shell,
// installed in its hooks (as soon as a test links the record, and again by
// world_deps_reset). They record their calls so that a test can check
// them, and a test can set what they answer. Sounds go to the real sound
// table; tests hear them through the fake sound output
// (tests/support/fake_sound_output).
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "core/maths.h"
#include "world/objects/object.h"
#include "world/physics/phys_object.h"

struct oat_scope;
struct object_base;
struct room;

struct world_deps_record {
    // answers
    std::map<int, int> inventory;  // item id -> count
    int move_phase = 0;
    float player_yaw = 0;
    // calls
    int attack_updates = 0;
    std::vector<std::string> cutscenes;
    std::vector<int> consumed;      // item ids
    std::vector<void*> received;    // what the player's receive operation took
    std::vector<int> motion_modes;  // modes the player was asked for
};

extern world_deps_record world_deps;

// The stand-in player record: an object header followed by its phys_object.
struct stand_in_player {
    object_base base;
    phys_object phys;
};

// A stand-in player placed at a position of the world's rooms: pushed on
// the world object list and made the current player; its destroy takes
// it off the list again.
stand_in_player* world_deps_make_player(vec3 position);

// Clears the record, the world's records (world_state_reset), the movie
// flag, the sound output hooks and the audio manager; installs the
// stand-ins again.
void world_deps_reset();
