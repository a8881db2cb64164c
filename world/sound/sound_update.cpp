// The audio manager's frame: the music of the camera's room, then fades,
// distance volume and pan of every sound on a channel; and stopping
// everything.
#include "world/camera.h"
#include "world/rooms/room.h"
#include "world/sound/sound_manager.h"
#include "world/world.h"

namespace {

// Equal flags and the same data pointer make two table entries one piece of music, so walking
// between rooms that registered it separately does not restart it. Both indices must be
// non-negative; switch_music checks that before the call.
bool same_sound(int a, int b)
{
    audio_manager& audio = audio_manager_get();
    return audio.sound_table[a].flags == audio.sound_table[b].flags &&
           audio.sound_table[a].data == audio.sound_table[b].data;
}

// Lets the slot's piece end after the loop it plays.
void play_to_end_of_loop(sound_slot* slot)
{
    audio_manager& audio = audio_manager_get();
    if (!sound_output_hooks.set_loop_count)
        return;
    // The channel is compared with the slot first, so the loop count of another sound that has
    // taken the channel is left alone.
    if (slot->is_sequence) {
        if (audio.sequence_slot == slot)
            sound_output_hooks.set_loop_count(SEQUENCE_CHANNEL, 1);
        return;
    }
    for (int i = 0; i < SAMPLE_CHANNELS; ++i)
        if (audio.sample_slots[i] == slot)
            sound_output_hooks.set_loop_count(i, 1);
}

// Works in two steps each frame: a room with different music stops the current piece and names the
// next, then the next one starts when nothing is current or the current piece has ended. A room
// sound of -1 leaves the music as it is, and -2 asks for silence.
void switch_music()
{
    audio_manager& audio = audio_manager_get();
    const room* r = world.camera_room;
    if (r && r->sound != -1 && r->sound != audio.current_music && audio.music_on &&
        !(audio.current_music >= 0 && r->sound >= 0 && same_sound(audio.current_music, r->sound))) {
        if (audio.current_music >= 0) {
            sound_slot* playing = &audio.sound_table[audio.current_music];
            if (!(r->flags & ROOM_MUSIC_CUT))
                play_to_end_of_loop(playing);
            sound_slot_stop(playing);
        }
        // With current_music at -1 the test below passes at once, so the new piece starts in this
        // same frame.
        audio.current_music = -1;
        audio.next_music = r->sound == -2 ? -1 : r->sound;
    }
    // A piece waiting out its start delay is not playing yet, but it must not be taken for one
    // that has ended. When a piece ends with nothing queued, current_music becomes -1, and on the
    // next frame the room's own sound differs from it and is started again.
    if (audio.current_music == -1 || (!sound_is_playing(audio.current_music) &&
                                      audio.sound_table[audio.current_music].play_state != SOUND_WAITING)) {
        if (audio.current_music >= 0)
            audio.sound_table[audio.current_music].play_state = SOUND_IDLE;
        if (audio.next_music >= 0)
            sound_play(audio.next_music);
        audio.current_music = audio.next_music;
        audio.next_music = -1;
    }
}

void update_slot(sound_slot* slot, float dt, const vec3& listener, const vec3& side)
{
    switch (slot->play_state) {
    case SOUND_RELEASE_WHEN_DONE: audio_free_entry(slot); return;
    case SOUND_IDLE: sound_slot_stop(slot); return;
    case SOUND_PLAYING: break;
    default: return;
    }
    if (!sound_slot_is_playing(slot)) {
        audio_end_slot(slot);
        return;
    }
    const float dx = slot->position.x - listener.x, dy = slot->position.y - listener.y,
                dz = slot->position.z - listener.z;
    const float d2 = dx * dx + dy * dy + dz * dz;
    // Distances stay squared: with a radius of 10, falloff_sq is 100, and a sound offset by (6, 8,
    // 0) gives d2 = 100, which is already out of range. The huge limit lets non-positional sounds
    // pass.
    const float r2 = slot->flags & SOUND_NON_POSITIONAL ? 1e37f : slot->falloff_sq;
    // A sound that is fading out is exempt, so that its fade can finish beyond the radius.
    if (!(d2 < r2 || slot->min_volume != 0 || slot->fade_state == SOUND_FADE_OUT)) {
        sound_slot_stop(slot);
        return;
    }
    if (slot->fade_state == SOUND_FADE_IN) {
        slot->volume += dt * slot->fade_in_rate;
        if (slot->volume >= slot->full_volume) {
            slot->fade_state = SOUND_FADE_STEADY;
            slot->volume = slot->full_volume;
        }
    } else if (slot->fade_state == SOUND_FADE_OUT) {
        slot->volume -= dt * slot->fade_out_rate;
        if (slot->volume <= 0) {
            // Restores the full volume before the slot ends, so the zero or negative value the
            // fade reached does not stay in the entry.
            slot->volume = slot->full_volume;
            audio_end_slot(slot);
            return;
        }
    }
    audio_apply_distance(slot, listener, side);
}

}  // namespace

void audio_update(float dt)
{
    audio_manager& audio = audio_manager_get();
    if (!audio_sound_on())
        return;
    // Runs before the listener is looked up, because music must change even while there is no
    // player.
    switch_music();
    // Without a player (a level's first frames, a run without one) only
    // the sounds that need no listener, such as the music, move on.
    vec3 listener = {0, 0, 0}, side = {1, 0, 0};
    const bool heard = audio_listener(listener, side);
    const auto update = [&](sound_slot* slot) {
        if (slot && (heard || slot->flags & SOUND_NON_POSITIONAL))
            update_slot(slot, dt, listener, side);
    };
    for (sound_slot* slot : audio.sample_slots)
        update(slot);
    update(audio.sequence_slot);
}

void sounds_stop_all()
{
    audio_manager& audio = audio_manager_get();
    if (!audio_sound_on())
        return;
    // Takes the channel's pointer by reference so that it can free the channel itself. A channel
    // that is empty or already done is left untouched.
    const auto end = [](sound_slot*& on_channel, int channel) {
        if (!on_channel || audio_channel_state(channel) == sound_channel_state::done)
            return;
        if (sound_output_hooks.end)
            sound_output_hooks.end(channel);
        on_channel->play_state = SOUND_IDLE;
        on_channel->handle = nullptr;
        on_channel = nullptr;
    };
    for (int i = 0; i < SAMPLE_CHANNELS; ++i)
        end(audio.sample_slots[i], i);
    end(audio.sequence_slot, SEQUENCE_CHANNEL);
    audio.current_music = audio.next_music = -1;
}

void sound_channels_forget()
{
    audio_manager& audio = audio_manager_get();
    audio.sequence_slot = nullptr;
    for (sound_slot*& slot : audio.sample_slots)
        slot = nullptr;
    // The handles belonged to the kit that has shut down. The data pointers are not cleared here.
    for (int i = 0; i < audio.used; ++i)
        audio.sound_table[i].handle = nullptr;
    audio.music_on = audio.digital_on = 0;
    audio.audio_started = 0;
}
