/*
 * Declares calls for sound volume, sound playback and resetting lights.
 */
#pragma once
void audio_set_music_volume(int);
void audio_set_sound_volume(int);
void sounds_stop_all();
void sounds_pause_all();
void sounds_resume_all();
void sounds_free_all();
void lights_reset();
