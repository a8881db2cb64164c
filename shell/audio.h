// The audio manager of the game shell: the sound kit's drivers and
// handles behind the world's sound table (world/sound/sound_table.h).
// It is the only part of the game that talks to the sound kit: 8 sample
// handles for digital samples and one sequence handle for the music
// (".XMI"), reached by the table through sound_output_hooks.
#pragma once

#include "world/sound/sound_table.h"

// The whole file in a block of sound-kit memory, or null: a resource
// through zopen, else the kit's own reader along the search path.
// `flag` changes nothing; it is accepted for callers that pass one.
void* sound_file_load(const char* name, int flag = 0);

// Pauses what plays; sounds_resume_all lets it go on.
void sounds_pause_all();
void sounds_resume_all();
// Master volumes from the settings 0..10 (music M, sounds S of the
// configuration); kept for the next audio_init.
void audio_set_music_volume(int setting);
void audio_set_sound_volume(int setting);

// Starts the sound kit and its drivers; the driver directory is the last
// element of search_path (one trailing ';' removed in place).
void audio_init();
// Puts the kit's output into the sound table's hooks and the table's
// registration into the archives' (the shell's start-up does it).
void audio_install_hooks();
// The kit's digital driver for movie sound: null while sound is off or
// the manager has not started.
void* audio_digital_driver();
// Shuts the sound kit down and forgets all handles.
void audio_shutdown();
