// What the sound table asks of the sound kit: the data of a sound file in
// the kit's memory, and the output channels that play it. Channels 0 to
// SAMPLE_CHANNELS - 1 play digital samples, SEQUENCE_CHANNEL the music
// sequence. The game shell installs the record when it starts the kit;
// tests install a fake. An empty entry does nothing (a load gives null,
// a start no handle, a channel's state is free).
#pragma once

#include "world/sound/sound_types.h"

// The channel that plays the sequence (".XMI").
constexpr int SEQUENCE_CHANNEL = SAMPLE_CHANNELS;
// The loudest volume and the rightmost pan a channel takes.
constexpr int SOUND_LEVEL_MAX = 127;

enum class sound_channel_state {
    free,  // the kit has no handle for the channel
    done,  // nothing plays
    playing,
    paused,  // stopped; resuming goes on
};

// What a channel starts with: the sound file's data, the loop count (0
// for ever), the volume 0..127 and the playback-rate factor; the file
// name is for the kit's error message. The factor is any real a file
// gives: the kit holds the rate it makes to its own range.
struct sound_start_request {
    void* data;
    int loop_count;
    int volume;
    float frequency;
    const char* file_name;
};

struct sound_output_hooks_record {
    // The whole file in kit memory, or null when it cannot be read.
    void* (*load)(const char* file_name) = nullptr;
    void (*release)(void* data) = nullptr;
    // Starts the channel from the beginning; the kit's handle of the
    // channel, which the table keeps in the slot.
    void* (*start)(int channel, const sound_start_request& request) = nullptr;
    void (*end)(int channel) = nullptr;
    sound_channel_state (*state)(int channel) = nullptr;
    // Volume 0..SOUND_LEVEL_MAX.
    void (*set_volume)(int channel, int volume) = nullptr;
    // Pan 0 (left) .. SOUND_LEVEL_MAX (right); samples only.
    void (*set_pan)(int channel, int pan) = nullptr;
    void (*set_loop_count)(int channel, int loop_count) = nullptr;
};

extern sound_output_hooks_record sound_output_hooks;
