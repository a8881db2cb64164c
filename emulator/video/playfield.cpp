// Playfield row set-up, the line buffer and the lazily rebuilt colour
// tables of the table-driven renderers.
#include "emulator/video/playfield.h"

#include <cstring>

#include "emulator/chips/chip_regs.h"
#include "emulator/video/frame_buffer.h"

namespace emu {

namespace {
uint8_t line_buffer_store[LINE_MARGIN + LINE_BUFFER_SIZE];
}
uint8_t* const line_buffer = line_buffer_store + LINE_MARGIN;

namespace {

struct window_layout {
    int start, end;
    int border[2][2];  // column ranges [from, to) painted with the line's background
};

// By DMACTL bits 0-1: none, narrow, normal, wide.
constexpr window_layout window_layouts[4] = {
    {384, 384, {{32, 352}, {0, 0}}},
    {64, 320, {{32, 64}, {320, 352}}},
    {32, 352, {{0, 0}, {0, 0}}},
    {0, 384, {{0, 0}, {0, 0}}},
};

// Built from the pixel pairs of the four field values, four bytes at a
// time: the rebuild follows every colour change of a four-colour line.
void pf4_rebuild(uint8_t (&table)[16][4], uint8_t field3)
{
    const chip_register_record& c = chip_regs;
    const uint8_t colours[4] = {c.COLBK, c.COLPF0, c.COLPF1, field3};
    uint8_t pairs[4][2];
    for (int v = 0; v < 4; ++v)
        pairs[v][0] = pairs[v][1] = colours[v];
    for (int n = 0; n < 16; ++n) {
        std::memcpy(table[n], pairs[n >> 2], 2);
        std::memcpy(table[n] + 2, pairs[n & 3], 2);
    }
}

void hires_rebuild()
{
    uint8_t off = chip_regs.COLPF2;
    auto on = uint8_t((chip_regs.COLPF2 & 0xF0) | (chip_regs.COLPF1 & 0x0F));
    uint8_t nibbles[16][4];
    for (int n = 0; n < 16; ++n)
        for (int bit = 0; bit < 4; ++bit)
            nibbles[n][bit] = (n & (8 >> bit)) ? on : off;
    for (int high = 0; high < 16; ++high)
        for (int low = 0; low < 16; ++low) {
            uint8_t* pixels = video.hires_table[high * 16 + low];
            std::memcpy(pixels, nibbles[high], 4);
            std::memcpy(pixels + 4, nibbles[low], 4);
        }
}

}  // namespace

void line_buffer_clear() { std::memset(line_buffer_store, 0, sizeof line_buffer_store); }

void playfield_line_setup(int row, uint8_t colour)
{
    const window_layout& layout = window_layouts[chip_regs.DMACTL & 3];
    video.playfield_window = {layout.start, layout.end};
    uint8_t* out = frame_row(row);
    for (const auto& range : layout.border)
        if (range[1] > range[0])
            std::memset(out + range[0], colour, size_t(range[1] - range[0]));
}

void blank_fill(int row)
{
    int width = video.playfield_window.end - video.playfield_window.start;
    if (width > 0)
        std::memset(frame_row(row) + video.playfield_window.start, chip_regs.COLBK, size_t(width));
}

void line_repeat(int row)
{
    // The first row has no row above it inside the frame: it shows the
    // background instead.
    if (row == 0) {
        blank_fill(row);
        return;
    }
    int width = video.playfield_window.end - video.playfield_window.start;
    if (width > 0)
        std::memcpy(frame_row(row) + video.playfield_window.start,
                    frame_row(row - 1) + video.playfield_window.start, size_t(width));
}

void colour_tables_update(uint8_t wanted)
{
    uint8_t work = video.colour_dirty & wanted;
    if (!work)
        return;
    // Each four-colour table is rebuilt whole from the current registers.
    if (work & (DIRTY_COLBK | DIRTY_COLPF0 | DIRTY_COLPF1 | DIRTY_COLPF2))
        pf4_rebuild(video.pf4_table, chip_regs.COLPF2);
    if (work & (DIRTY_COLBK | DIRTY_COLPF0 | DIRTY_COLPF1 | DIRTY_COLPF3))
        pf4_rebuild(video.pf4_inverse_table, chip_regs.COLPF3);
    if (work & DIRTY_HIRES)
        hires_rebuild();
    video.colour_dirty &= uint8_t(~work);
}

}  // namespace emu
