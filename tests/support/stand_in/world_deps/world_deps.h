// Stand-ins for what the world calls in the characters, the game shell,
// the video system and the platform layer, and for the world's own operations
// that are built later (EDIT_OBJECT). They record their calls so that a test can check
// them, and a test can set what they answer.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "core/maths.h"
#include "shell/audio.h"
#include "world/objects/object.h"
#include "world/physics/phys_object.h"

struct oat_scope;
struct object_base;
struct room;

struct world_deps_record {
    // answers
    std::map<int, int> inventory;                          // item id -> count
    int move_phase = 0;
    float player_yaw = 0;
    // calls
    int attack_updates = 0;
    std::vector<std::string> cutscenes;
    std::vector<int> consumed;                             // item ids
    std::vector<void*> received;                           // player_receive values
    int palette_hues = 0;
    vec3 last_hue{1, 1, 1};
    int sound_starts = 0;
    // the audio manager
    std::vector<sound_slot> registered;                    // sound_register_desc, index order
    std::vector<int> unregistered;
    std::vector<int> played;                               // sound_play and sound_play_delayed
    std::vector<int> stopped;
    std::vector<std::pair<int, vec3>> positioned;
    std::vector<std::pair<int, float>> volumes;
    std::vector<int> playing;                              // indices sound_is_playing reports
    std::vector<int> motion_modes;                         // modes the player was asked for
    int level_active = 1;
};

extern world_deps_record world_deps;

// The stand-in player record: an object header followed by its phys_object.
struct stand_in_player {
    object_base base;
    phys_object phys;
};

// Clears the record and the globals the stand-ins own (player pointer,
// level_state, cheats, requests).
void world_deps_reset();

// The stand-in's sound_list_parse registers the single key and every entry
// of the list key through this (the world's sound definition reader).
extern int (*world_deps_sound_reader)(oat_scope* scope, const char* key, int flags);

// Clears what the platform and video stand-ins own. They are a file of
// their own (world_deps_platform.cpp), so that a test that links the real
// platform layer and video system never takes them; a test without those
// calls this to have them.
void world_deps_platform_reset();
