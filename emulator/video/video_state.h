// The video state beside ANTIC's display-list state and GTIA's objects:
// the two frame buffers, the playfield window of the current line and
// the colour tables of the renderers.
#pragma once

#include <cstddef>
#include <cstdint>

namespace emu {

// A frame: 240 rows of 384 pixels (one byte per half colour clock, a
// colour value of the machine each). Scanline n (8 to 247) is row n - 8.
constexpr int FRAME_WIDTH = 384;
constexpr int FRAME_HEIGHT = 240;
constexpr int FRAME_SIZE = FRAME_WIDTH * FRAME_HEIGHT;
constexpr int FIRST_DRAWN_SCANLINE = 8;
constexpr int LAST_DRAWN_SCANLINE = 247;

struct playfield_columns {
    int start;
    int end;
};

// The colour tables a colour register's change marks for rebuilding.
enum colour_flag : uint8_t {
    DIRTY_HIRES = 1 << 0,
    DIRTY_COLBK = 1 << 1,
    DIRTY_COLPF0 = 1 << 2,
    DIRTY_COLPF1 = 1 << 3,
    DIRTY_COLPF2 = 1 << 4,
    DIRTY_COLPF3 = 1 << 5,
    DIRTY_ALL = 0x3F,
};

// The member initialisers are the state of a fresh start, which
// video_reset restores.
struct alignas(64) video_state {
    // Rows are 384 = 6 x 64 bytes. With the buffers 32 bytes into a cache
    // line, column 32, where the normal playfield and the shown picture
    // begin, starts a line in every row.
    uint8_t buffer_lead[32]{};

    // One buffer is current, being drawn; the other holds the previous,
    // presented frame.
    uint8_t frame_buffers[2][FRAME_SIZE]{};
    int frame_current = 0;                     // index of the buffer being drawn
    uint8_t* frame_buffer = frame_buffers[0];  // frame_buffers[frame_current]

    // The columns of the current line that DMACTL's width selects.
    playfield_columns playfield_window{FRAME_WIDTH, FRAME_WIDTH};

    // Loaded by the renderers with the colours of the current mode line.
    alignas(16) uint8_t colour_lookup[16]{};

    // The colours of a hi-res byte's eight pixels (one bit per pixel), and
    // of a four-colour nibble's four pixels (two 2-bit fields, two pixels
    // each; the inverse table shows COLPF3 for field value 3). The
    // four-colour tables are small, so a colour change rebuilds them
    // cheaply even when it happens on many lines of a frame; hi-res
    // colours change seldom. Rebuilt when marked in colour_dirty.
    alignas(64) uint8_t hires_table[256][8]{};
    alignas(64) uint8_t pf4_table[16][4]{};
    alignas(64) uint8_t pf4_inverse_table[16][4]{};
    uint8_t colour_dirty = DIRTY_ALL;
};

static_assert(offsetof(video_state, frame_buffers) % 64 == 32);

// The one video state. The renderers read it directly: it is a plain
// global so that each access costs no call.
extern video_state video;

// video, ANTIC's display-list state and GTIA's objects at a fresh start.
void video_reset();

}  // namespace emu
