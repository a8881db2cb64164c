// Sequences: extended-MIDI songs played by the synthesizer.
#include <algorithm>

#include "kits/sound/kit_state.h"
#include "kits/sound/synth.h"
#include "kits/sound/xmidi_image.h"

namespace {

// Converts an extended-MIDI song to a standard MIDI file once, keeps those bytes in the sequence
// and lets the mixer render the song opened from them. AIL_init_sequence must come first, since a
// start without converted bytes does nothing. The control calls then change status, volume and
// loops, which the mixer reads at its next pull. They go through with_sequence, which ignores a
// null or unallocated handle and holds the kit's lock; that lock is not recursive, so the change
// passed in must not take it.
template <typename Change> void with_sequence(HSEQUENCE q, Change change)
{
    if (!q || !q->allocated)
        return;
    std::lock_guard<std::mutex> guard(kit().lock);
    change(*q);
}

}  // namespace

int AIL_init_sequence(HSEQUENCE sequence, const void* file_image, int32_t number)
{
    if (!sequence || !sequence->allocated)
        return 0;
    // Reading and conversion use locals only, so the mixer is not held up while they run; the lock
    // covers just the swap.
    const std::size_t size = kit_block_size(file_image);
    std::vector<xmidi_event> events;
    std::string error;
    std::vector<uint8_t> smf;
    if (size == 0)
        error = "sequence image is not in kit memory";
    else if (xmidi_read(static_cast<const uint8_t*>(file_image), size, number, events, error))
        smf = xmidi_to_smf(events);
    std::lock_guard<std::mutex> guard(kit().lock);
    ail_sequence& q = *sequence;
    // A refused image left `smf` empty: the old song is only closed.
    q.synth = synth_replace(q.synth, smf);
    q.status = AIL_STATUS_DONE;
    // The bytes are kept because a loop or a second start opens the song from them again.
    q.smf = std::move(smf);
    if (!error.empty()) {
        kit().last_error = error;
        return 0;
    }
    if (!q.synth) {
        kit().last_error = "the synthesizer refused the sequence";
        return 0;
    }
    // The song just opened stands at its top, so the first start can use it as it is.
    q.fresh = true;
    q.volume = 127;
    q.loop_count = q.loops_left = 1;
    return 1;
}

void AIL_set_sequence_loop_count(HSEQUENCE sequence, int32_t count)
{
    // Zero repeats without end; 1 plays the song once.
    with_sequence(sequence, [=](ail_sequence& q) { q.loop_count = q.loops_left = std::max(count, 0); });
}

void AIL_set_sequence_volume(HSEQUENCE sequence, int32_t volume, int32_t)
{
    with_sequence(sequence, [=](ail_sequence& q) { q.volume = std::clamp(volume, 0, 127); });
}

void AIL_start_sequence(HSEQUENCE sequence)
{
    with_sequence(sequence, [](ail_sequence& q) {
        if (q.smf.empty())
            return;
        // From the top: a song that played before is opened again.
        if (!q.fresh)
            q.synth = synth_replace(q.synth, q.smf);
        q.fresh = false;
        q.loops_left = q.loop_count;
        // Opening the song again can fail, and then there is nothing to render.
        q.status = q.synth ? AIL_STATUS_PLAYING : AIL_STATUS_DONE;
    });
}

void AIL_stop_sequence(HSEQUENCE sequence)
{
    with_sequence(sequence, [](ail_sequence& q) {
        if (q.status == AIL_STATUS_PLAYING)
            q.status = AIL_STATUS_STOPPED;
    });
}

void AIL_resume_sequence(HSEQUENCE sequence)
{
    with_sequence(sequence, [](ail_sequence& q) {
        if (q.status == AIL_STATUS_STOPPED)
            q.status = AIL_STATUS_PLAYING;
    });
}

void AIL_end_sequence(HSEQUENCE sequence)
{
    // The song and its bytes stay, so a later start plays it from the top.
    with_sequence(sequence, [](ail_sequence& q) { q.status = AIL_STATUS_DONE; });
}

uint32_t AIL_sequence_status(HSEQUENCE sequence)
{
    uint32_t status = AIL_STATUS_FREE;
    with_sequence(sequence, [&](ail_sequence& q) { status = q.status; });
    return status;
}
