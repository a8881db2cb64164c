// The two frame buffers the scanline step draws into: 240 rows of 384
// pixels (one byte per half colour clock, a colour value of the machine each).
// Scanline n (8 to 247) is row n - 8. One buffer is current; the other
// holds the previous, presented frame.
#pragma once

#include <cstdint>

namespace emu {

constexpr int FRAME_WIDTH = 384;
constexpr int FRAME_HEIGHT = 240;
constexpr int FRAME_SIZE = FRAME_WIDTH * FRAME_HEIGHT;
constexpr int FIRST_DRAWN_SCANLINE = 8;
constexpr int LAST_DRAWN_SCANLINE = 247;

extern uint8_t frame_buffers[2][FRAME_SIZE];
extern int frame_current;      // index of the buffer being drawn
extern uint8_t* frame_buffer;  // frame_buffers[frame_current]

inline uint8_t* frame_row(int row) { return frame_buffer + row * FRAME_WIDTH; }

// The other buffer becomes current.
void frame_buffers_swap();
void frame_buffers_clear();

}  // namespace emu
