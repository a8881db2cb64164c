// The audio manager's sound table: the sounds the game has registered,
// what plays on each output channel, the music, and the operations that
// register, play, move and stop sounds. A sound is named by its index
// into the table (-1 for none). What reaches the sound kit goes through
// sound_output_hooks (world/sound/sound_output.h), which the game shell
// installs when it starts the kit.
#pragma once

#include "core/maths.h"
#include "world/sound/sound_types.h"

struct oat_scope;

// The audio manager's state, one record: the sound table and its flags,
// the music, the slot on each output channel, the master volume settings
// and the menu sounds the shell registers.
struct audio_manager {
    // The table of registered sounds, indexed by sound number; entries are
    // never compacted.
    sound_slot sound_table[MAX_SOUNDS] = {};
    int used = 0;  // entries of the table used since audio_init
    // The sound-on flag: while 0 nothing registers (-1) or plays.
    int sound_enabled = 1;
    // The suppression flag: set while a level's rooms load; no new sound
    // starts while it is nonzero.
    int sounds_blocked = 0;
    // The music playing and the music asked for (indices, -1 none);
    // audio_update switches to next_music once current_music has ended.
    int current_music = -1;
    int next_music = -1;
    // Set by audio_init, cleared by audio_shutdown.
    int audio_started = 0;
    // The menus' cursor and refusal sounds (MENU.OAT's CURSOR_SOUND and
    // BUZZ_SOUND), -1 when none.
    int menu_cursor_sound = -1;
    int menu_buzz_sound = -1;

    int music_on = 0;    // the kit's MIDI driver is installed
    int digital_on = 0;  // the kit's digital driver is installed
    // The slot each channel plays (null: the channel is free).
    sound_slot* sequence_slot = nullptr;
    sound_slot* sample_slots[SAMPLE_CHANNELS] = {};
    int music_setting = 9;  // master volume settings 0..10
    int sound_setting = 9;
};

// The one audio manager.
audio_manager& audio_manager_get();
// Puts the record back to its start-up state (sound on, nothing
// registered, nothing on a channel). The kit must be shut down and the
// sounds' data freed first: the reset forgets them.
void audio_manager_reset();

// Sound on: sound_enabled and the manager started.
bool audio_sound_on();
// The table entry of a registered sound (null for an index of no entry).
sound_slot* audio_slot_at(int index);

// Registers a sound file (names containing ".XMI" become sequences, all
// others samples) with start delay 0, no fades, frequency 1.0. Returns
// the index, or -1 when sound is off. More than MAX_SOUNDS is fatal.
int sound_register(const char* file_name, const vec3* position, int flags, float volume, float min_volume,
                   float falloff_radius);
// Registers a filled description; index or -1.
int sound_register_desc(const sound_slot* desc);
// The entry becomes free (nothing for a negative index, when no sounds
// are loaded or when it already is); its data is released unless another
// entry shares it.
void sound_unregister(int index);
// The next audio_update ends the sound and frees its entry.
void sound_release_when_done(int index);
// The start delay and fade rates (volume per second) of a registered sound.
void sound_set_timing(int index, float start_delay, float fade_in_rate, float fade_out_rate);

// sound_play_delayed with the slot's own start delay; nothing for -1.
void sound_play(int index);
// Nothing for -1, while sound is off or blocked, or for a trigger sound
// that has played; a delay of 0.01 s or more goes through the event
// queue, a shorter one starts the sound at once.
void sound_play_delayed(int index, float delay);
// Starts a sound now (a positional sound beyond its falloff radius and
// without minimum volume is not started).
void sound_start(sound_slot* slot);
// Stops a sound: a pending start is cancelled, a sound with a fade-out
// fades, any other stops at once. Nothing for a negative index.
void sound_stop(int index);
void sound_slot_stop(sound_slot* slot);
// Copies the position into the slot (sound on, index not -1).
void sound_set_position(int index, const vec3* position);
// Sets the current volume of a sound.
void sound_set_volume(int index, float volume);
// Nonzero while the slot's sample or sequence plays; 0 for a negative index.
int sound_is_playing(int index);
int sound_slot_is_playing(sound_slot* slot);
// A SOUND_ZONE's music: the music that plays is stopped (with its fade),
// and audio_update starts the asked one once it has ended.
void sound_music_request(int index);

// Fills the list from the scope: the single-sound key first (when it
// gives an index), then every entry of the list key from its own SOUND
// field, with the default flags. An entry that gives -1 prints
// "SOUND LIST ERROR (%s)\n" and stays -1 in the list.
void sound_list_parse(sound_list* list, oat_scope* scope, const char* single_key, const char* list_key,
                      int flags);
// Frees the index array that sound_list_parse made.
void sound_list_free(sound_list* list);
// Unregisters the list's sounds and frees its index array.
void sound_list_release(sound_list* list);
// Moves every sound of the list.
void sound_list_set_position(sound_list* list, const vec3* position);
// Stops every sound of the list that has a valid index.
void sound_list_stop(sound_list* list);

// Ends every sample and the sequence that has not finished; no music.
void sounds_stop_all();
// Releases the data of every registered sound (the entries stay until
// audio_init empties the table).
void sounds_free_all();
// Empties the table (the data still held goes back to the kit first).
void sound_table_clear();
// The kit has shut down: no channel plays and no slot holds a handle.
void sound_channels_forget();

// Per frame: music of the camera's room, fades, distance volume and pan.
void audio_update(float dt);
