// The sound records the world's objects carry and the audio manager
// fills: the sound table's entry, its flags and states, and the lists of
// sound indices. The world's sound table (world/sound/sound_table.h)
// owns the entries; objects name them by index.
#pragma once

#include "core/maths.h"

// Most sounds the table holds; one more registration is fatal
// "increase MAX_SOUNDS".
constexpr int MAX_SOUNDS = 400;
// Digital samples that play at once (the kit's sample handles).
constexpr int SAMPLE_CHANNELS = 8;

// Sound flag bits.
constexpr int SOUND_SET_AT_START =
    0x01;                            // volume and pan applied as soon as it starts (physics, POINT_SOUND)
constexpr int SOUND_TRIGGER = 0x02;  // plays only once
constexpr int SOUND_LOOP = 0x04;     // loops for ever
constexpr int SOUND_RESTART_IN_RANGE =
    0x08;  // with SOUND_LOOP: started again when the listener comes within the falloff radius
constexpr int SOUND_NON_POSITIONAL = 0x10;  // no distance volume, no pan
constexpr int SOUND_NO_RESTART = 0x20;      // a sample that is playing is not started again
constexpr int SOUND_RELEASE_DATA = 0x40;    // the data is released when the sound ends
constexpr int SOUND_OVERRIDE = 0x80;        // a start while it plays restarts it
constexpr int SOUND_AUTODISABLE = 0x200;
constexpr int SOUND_FOOTSTEP = 0x400;

// Play states of a slot.
constexpr unsigned char SOUND_IDLE = 0;
constexpr unsigned char SOUND_PLAYING = 1;
constexpr unsigned char SOUND_FREE = 2;
constexpr unsigned char SOUND_WAITING = 3;  // waiting in the event queue for its start delay
constexpr unsigned char SOUND_RELEASE_WHEN_DONE =
    4;  // freed by the next audio_update once it no longer plays

// Fade states of a slot.
constexpr unsigned char SOUND_FADE_NONE = 0;
constexpr unsigned char SOUND_FADE_STEADY = 1;
constexpr unsigned char SOUND_FADE_IN = 2;
constexpr unsigned char SOUND_FADE_OUT = 3;

// One entry of the sound table. A description handed to
// sound_register_desc has the same layout, with the falloff radius (not
// squared) in falloff_sq.
struct sound_slot {
    vec3 position;
    unsigned char fade_state;
    unsigned char play_state;
    int flags;
    int is_sequence;     // 1 sequence (".XMI"), 0 digital sample
    char file_name[16];  // empty once the data has been released
    int trigger_played;
    float volume;  // current volume 0..1, moved by fades
    float full_volume;
    float falloff_sq;     // squared falloff radius, compared with squared distances
    float start_delay;    // seconds before sound_play starts it
    float fade_in_rate;   // volume per second; 0: no fade
    float fade_out_rate;  // volume per second; 0: stop at once
    float min_volume;     // non-zero: plays at any distance, never below this
    float frequency;      // playback-rate factor
    int last_kit_volume;  // -1: none given yet
    void* handle;         // the kit's sequence or sample handle while started
    void* data;           // the whole sound file in kit memory
};

// Indices of sounds, as the audio manager's sound_list_parse builds them.
struct sound_list {
    int count;
    int* indices;
};
