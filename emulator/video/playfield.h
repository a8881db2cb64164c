// Playfield line set-up and the mode renderers: the window of the row
// that DMACTL's width selects, the colour tables rebuilt lazily when a
// colour register changes (both in the video state), the pixel tables,
// and the renderer family.
#pragma once

#include <cstdint>

#include "emulator/video/video_state.h"

namespace emu {

// Scratch row for the character and hi-res renderers, with a zero
// margin of LINE_MARGIN bytes in front that horizontal scrolling reads.
constexpr int LINE_MARGIN = 16;
constexpr int LINE_BUFFER_SIZE = 432;
extern uint8_t* const line_buffer;

// The pixel tables, fixed: a byte's eight bits (bit 7 first) as 0 or 1,
// its two nibbles (high first), and its four 2-bit fields (high first).
struct alignas(64) pixel_table_set {
    uint8_t bit_table[256][8];
    uint8_t nibble_table[256][2];
    uint8_t pair_table[256][4];
};

constexpr pixel_table_set pixel_tables_make()
{
    pixel_table_set t{};
    for (int i = 0; i < 256; ++i) {
        for (int bit = 0; bit < 8; ++bit)
            t.bit_table[i][bit] = uint8_t((i >> (7 - bit)) & 1);
        t.nibble_table[i][0] = uint8_t(i >> 4);
        t.nibble_table[i][1] = uint8_t(i & 15);
        for (int pair = 0; pair < 4; ++pair)
            t.pair_table[i][pair] = uint8_t((i >> (6 - 2 * pair)) & 3);
    }
    return t;
}

inline constexpr pixel_table_set pixel_tables = pixel_tables_make();
inline constexpr const uint8_t (&bit_table)[256][8] = pixel_tables.bit_table;
inline constexpr const uint8_t (&nibble_table)[256][2] = pixel_tables.nibble_table;
inline constexpr const uint8_t (&pair_table)[256][4] = pixel_tables.pair_table;

// Zeroes the line buffer, its margin included (at hw_init).
void line_buffer_clear();

void playfield_line_setup(int row, uint8_t colour);
void blank_fill(int row);
void line_repeat(int row);

// Rebuilds the parts of the colour tables named in `wanted` that are
// marked dirty, and clears their flags.
void colour_tables_update(uint8_t wanted);

// Draws the current mode line's scanline into the row.
void antic_mode_line(int row);

}  // namespace emu
