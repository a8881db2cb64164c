// The sound kit as the sound table's output, and the table's
// registration as the archives reach it; installed at start-up.
#include <cstdint>

#include "base/escaped_text.h"
#include "core/exit.h"
#include "core/resource.h"
#include "core/whole.h"
#include "shell/audio_state.h"
#include "world/sound/sound_output.h"

namespace {

// Puts the sound kit behind the hooks that the sound table calls. The table names a channel;
// SEQUENCE_CHANNEL goes to the one music sequence and other numbers index the sample handles in
// audio_kit_get(). A start loads the data into the handle, sets it up and plays it, and state
// translates the kit's status for the table. Pausing and resuming go past the table and work on
// the kit's handles directly.
void* load(const char* file_name) { return sound_file_load(file_name, 0); }

// Initialising puts the sequence back to its defaults, so loop count and volume are set after it
// and before the start. A missing handle or refused data ends the game with a message.
void* start_sequence(const sound_start_request& request)
{
    HSEQUENCE h = audio_kit_get().sequence;
    if (!h)
        graceful_exit("seq err 1");
    if (!AIL_init_sequence(h, request.data, 0))
        graceful_exitf("seq err 2:%s", AIL_last_error());
    AIL_set_sequence_loop_count(h, request.loop_count);
    AIL_set_sequence_volume(h, request.volume, 0);
    AIL_start_sequence(h);
    return h;
}

// The order matters: initialising resets the handle, and loading the file sets the playback rate
// from its header. Only then can the rate be scaled; a 22050 Hz file at frequency 0.5 plays at
// 11025. At 1.0 the file's own rate stays.
void* start_sample(HSAMPLE h, const sound_start_request& request)
{
    AIL_init_sample(h);
    AIL_set_sample_loop_count(h, request.loop_count);
    if (!AIL_set_sample_file(h, request.data, 0))
        graceful_exitf("%s: %s", escaped_text(request.file_name).c_str(), AIL_last_error());
    AIL_set_sample_volume(h, request.volume);
    if (request.frequency != 1.0f)
        AIL_set_sample_playback_rate(
            h, whole_held(AIL_sample_playback_rate(h) * request.frequency, INT32_MIN, INT32_MAX));
    AIL_start_sample(h);
    return h;
}

HSAMPLE sample(int channel) { return audio_kit_get().samples[channel]; }

void* start(int channel, const sound_start_request& request)
{
    return channel == SEQUENCE_CHANNEL ? start_sequence(request) : start_sample(sample(channel), request);
}

void end(int channel)
{
    if (channel == SEQUENCE_CHANNEL)
        AIL_end_sequence(audio_kit_get().sequence);
    else
        AIL_end_sample(sample(channel));
}

// Stopped maps to paused because a stopped handle keeps its position and can be resumed. A status
// not listed here counts as free.
sound_channel_state state(int channel)
{
    const uint32_t status = channel == SEQUENCE_CHANNEL ? AIL_sequence_status(audio_kit_get().sequence)
                                                        : AIL_sample_status(sample(channel));
    switch (status) {
    case AIL_STATUS_PLAYING: return sound_channel_state::playing;
    case AIL_STATUS_STOPPED: return sound_channel_state::paused;
    case AIL_STATUS_DONE: return sound_channel_state::done;
    default: return sound_channel_state::free;
    }
}

void set_volume(int channel, int volume)
{
    // The last argument is a fade time in milliseconds; 0 changes the volume at once.
    if (channel == SEQUENCE_CHANNEL)
        AIL_set_sequence_volume(audio_kit_get().sequence, volume, 0);
    else
        AIL_set_sample_volume(sample(channel), volume);
}

// For sample channels only; there is no case for the sequence.
void set_pan(int channel, int pan) { AIL_set_sample_pan(sample(channel), pan); }

void set_loop_count(int channel, int loop_count)
{
    if (channel == SEQUENCE_CHANNEL)
        AIL_set_sequence_loop_count(audio_kit_get().sequence, loop_count);
    else
        AIL_set_sample_loop_count(sample(channel), loop_count);
}

}  // namespace

void audio_install_hooks()
{
    // load returns sound-kit memory, so release must be the kit's own free function.
    sound_output_hooks = {
        .load = load,
        .release = AIL_mem_free_lock,
        .start = start,
        .end = end,
        .state = state,
        .set_volume = set_volume,
        .set_pan = set_pan,
        .set_loop_count = set_loop_count,
    };
}

// Stops whatever has not finished. No list of the paused sounds is kept: the kit's stopped status
// marks them, and sounds_resume_all goes by it.
void sounds_pause_all()
{
    audio_kit& kit = audio_kit_get();
    for (HSAMPLE h : kit.samples)
        if (AIL_sample_status(h) != AIL_STATUS_DONE)
            AIL_stop_sample(h);
    if (AIL_sequence_status(kit.sequence) != AIL_STATUS_DONE)
        AIL_stop_sequence(kit.sequence);
}

void sounds_resume_all()
{
    audio_kit& kit = audio_kit_get();
    for (HSAMPLE h : kit.samples)
        if (AIL_sample_status(h) == AIL_STATUS_STOPPED)
            AIL_resume_sample(h);
    if (AIL_sequence_status(kit.sequence) == AIL_STATUS_STOPPED)
        AIL_resume_sequence(kit.sequence);
}
