// The sound kit's one record: drivers, voices, preferences and the output.
// Only the kit's own files include this header. Everything that the
// audio callback reads is changed under `lock`.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "kits/sound/ail.h"
#include "kits/sound/wav_image.h"

class host_backend;

struct ail_sample {
    bool allocated = false;
    uint32_t status = AIL_STATUS_FREE;
    wav_sound sound;  // points into the caller's kit memory
    int32_t volume = 127;
    int32_t pan = 64;
    int32_t loop_count = 1;  // 0: for ever
    int32_t loops_left = 1;
    int32_t playback_rate = 0;
    uint64_t position = 0;  // frames, 32.32 fixed point
};

struct ail_sequence {
    bool allocated = false;
    uint32_t status = AIL_STATUS_FREE;
    std::vector<uint8_t> smf;  // the sequence as a standard MIDI file
    void* synth = nullptr;     // the synthesizer's song
    bool fresh = false;        // the song has not played since it was opened
    int32_t volume = 127;
    int32_t loop_count = 1;  // 0: for ever
    int32_t loops_left = 1;
};

struct ail_dig_driver {
    ail_ini ini{};
    int32_t master_volume = 127;
    std::array<ail_sample, AIL_SAMPLE_HANDLES> samples;
    ail_sample movie_voice;  // the movie kit's sound track
};

struct ail_mdi_driver {
    ail_ini ini{};
    int32_t master_volume = 127;
    std::array<ail_sequence, AIL_SEQUENCE_HANDLES> sequences;
};

struct sound_kit {
    std::mutex lock;
    bool started = false;
    std::string driver_directory;
    std::array<int32_t, AIL_PREFERENCE_COUNT> preferences{};
    std::string last_error;
    std::unique_ptr<ail_dig_driver> dig;
    std::unique_ptr<ail_mdi_driver> mdi;
    // Output.
    host_backend* host = nullptr;
    bool output_open = false;
    int rate = 22050;
    std::vector<int32_t> mix;        // stereo accumulator of one pull
    std::vector<int16_t> synth_out;  // the synthesizer's part of one pull
};

sound_kit& kit();

// Opens the host stream once a driver is installed (call without the lock).
void kit_output_open();
// Closes it (call without the lock: the callback may be waiting for it).
void kit_output_close();

// Mixes `frames` stereo frames of everything playing; the caller holds the lock.
void kit_mix_locked(int16_t* out, int frames);

// Size of a block of kit memory that starts at `block`; 0 when the
// pointer is no such block.
std::size_t kit_block_size(const void* block);

// The file `name` in `folder` ("" the current one), found as the host
// finds data files (host/data_files.h); "" when absent.
std::string kit_find_file(const std::string& folder, const std::string& name);
// The whole file, false when it cannot be read.
bool kit_read_file(const std::string& path, std::vector<uint8_t>& bytes);
