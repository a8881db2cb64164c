// Input recordings (.rec): played back frame by frame, as the frame step
// reads them, until the file ends in its fault report. Every frame time
// handed to the game must be one the game can have written; a movie's
// look at the key batches ahead leaves the file where it was.
#include <cstdio>
#include <cstdlib>

#include "fuzz/support/fuzz_support.h"
#include "platform/common/recording.h"
#include "platform/dos/entry.h"

namespace {

constexpr const char* INPUT_NAME = "FUZZ.REC";

void play()
{
    PlaybackInit(INPUT_NAME);
    for (int frame = 1;; ++frame) {
        RecordPlaybackSetFrame(frame);
        PlaybackStartFrame(frame);
        // A movie's look ahead reads the batches and leaves the position.
        const long before = std::ftell(record_file());
        playback_key_batches_ahead();
        if (std::ftell(record_file()) != before)
            std::abort();
        record_play_key_batch();
        float frame_time = -1;
        PlaybackEndFrame(frame, &frame_time);
        if (!(frame_time >= 0 && frame_time <= RECORD_MAX_FRAME_TIME))
            std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz_begin();
    fuzz_write_file(INPUT_NAME, fuzz_bytes(data, size));
    fuzz_trapped([] {
        try {
            play();
        } catch (const platform_exit_landing&) {
        }
    });
    RecordPlaybackDeinit();
    return 0;
}
