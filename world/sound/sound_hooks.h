// The audio manager operations the world calls. The game shell installs
// the record at start-up; tests install their own. An empty entry does
// nothing (a registration gives -1, as with sound switched off).
#pragma once

#include "core/maths.h"

struct oat_scope;
struct sound_list;
struct sound_slot;

struct world_sound_hooks_record {
    // Nonzero once the sound driver has started.
    int (*enabled)() = nullptr;
    int (*register_file)(const char* file_name, const vec3* position, int flags, float volume,
                         float min_volume, float falloff_radius) = nullptr;
    int (*register_desc)(const sound_slot* desc) = nullptr;
    void (*play)(int index) = nullptr;
    void (*play_delayed)(int index, float delay) = nullptr;
    void (*stop)(int index) = nullptr;
    void (*set_position)(int index, const vec3* position) = nullptr;
    // The slot's play state and start delay (0 for an index of no slot).
    int (*play_state)(int index) = nullptr;
    float (*start_delay)(int index) = nullptr;
    void (*list_parse)(sound_list* list, oat_scope* scope, const char* single_key, const char* list_key,
                       int flags) = nullptr;
    // Frees the index array that list_parse made.
    void (*list_free)(sound_list* list) = nullptr;
    // Nonzero while the audio manager starts no new sounds (the level's
    // rooms are being read).
    int (*blocked)() = nullptr;
    // Nonzero while the sound's sample or sequence plays.
    int (*is_playing)(int index) = nullptr;
    // The slot of a playing sound is freed once it has finished.
    void (*release_when_done)(int index) = nullptr;
    void (*unregister)(int index) = nullptr;
    // The start delay and fade rates (volume per second) of a registered sound.
    void (*set_timing)(int index, float start_delay, float fade_in_rate, float fade_out_rate) = nullptr;
    // Starts a table entry now (its delayed start came due in the event queue).
    void (*start_slot)(sound_slot* slot) = nullptr;
    // The table entry of a registered sound (null for an index of no slot).
    sound_slot* (*slot)(int index) = nullptr;
    void (*set_volume)(int index, float volume) = nullptr;
    // Stops the music that plays and asks for the sound at index next.
    void (*music_request)(int index) = nullptr;
};

extern world_sound_hooks_record world_sound_hooks;

// The list operations over the hooks.
void world_sound_list_set_position(sound_list* list, const vec3* position);
void world_sound_list_stop(sound_list* list);
void world_sound_play(int index);
void world_sound_set_position(int index, const vec3* position);
void world_sound_stop(int index);
