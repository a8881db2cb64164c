// The two frame buffers the scanline step draws into (the video state's).
#pragma once

#include <cstdint>

#include "emulator/video/video_state.h"

namespace emu {

inline uint8_t* frame_row(int row) { return video.frame_buffer + row * FRAME_WIDTH; }

// The other buffer becomes current.
void frame_buffers_swap();
void frame_buffers_clear();

}  // namespace emu
