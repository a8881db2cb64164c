// The video state's one instance and its reset, which also resets the
// display-list state and GTIA's objects.
#include "emulator/video/video_state.h"

#include "emulator/video/antic.h"
#include "emulator/video/gtia.h"

namespace emu {

video_state video;

void video_reset()
{
    video = video_state{};
    video.frame_buffer = video.frame_buffers[video.frame_current];  // not the copied temporary's
    dlist_state_reset();
    gtia_state_reset();
}

}  // namespace emu
