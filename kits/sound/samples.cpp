// Digital samples: one voice of the mixer per handle.
#include <algorithm>

#include "kits/sound/kit_state.h"

namespace {

// Runs `change` on an allocated sample under the lock.
template <typename Change> void with_sample(HSAMPLE s, Change change)
{
    // A null or unallocated handle makes the call do nothing; the getters then return the value
    // they set beforehand.
    if (!s || !s->allocated)
        return;
    // The mixer moves position, loops and status under this same lock, possibly from the host's
    // audio thread. The mutex is not recursive, so `change` must not call anything that takes it
    // again.
    std::lock_guard<std::mutex> guard(kit().lock);
    change(*s);
}

}  // namespace

void AIL_init_sample(HSAMPLE sample)
{
    with_sample(sample, [](ail_sample& s) {
        // This overwrites every field, so the allocated mark is set again at once; without it
        // later calls would ignore the handle.
        s = ail_sample{};
        s.allocated = true;
        s.status = AIL_STATUS_DONE;
    });
}

int AIL_set_sample_file(HSAMPLE sample, const void* file_image, int32_t)
{
    if (!sample || !sample->allocated)
        return 0;
    // The length comes from the kit's own record of the block, so a pointer outside kit memory
    // gives 0 and is refused.
    const std::size_t size = kit_block_size(file_image);
    wav_sound sound;
    std::string error;
    if (size == 0)
        error = "sample image is not in kit memory";
    else if (wav_parse(static_cast<const uint8_t*>(file_image), size, sound, error)) {
        with_sample(sample, [&](ail_sample& s) {
            // Only the description is copied: its frames still point into the image, which must
            // stay in memory while the sample can play. A refused image leaves the old sound in
            // place.
            s.sound = sound;
            s.playback_rate = sound.rate;
            s.position = 0;
            s.status = AIL_STATUS_DONE;
        });
        return 1;
    }
    std::lock_guard<std::mutex> guard(kit().lock);
    kit().last_error = error;
    return 0;
}

void AIL_set_sample_loop_count(HSAMPLE sample, int32_t count)
{
    // A count of 3 plays three passes: the mixer lowers loops_left at each end and stops when it
    // reaches 0. Zero repeats without end, and negative counts become zero.
    with_sample(sample, [=](ail_sample& s) { s.loop_count = s.loops_left = std::max(count, 0); });
}

int32_t AIL_sample_loop_count(HSAMPLE sample)
{
    int32_t count = 0;
    with_sample(sample, [&](ail_sample& s) { count = s.loop_count; });
    return count;
}

void AIL_set_sample_volume(HSAMPLE sample, int32_t volume)
{
    with_sample(sample, [=](ail_sample& s) { s.volume = std::clamp(volume, 0, 127); });
}

void AIL_set_sample_pan(HSAMPLE sample, int32_t pan)
{
    // The range keeps the mixer's weights between silence and full level: at 127 the left weight
    // is 0, at 0 the right one is.
    with_sample(sample, [=](ail_sample& s) { s.pan = std::clamp(pan, 0, 127); });
}

int32_t AIL_sample_volume(HSAMPLE sample)
{
    int32_t volume = 0;
    with_sample(sample, [&](ail_sample& s) { volume = s.volume; });
    return volume;
}

int32_t AIL_sample_pan(HSAMPLE sample)
{
    int32_t pan = 64;
    with_sample(sample, [&](ail_sample& s) { pan = s.pan; });
    return pan;
}

void AIL_set_sample_playback_rate(HSAMPLE sample, int32_t rate)
{
    // The lower bound is 1 because the mixer ends a sample whose rate is zero or less.
    with_sample(sample, [=](ail_sample& s) { s.playback_rate = std::clamp(rate, 1, 400000); });
}

int32_t AIL_sample_playback_rate(HSAMPLE sample)
{
    int32_t rate = 0;
    with_sample(sample, [&](ail_sample& s) { rate = s.playback_rate; });
    return rate;
}

void AIL_start_sample(HSAMPLE sample)
{
    with_sample(sample, [](ail_sample& s) {
        if (!s.sound.frames)
            return;
        s.position = 0;
        // The mixer has used up loops_left in an earlier run, so each start fills it again.
        s.loops_left = s.loop_count;
        s.status = AIL_STATUS_PLAYING;
    });
}

void AIL_stop_sample(HSAMPLE sample)
{
    with_sample(sample, [](ail_sample& s) {
        // The position is kept, so a resume goes on from the same frame.
        if (s.status == AIL_STATUS_PLAYING)
            s.status = AIL_STATUS_STOPPED;
    });
}

void AIL_resume_sample(HSAMPLE sample)
{
    with_sample(sample, [](ail_sample& s) {
        if (s.status == AIL_STATUS_STOPPED)
            s.status = AIL_STATUS_PLAYING;
    });
}

void AIL_end_sample(HSAMPLE sample)
{
    with_sample(sample, [](ail_sample& s) {
        s.status = AIL_STATUS_DONE;
        // Dropping the frame pointer lets the caller free the image; a later start does nothing
        // until a file is set again.
        s.sound = wav_sound{};
    });
}

uint32_t AIL_sample_status(HSAMPLE sample)
{
    uint32_t status = AIL_STATUS_FREE;
    with_sample(sample, [&](ail_sample& s) { status = s.status; });
    return status;
}

void AIL_sample_ms_position(HSAMPLE sample, int32_t* total_ms, int32_t* current_ms)
{
    int64_t total = 0, current = 0;
    with_sample(sample, [&](ail_sample& s) {
        if (!s.sound.frames || s.sound.rate <= 0)
            return;
        // Times use the file's own rate, not the playback rate: 44,100 frames at 22,050 are 2,000
        // ms however fast they play.
        total = int64_t(s.sound.frame_count) * 1000 / s.sound.rate;
        current = int64_t(s.position >> 32) * 1000 / s.sound.rate;
    });
    if (total_ms)
        *total_ms = int32_t(total);
    if (current_ms)
        *current_ms = int32_t(current);
}

void AIL_set_sample_ms_position(HSAMPLE sample, int32_t ms)
{
    with_sample(sample, [=](ail_sample& s) {
        if (!s.sound.frames)
            return;
        // 500 ms at 22,050 frames a second is frame 11,025. A time at or past the end finishes the
        // sample and leaves its position alone.
        const uint64_t frame = uint64_t(std::max(ms, 0)) * uint64_t(s.sound.rate) / 1000;
        if (frame >= s.sound.frame_count) {
            s.status = AIL_STATUS_DONE;
            return;
        }
        // The upper 32 bits hold the frame and the lower ones the fraction, so this lands exactly
        // on a frame.
        s.position = frame << 32;
    });
}
