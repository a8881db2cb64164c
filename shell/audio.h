// The audio manager of the game shell: the sound table and the
// operations the rest of the game uses to register and play sounds. A
// sound is named by its index into the table (-1 for none). It is the
// only part of the game that talks to the sound kit: 8 sample handles
// for digital samples and one sequence handle for the music (".XMI").
#pragma once

#include "core/maths.h"
#include "world/sound/sound_types.h"

struct oat_scope;

// Sample handles of the kit: the most samples that play at once.
constexpr int SAMPLE_CHANNELS = 8;

struct ail_dig_driver;
struct ail_mdi_driver;
struct ail_sample;
struct ail_sequence;

// The audio manager's state, one record: the sound table and its flags,
// the music, the menu sounds, and the kit's drivers and handles with the
// slot on each.
struct audio_manager {
    // The table of registered sounds, indexed by sound number; entries are
    // never compacted. The world reaches single entries through its sound
    // hooks (world_sound_hooks.slot).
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

    int music_on = 0;    // MIDI driver installed
    int digital_on = 0;  // digital driver installed
    ail_dig_driver* dig = nullptr;
    ail_mdi_driver* mdi = nullptr;
    ail_sequence* sequence = nullptr;
    sound_slot* sequence_slot = nullptr;
    ail_sample* samples[SAMPLE_CHANNELS] = {};
    sound_slot* sample_slots[SAMPLE_CHANNELS] = {};
    int music_setting = 9;  // master volume settings 0..10
    int sound_setting = 9;
};

// The one audio manager.
audio_manager& audio_manager_get();
// Puts the record back to its start-up state (sound on, nothing
// registered, no drivers). The kit must be shut down and the sounds' data
// freed first: the reset forgets them.
void audio_manager_reset();

// The whole file in a block of sound-kit memory, or null: a resource
// through zopen, else the kit's own reader along the search path.
// `flag` changes nothing; it is accepted for callers that pass one.
void* sound_file_load(const char* name, int flag = 0);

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
// Gives the kit a volume 0..127, not below the slot's minimum volume.
void sound_slot_set_volume(sound_slot* slot, int kit_volume);
// Nonzero while the slot's sample or sequence plays; 0 for a negative index.
int sound_is_playing(int index);
int sound_slot_is_playing(sound_slot* slot);

// Fills the list from the scope: the single-sound key first (when it
// gives an index), then every entry of the list key from its own SOUND
// field, with the default flags. An entry that gives -1 prints
// "SOUND LIST ERROR (%s)\n" and stays -1 in the list.
void sound_list_parse(sound_list* list, oat_scope* scope, const char* single_key, const char* list_key,
                      int flags);
// Moves every sound of the list.
void sound_list_set_position(sound_list* list, const vec3* position);
// Stops every sound of the list that has a valid index.
void sound_list_stop(sound_list* list);

// Ends every sample and the sequence that has not finished; no music.
void sounds_stop_all();
// Pauses what plays; sounds_resume_all lets it go on.
void sounds_pause_all();
void sounds_resume_all();
// Releases the data of every registered sound (the entries stay until
// audio_init empties the table).
void sounds_free_all();
// Master volumes from the settings 0..10 (music M, sounds S of the
// configuration); kept for the next audio_init.
void audio_set_music_volume(int setting);
void audio_set_sound_volume(int setting);

// Starts the sound kit and its drivers; the driver directory is the last
// element of search_path (one trailing ';' removed in place).
void audio_init();
// Puts the manager's operations into the hooks of the world and of the
// archives (the shell's start-up does it).
void audio_install_hooks();
// The kit's digital driver for movie sound: null while sound is off or
// the manager has not started.
void* audio_digital_driver();
// Shuts the sound kit down and forgets all handles.
void audio_shutdown();
// Per frame: music of the camera's room, fades, distance volume and pan.
void audio_update(float dt);
