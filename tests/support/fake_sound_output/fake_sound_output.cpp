/*
 * Keeps the sound table's output calls in one global record that a test reads afterwards. The
 * calls arrive through sound_output_hooks with channel numbers, and index_on turns these into
 * table indices before they are stored. start and end also set the channel's state, which the
 * state hook hands back to the table. A test calls fake_sound_output_start before it plays
 * anything and fake_sound_output_stop when it is done.
 */
#include "tests/support/fake_sound_output/fake_sound_output.h"

fake_sound_output_record fake_sound_output;

namespace {

// The table index of the slot on the channel, -1 for none.
int index_on(int channel)
{
    audio_manager& audio = audio_manager_get();
    const sound_slot* slot = channel == SEQUENCE_CHANNEL ? audio.sequence_slot : audio.sample_slots[channel];
    // Pointer distance in slots: a channel that holds &sound_table[3] gives 3.
    return slot ? static_cast<int>(slot - audio.sound_table) : -1;
}

void* load(const char* file_name)
{
    fake_sound_output.loaded.emplace_back(file_name);
    // A deque keeps its elements in place when it grows at the end, so blocks handed out earlier
    // stay valid.
    return fake_sound_output.loaded.back().data();
}

// The index each channel started with: the table takes a slot off its
// channel before it ends the channel.
int started_on[SEQUENCE_CHANNEL + 1];

void* start(int channel, const sound_start_request&)
{
    started_on[channel] = index_on(channel);
    fake_sound_output.started.push_back(started_on[channel]);
    fake_sound_output.channels[channel] = sound_channel_state::playing;
    return &fake_sound_output.channels[channel];
}

void end(int channel)
{
    fake_sound_output.ended.push_back(started_on[channel]);
    fake_sound_output.channels[channel] = sound_channel_state::done;
}

}  // namespace

void fake_sound_output_start()
{
    fake_sound_output_stop();
    sound_output_hooks = {
        .load = load,
        .release = [](void* data) { fake_sound_output.released.push_back(data); },
        .start = start,
        .end = end,
        .state = [](int channel) { return fake_sound_output.channels[channel]; },
        .set_volume = [](int channel,
                         int v) { fake_sound_output.volumes.emplace_back(index_on(channel), v); },
        .set_pan = [](int channel, int pan) { fake_sound_output.pans.emplace_back(index_on(channel), pan); },
        .set_loop_count = [](int, int) {},
    };
    audio_manager& audio = audio_manager_get();
    audio.music_on = audio.digital_on = 1;
    audio.audio_started = 1;
}

void fake_sound_output_stop()
{
    // The hooks go first, so that nothing audio_manager_reset does can reach the fake through
    // them.
    sound_output_hooks = {};
    audio_manager_reset();
    fake_sound_output = fake_sound_output_record{};
}

void fake_sound_output_set_playing(int index, bool playing)
{
    for (int channel = 0; channel <= SEQUENCE_CHANNEL; ++channel)
        if (index_on(channel) == index)
            fake_sound_output.channels[channel] =
                playing ? sound_channel_state::playing : sound_channel_state::done;
}
