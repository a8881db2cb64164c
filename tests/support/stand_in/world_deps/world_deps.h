// Stand-ins for what the world asks of the characters and the game shell,
// installed in its hooks (the game hooks as soon as a test links the
// record, and again by world_deps_reset; the audio manager's on request).
// They record their calls so that a test can check them, and a test can
// set what they answer. Registrations of sound files go to
// stand_in_core_calls.sounds.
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
    std::map<int, int> inventory;  // item id -> count
    int move_phase = 0;
    float player_yaw = 0;
    // calls
    int attack_updates = 0;
    std::vector<std::string> cutscenes;
    std::vector<int> consumed;    // item ids
    std::vector<void*> received;  // player_receive values
    int sound_starts = 0;
    struct sound_timing {
        int index;
        float start_delay;
        float fade_in_rate;
        float fade_out_rate;
    };
    std::vector<sound_timing> sound_timings;
    // the audio manager
    std::vector<sound_slot> registered;  // sound_register_desc, index order
    std::vector<int> unregistered;
    std::vector<int> played;  // sound_play and sound_play_delayed
    std::vector<int> stopped;
    std::vector<std::pair<int, vec3>> positioned;
    std::vector<std::pair<int, float>> volumes;
    std::vector<int> playing;       // indices sound_is_playing reports
    std::vector<int> motion_modes;  // modes the player was asked for
    int level_active = 1;
    int sound_enabled = 1;
    int current_music = -1;  // music_request stops it
    int next_music = -1;     // music_request sets it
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

// Clears the record and the world's globals the tests set (player pointer,
// level_state, cheats, requests, recording mode); installs the stand-ins
// again.
void world_deps_reset();

// Installs in world_sound_hooks the stand-ins for the registration of a
// sound file (recorded in stand_in_core_calls.sounds), the timing of a
// registered sound and the start of a table entry.
void world_deps_install_sound_hooks();

// Installs in world_sound_hooks a whole stand-in audio manager: a table of
// registered descriptions (world_deps_sound_table) whose calls are recorded.
void world_deps_install_audio_manager();
extern sound_slot world_deps_sound_table[MAX_SOUNDS];

// The stand-in's list_parse registers the single key and every entry
// of the list key through this (the world's sound definition reader).
extern int (*world_deps_sound_reader)(oat_scope* scope, const char* key, int flags);
