// Swapping and clearing the two frame buffers of the video state.
#include "emulator/video/frame_buffer.h"

#include <cstring>

namespace emu {

void frame_buffers_swap()
{
    video.frame_current ^= 1;
    video.frame_buffer = video.frame_buffers[video.frame_current];
}

void frame_buffers_clear() { std::memset(video.frame_buffers, 0, sizeof video.frame_buffers); }

}  // namespace emu
