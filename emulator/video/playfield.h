// Playfield line set-up and the mode renderers: the window of the row
// that DMACTL's width selects, the colour tables rebuilt lazily when a
// colour register changes, the pixel tables, and the renderer family.
#pragma once

#include <cstdint>

namespace emu {

struct playfield_columns {
    int start;
    int end;
};
extern playfield_columns playfield_window;

// Scratch row for the character and hi-res renderers, with a zero
// margin of LINE_MARGIN bytes in front that horizontal scrolling reads.
constexpr int LINE_MARGIN = 16;
constexpr int LINE_BUFFER_SIZE = 432;
extern uint8_t* const line_buffer;

extern uint8_t bit_table[256][8];
extern uint8_t nibble_table[256][2];
extern uint8_t pair_table[256][4];
extern uint8_t colour_lookup[16];

// The colours of a hi-res byte's eight pixels (one bit per pixel), and of
// a four-colour nibble's four pixels (two 2-bit fields, two pixels each;
// the inverse table shows COLPF3 for field value 3). The four-colour
// tables are small, so a colour change rebuilds them cheaply even when it
// happens on many lines of a frame; hi-res colours change seldom.
extern uint8_t hires_table[256][8];
extern uint8_t pf4_table[16][4];
extern uint8_t pf4_inverse_table[16][4];

enum colour_flag : uint8_t {
    DIRTY_HIRES = 1 << 0,
    DIRTY_COLBK = 1 << 1,
    DIRTY_COLPF0 = 1 << 2,
    DIRTY_COLPF1 = 1 << 3,
    DIRTY_COLPF2 = 1 << 4,
    DIRTY_COLPF3 = 1 << 5,
    DIRTY_ALL = 0x3F,
};
extern uint8_t colour_dirty;

// Builds bit_table, nibble_table and pair_table (once, at hw_init).
void pixel_tables_build();

void playfield_line_setup(int row, uint8_t colour);
void blank_fill(int row);
void line_repeat(int row);

// Rebuilds the parts of the colour tables named in `wanted` that are
// marked dirty, and clears their flags.
void colour_tables_update(uint8_t wanted);

// Draws the current mode line's scanline into the row.
void antic_mode_line(int row);

}  // namespace emu
