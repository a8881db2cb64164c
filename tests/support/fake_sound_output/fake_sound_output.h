// A sound output for tests: installed in the sound table's hooks in place
// of the sound kit, it records what reaches it and answers what a test
// sets. The real sound table (world/sound/sound_table.h) runs above it.
#pragma once

#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "world/sound/sound_output.h"
#include "world/sound/sound_table.h"

struct fake_sound_output_record {
    // Sound files loaded, in order; each load gets a block of its own.
    std::deque<std::string> loaded;
    std::vector<void*> released;
    // Table indices started on a channel, in order, and those ended.
    std::vector<int> started;
    std::vector<int> ended;
    // Volumes and pans given to the channel of a table index.
    std::vector<std::pair<int, int>> volumes;
    std::vector<std::pair<int, int>> pans;
    // What each channel reports: playing from its start until it is
    // ended or a test says otherwise.
    sound_channel_state channels[SAMPLE_CHANNELS + 1] = {};
};

extern fake_sound_output_record fake_sound_output;

// Empties the record and the audio manager, installs the fake as the
// output and starts the table as the shell does with both drivers on.
void fake_sound_output_start();
// Takes the fake out of the hooks and empties the audio manager.
void fake_sound_output_stop();
// Whether the sound at the index still plays on its channel (nothing for
// a sound that is on none).
void fake_sound_output_set_playing(int index, bool playing);
