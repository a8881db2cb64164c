// The audio manager as the lower layers reach it: the world's sound hooks
// and the archives' registration, installed at start-up.
#include "core/memory.h"
#include "core/resource.h"
#include "shell/audio_state.h"
#include "world/sound/sound_hooks.h"

namespace {

int enabled() { return audio_sound_on() ? 1 : 0; }
int blocked() { return audio_manager_get().sounds_blocked; }

int play_state(int index)
{
    const sound_slot* slot = audio_slot_at(index);
    return slot ? slot->play_state : 0;
}

float start_delay(int index)
{
    const sound_slot* slot = audio_slot_at(index);
    return slot ? slot->start_delay : 0.0f;
}

void set_timing(int index, float delay, float fade_in_rate, float fade_out_rate)
{
    if (sound_slot* slot = audio_slot_at(index)) {
        slot->start_delay = delay;
        slot->fade_in_rate = fade_in_rate;
        slot->fade_out_rate = fade_out_rate;
    }
}

// The next audio_update ends the sound and frees its entry.
void release_when_done(int index)
{
    if (sound_slot* slot = audio_slot_at(index); slot && slot->play_state != SOUND_FREE)
        slot->play_state = SOUND_RELEASE_WHEN_DONE;
}

// A SOUND_ZONE's music: the music that plays is stopped (with its fade),
// and audio_update starts the asked one once it has ended.
void music_request(int index)
{
    audio_manager& audio = audio_manager_get();
    if (audio.current_music >= 0)
        sound_stop(audio.current_music);
    audio.next_music = index;
}

void list_free(sound_list* list)
{
    mem_free(list->indices);
    list->indices = nullptr;
    list->count = 0;
}

}  // namespace

void audio_install_hooks()
{
    world_sound_hooks = {
        .enabled = enabled,
        .register_file = sound_register,
        .register_desc = sound_register_desc,
        .play = sound_play,
        .play_delayed = sound_play_delayed,
        .stop = sound_stop,
        .set_position = sound_set_position,
        .play_state = play_state,
        .start_delay = start_delay,
        .list_parse = sound_list_parse,
        .list_free = list_free,
        .blocked = blocked,
        .is_playing = sound_is_playing,
        .release_when_done = release_when_done,
        .unregister = sound_unregister,
        .set_timing = set_timing,
        .start_slot = sound_start,
        .slot = audio_slot_at,
        .set_volume = sound_set_volume,
        .music_request = music_request,
    };
    wpr_sounds.sound_register = sound_register;
}
