/*
 * Forwards the shell's audio and reset calls through the function pointers in shell_links,
 * skipping a call whose entry is empty. The two flag accessors return a reference to the installed
 * flag, or to a local one while none is installed.
 */
#include "shell/links.h"

shell_links_record shell_links;

namespace {

// The flags until the audio manager gives its own.
int sound_enabled_here = 1;
int sounds_blocked_here = 0;

void call(void (*f)())
{
    if (f)
        f();
}

} // namespace

void shell_audio_init() { call(shell_links.audio_init); }

void shell_audio_update(float dt)
{
    if (shell_links.audio_update)
        shell_links.audio_update(dt);
}

void shell_audio_shutdown() { call(shell_links.audio_shutdown); }
void shell_sounds_stop_all() { call(shell_links.sounds_stop_all); }
void shell_sounds_pause_all() { call(shell_links.sounds_pause_all); }
void shell_sounds_resume_all() { call(shell_links.sounds_resume_all); }
void shell_sounds_free_all() { call(shell_links.sounds_free_all); }

void shell_audio_set_volumes(int music, int sound)
{
    if (shell_links.audio_set_music_volume)
        shell_links.audio_set_music_volume(music);
    if (shell_links.audio_set_sound_volume)
        shell_links.audio_set_sound_volume(sound);
}

// The choice is made on each call, so a reference kept from before the flag is installed goes on
// naming the local one.
int& shell_sound_enabled()
{
    return shell_links.sound_enabled ? *shell_links.sound_enabled : sound_enabled_here;
}

int& shell_sounds_blocked()
{
    return shell_links.sounds_blocked ? *shell_links.sounds_blocked : sounds_blocked_here;
}

void shell_flag_zone_reset() { call(shell_links.flag_zone_reset); }
void shell_lights_reset() { call(shell_links.lights_reset); }
