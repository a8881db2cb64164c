// The sound kit's drivers and handles as the audio manager holds them
// between audio_init and audio_shutdown. Only the audio manager's files
// include this header.
#pragma once

#include "kits/sound/ail.h"
#include "shell/audio.h"

struct audio_kit {
    ail_dig_driver* dig = nullptr;
    ail_mdi_driver* mdi = nullptr;
    ail_sequence* sequence = nullptr;  // SEQUENCE_CHANNEL
    ail_sample* samples[SAMPLE_CHANNELS] = {};
};

// The handles of the started kit; audio_shutdown empties the record.
audio_kit& audio_kit_get();
