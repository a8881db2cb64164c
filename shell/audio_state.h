// The audio manager's own helpers over its record and the sound kit.
// Only the audio manager's files include this header.
#pragma once

#include "kits/sound/ail.h"
#include "shell/audio.h"

// Sound on: sound_enabled and the manager started.
bool audio_sound_on();
// The table entry of a registered sound (null for an index of no entry).
sound_slot* audio_slot_at(int index);
// The driver of the slot's kind is installed.
bool audio_driver_for(const sound_slot* slot);
// Ends what the slot plays and frees its handle (nothing for a sequence
// that is not on the handle); releases the data with SOUND_RELEASE_DATA.
void audio_end_slot(sound_slot* slot);
// Releases the slot's data unless another entry of its kind shares it.
void audio_release_data(sound_slot* slot);
// Ends the slot, releases its data and makes it a free entry (no longer
// the current or the next music).
void audio_free_entry(sound_slot* slot);
// Where the listener is (the player) and its sideways axis; false
// without a player.
bool audio_listener(vec3& position, vec3& side);
// Registers MENU.OAT's CURSOR_SOUND and BUZZ_SOUND as the menu sounds.
void audio_register_menu_sounds();
// Distance volume and pan of a started slot.
void audio_apply_distance(sound_slot* slot, const vec3& listener, const vec3& side);
