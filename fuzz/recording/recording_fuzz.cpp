// Input recordings (.rec): played back frame by frame, as the frame step
// reads them, until the file ends in its fault report. Every frame time
// handed to the game must be one the game can have written.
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
