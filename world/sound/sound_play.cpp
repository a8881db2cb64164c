// Starting, stopping and asking after sounds.
#include <algorithm>

#include "core/whole.h"
#include "world/events/event_queue.h"
#include "world/sound/sound_manager.h"
#include "world/world.h"

namespace {

// A volume or pan as a channel takes it: a file's volume may be any
// real, and a sound lie any distance away.
int channel_level(double level) { return whole_held(level, 0, SOUND_LEVEL_MAX); }

// Volume given to the kit when a sound starts: its own for a
// non-positional sound, else the first update sets it.
int start_volume(const sound_slot* slot, int positional_volume)
{
    return slot->flags & SOUND_NON_POSITIONAL ? channel_level(slot->volume * 127) : positional_volume;
}

bool start_guarded(const sound_slot* slot, int driver_on)
{
    audio_manager& audio = audio_manager_get();
    return !audio_sound_on() || !driver_on || audio.sounds_blocked ||
           (slot->flags & SOUND_NO_RESTART && slot->play_state == SOUND_PLAYING);
}

// Puts the slot on the channel and starts it there from the beginning.
void start_on_channel(sound_slot* slot, int channel, int volume)
{
    audio_manager& audio = audio_manager_get();
    if (channel == SEQUENCE_CHANNEL)
        audio.sequence_slot = slot;
    else
        audio.sample_slots[channel] = slot;
    const sound_start_request request{slot->data, slot->flags & SOUND_LOOP ? 0 : 1, volume, slot->frequency,
                                      slot->file_name};
    slot->handle = sound_output_hooks.start ? sound_output_hooks.start(channel, request) : nullptr;
    slot->play_state = SOUND_PLAYING;
    // No kit volume is ever -1, so the first sound_slot_set_volume after a start is not skipped as
    // unchanged.
    slot->last_kit_volume = -1;
}

// One sequence plays at a time. A different slot on the channel is ended to make room; the same
// slot is left playing unless SOUND_OVERRIDE asks for a restart.
void start_sequence(sound_slot* slot)
{
    audio_manager& audio = audio_manager_get();
    if (start_guarded(slot, audio.music_on))
        return;
    if (audio.sequence_slot == slot) {
        if (!(slot->flags & SOUND_OVERRIDE))
            return;
        audio_end_slot(slot);
    } else if (audio.sequence_slot) {
        audio_end_slot(audio.sequence_slot);
    }
    start_on_channel(slot, SEQUENCE_CHANNEL, start_volume(slot, 1));
}

// A slot holds at most one sample channel, so a restart with SOUND_OVERRIDE gives the old channel
// back before a free one is sought.
void start_sample(sound_slot* slot)
{
    if (start_guarded(slot, audio_manager_get().digital_on))
        return;
    const int playing = audio_sample_channel_of(slot);
    if (playing >= 0) {
        if (!(slot->flags & SOUND_OVERRIDE))
            return;
        audio_end_slot(slot);
    }
    const int channel = audio_sample_channel_of(nullptr);
    if (channel < 0)
        return;  // eight samples play already
    start_on_channel(slot, channel, start_volume(slot, 0));
}

void end_channel(int channel)
{
    if (sound_output_hooks.end)
        sound_output_hooks.end(channel);
}

float distance_sq(const vec3& a, const vec3& b)
{
    const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    return dx * dx + dy * dy + dz * dz;
}

}  // namespace

int audio_sample_channel_of(const sound_slot* slot)
{
    audio_manager& audio = audio_manager_get();
    for (int i = 0; i < SAMPLE_CHANNELS; ++i)
        if (audio.sample_slots[i] == slot)
            return i;
    return -1;
}

sound_channel_state audio_channel_state(int channel)
{
    return sound_output_hooks.state ? sound_output_hooks.state(channel) : sound_channel_state::free;
}

void audio_end_slot(sound_slot* slot)
{
    audio_manager& audio = audio_manager_get();
    if (slot->is_sequence) {
        // A sequence that is not on the channel must not stop the one that is, so only its own
        // state is reset.
        if (audio.sequence_slot != slot) {
            slot->fade_state = SOUND_FADE_NONE;
            slot->last_kit_volume = -1;
            if (slot->play_state == SOUND_PLAYING)
                slot->play_state = SOUND_IDLE;
            return;
        }
        audio.sequence_slot = nullptr;
        end_channel(SEQUENCE_CHANNEL);
    } else {
        const int channel = audio_sample_channel_of(slot);
        if (channel >= 0) {
            audio.sample_slots[channel] = nullptr;
            end_channel(channel);
        }
    }
    slot->handle = nullptr;
    if (slot->flags & SOUND_RELEASE_DATA) {
        audio_release_data(slot);
        slot->file_name[0] = 0;
    }
    slot->fade_state = SOUND_FADE_NONE;
    slot->last_kit_volume = -1;
    // Other states stay as they are, so a slot in SOUND_RELEASE_WHEN_DONE keeps that mark.
    if (slot->play_state == SOUND_PLAYING)
        slot->play_state = SOUND_IDLE;
}

void sound_play(int index)
{
    if (sound_slot* slot = audio_slot_at(index))
        sound_play_delayed(index, slot->start_delay);
}

void sound_play_delayed(int index, float delay)
{
    audio_manager& audio = audio_manager_get();
    sound_slot* slot = audio_slot_at(index);
    if (!slot || !audio_sound_on() || audio.sounds_blocked ||
        (slot->flags & SOUND_TRIGGER && slot->trigger_played))
        return;
    if (delay < 0.01f) {
        sound_start(slot);
        return;
    }
    queued_event* e = event_alloc();
    e->type = EVENT_START_SOUND;
    e->due = delay;
    e->elapsed = 0;
    e->target = slot;
    slot->play_state = SOUND_WAITING;
}

// Starts a slot now, either straight from sound_play_delayed or when its queued event comes due.
// The checks made at queueing are therefore made again: sound may have been switched off or
// blocked meanwhile.
void sound_start(sound_slot* slot)
{
    audio_manager& audio = audio_manager_get();
    if (!audio_sound_on() || audio.sounds_blocked || (slot->flags & SOUND_TRIGGER && slot->trigger_played) ||
        !audio_driver_for(slot) || !slot->data)
        return;
    if (slot->play_state == SOUND_WAITING)
        slot->play_state = SOUND_IDLE;
    const bool positional = !(slot->flags & SOUND_NON_POSITIONAL);
    vec3 listener, side;
    const bool heard = audio_listener(listener, side);
    // Without a player nothing is out of range. Squares are compared: with a radius of 10 the
    // limit is 100, so a sound 12 away (144) is out.
    const bool in_range = !heard || distance_sq(slot->position, listener) < slot->falloff_sq;
    // A sound with a nonzero min_volume starts even out of range. Returning here also leaves
    // trigger_played unset, so a trigger dropped for its distance can still play later.
    if (positional && slot->min_volume == 0 && !in_range) {
        slot->play_state = SOUND_IDLE;
        slot->fade_state = SOUND_FADE_NONE;
        return;
    }
    const bool fading_in = slot->fade_in_rate != 0;
    // Set before the start, because start_volume reads slot->volume: a non-positional sound then
    // begins at 0.
    if (fading_in) {
        slot->fade_state = SOUND_FADE_IN;
        slot->volume = 0;
    }
    if (slot->is_sequence) {
        start_sequence(slot);
    } else {
        start_sample(slot);
        // A positional sample starts at volume 0; SOUND_SET_AT_START gives it its distance volume
        // and pan right away. The listener is filled in only when heard is true.
        if (!fading_in && slot->flags & SOUND_SET_AT_START && slot->play_state == SOUND_PLAYING) {
            slot->fade_state = SOUND_FADE_STEADY;
            if (heard && in_range && slot->min_volume == 0)
                audio_apply_distance(slot, listener, side);
        }
    }
    if (slot->flags & SOUND_TRIGGER)
        slot->trigger_played = 1;
}

// Stops in one of three ways: a waiting slot has its queued start cancelled, one with practically
// no fade-out rate is ended at once, and the rest begin a fade-out and keep their channel for now.
void sound_slot_stop(sound_slot* slot)
{
    if (slot->play_state == SOUND_WAITING) {
        // The whole queue is searched, since each delayed play adds its own event for the slot.
        for (queued_event& e : world.event_queue) {
            if (e.type == EVENT_START_SOUND && e.target == slot) {
                if (e.done)
                    e.done(&e);
                e.type = EVENT_FREE;
            }
        }
        slot->play_state = SOUND_IDLE;
    } else if (slot->fade_out_rate <= 0.0001f) {
        audio_end_slot(slot);
    } else if (slot->fade_state != SOUND_FADE_OUT) {
        // Skipped when a fade-out is under way, so a repeated stop does not set the volume back to
        // full in mid-fade.
        slot->fade_state = SOUND_FADE_OUT;
        slot->volume = slot->full_volume;
    }
}

void sound_stop(int index)
{
    if (sound_slot* slot = audio_slot_at(index))
        sound_slot_stop(slot);
}

// The table's state is checked against the output, since a channel may be done while its slot is
// still marked SOUND_PLAYING.
int sound_slot_is_playing(sound_slot* slot)
{
    audio_manager& audio = audio_manager_get();
    if (!audio_sound_on() || !slot || slot->play_state != SOUND_PLAYING)
        return 0;
    if (slot->is_sequence)
        return audio.sequence_slot == slot &&
               audio_channel_state(SEQUENCE_CHANNEL) == sound_channel_state::playing;
    const int channel = audio_sample_channel_of(slot);
    return channel >= 0 && audio_channel_state(channel) == sound_channel_state::playing;
}

int sound_is_playing(int index) { return sound_slot_is_playing(audio_slot_at(index)); }

void sound_set_position(int index, const vec3* position)
{
    audio_manager& audio = audio_manager_get();
    sound_slot* slot = audio_slot_at(index);
    if (slot && audio.sound_enabled)
        slot->position = *position;
}

void sound_set_volume(int index, float volume)
{
    // Changes the slot alone; the channel follows at the next audio_apply_distance. full_volume,
    // where a fade-out begins, is untouched.
    if (sound_slot* slot = audio_slot_at(index))
        slot->volume = volume;
}

void sound_slot_set_volume(sound_slot* slot, int kit_volume)
{
    audio_manager& audio = audio_manager_get();
    // With min_volume 0.5 the floor is about 63, so a request for 10 is raised to it.
    const int floor = channel_level(slot->min_volume * 127);
    if (kit_volume < floor)
        kit_volume = floor;
    if (kit_volume == slot->last_kit_volume)
        return;
    slot->last_kit_volume = kit_volume;
    const int channel = slot->is_sequence ? (audio.sequence_slot == slot ? SEQUENCE_CHANNEL : -1)
                                          : audio_sample_channel_of(slot);
    if (channel >= 0 && sound_output_hooks.set_volume)
        sound_output_hooks.set_volume(channel, kit_volume);
}

void audio_apply_distance(sound_slot* slot, const vec3& listener, const vec3& side)
{
    const bool positional = !(slot->flags & SOUND_NON_POSITIONAL);
    const float base = slot->volume * 127;
    int volume = channel_level(base);
    if (positional) {
        // With volume 1, radius 10 and distance 5 the level is 127 - 127 * 25 / 100 = 95.25.
        // Beyond the radius it turns negative and is held at 0. A radius of 0 gives level 0 and
        // avoids the division.
        const double d2 = distance_sq(slot->position, listener);
        const double r2 = slot->falloff_sq;
        // Fading with the distance, never past the sound's own volume.
        const double level = r2 > 0 ? base - base * d2 / r2 : 0;
        volume = channel_level(std::min(level, double(base)));
    }
    sound_slot_set_volume(slot, volume);
    if (!positional || slot->is_sequence)
        return;
    vec3 r = {slot->position.x - listener.x, slot->position.y - listener.y, slot->position.z - listener.z};
    const float d = vec3_normalize(r);
    float p = 0;
    if (d > 0.01f) {
        // p runs from -1 to 1 along the side axis. Inside 3 units it shrinks towards the middle,
        // halved at distance 1.5, so a sound passing close does not jump from side to side.
        p = r.x * side.x + r.y * side.y + r.z * side.z;
        if (d < 3.0f)
            p = p * d / 3;
    }
    const int channel = audio_sample_channel_of(slot);
    // p = 0 gives the middle, 64; 1 gives 127 and -1 gives 1.
    if (channel >= 0 && sound_output_hooks.set_pan)
        sound_output_hooks.set_pan(channel, channel_level(p * 63 + 64));
}

void sound_music_request(int index)
{
    audio_manager& audio = audio_manager_get();
    if (audio.current_music >= 0)
        sound_stop(audio.current_music);
    audio.next_music = index;
}
