#include "emulator/video/frame_buffer.h"

#include <cstring>

namespace emu {

uint8_t frame_buffers[2][FRAME_SIZE];
int frame_current = 0;
uint8_t* frame_buffer = frame_buffers[0];

void frame_buffers_swap()
{
    frame_current ^= 1;
    frame_buffer = frame_buffers[frame_current];
}

void frame_buffers_clear() { std::memset(frame_buffers, 0, sizeof frame_buffers); }

}  // namespace emu
