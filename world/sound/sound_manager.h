// The sound table's own helpers over its record and the output channels.
// Only the files of world/sound include this header.
#pragma once

#include "world/sound/sound_output.h"
#include "world/sound/sound_table.h"

// The output is installed for the slot's kind (its driver is on).
bool audio_driver_for(const sound_slot* slot);
// The channel the slot plays on, -1 for none (null: the first free
// sample channel).
int audio_sample_channel_of(const sound_slot* slot);
// Ends what the slot plays and frees its channel (nothing for a sequence
// that is not on the channel); releases the data with SOUND_RELEASE_DATA.
void audio_end_slot(sound_slot* slot);
// Releases the slot's data unless another entry of its kind shares it.
void audio_release_data(sound_slot* slot);
// Ends the slot, releases its data and makes it a free entry (no longer
// the current or the next music).
void audio_free_entry(sound_slot* slot);
// Where the listener is (the player) and its sideways axis; false
// without a player.
bool audio_listener(vec3& position, vec3& side);
// Distance volume and pan of a started slot.
void audio_apply_distance(sound_slot* slot, const vec3& listener, const vec3& side);
// The channel's state as the output reports it (free without an output).
sound_channel_state audio_channel_state(int channel);
