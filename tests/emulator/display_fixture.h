// Display tests: a fresh machine with a display list at $1000, playfield
// data at $2000 and a character set at $3000, driven line by line.
#pragma once

#include <cstring>
#include <initializer_list>

#include "emulator/chips/chip_regs.h"
#include "emulator/emu_main.h"
#include "emulator/memory_map.h"
#include "emulator/video/antic.h"
#include "emulator/video/frame_buffer.h"
#include "emulator/video/playfield.h"
#include "tests/emulator/emu_test_support.h"

namespace display_test {

constexpr int DLIST = 0x1000;
constexpr int SCREEN = 0x2000;
constexpr int CHARS = 0x3000;

inline void poke(int address, std::initializer_list<int> bytes)
{
    for (int b : bytes)
        emu::memory.mem[address++] = uint8_t(b);
}

inline void reg(int address, int value) { emu::io_write(address, uint8_t(value)); }

// DMACTL normal width with display-list DMA, the display list at DLIST,
// CHBASE at CHARS, a few distinct colours.
inline void machine(std::initializer_list<int> display_list)
{
    emu_test::machine_fresh();
    poke(DLIST, display_list);
    reg(0xD402, DLIST & 0xFF);
    reg(0xD403, DLIST >> 8);
    reg(0xD400, 0x22);
    reg(0xD409, CHARS >> 8);
    reg(0xD01A, 0x02);  // COLBK
    reg(0xD016, 0x46);  // COLPF0
    reg(0xD017, 0x0E);  // COLPF1
    reg(0xD018, 0x94);  // COLPF2
    reg(0xD019, 0xC8);  // COLPF3
}

inline void lines(int from, int to)
{
    for (int line = from; line <= to; ++line)
        emu::antic_scanline(line);
}

inline void frame() { lines(0, emu::LAST_SCANLINE); }

inline uint8_t pixel(int row, int column) { return emu::frame_row(row)[column]; }

// Hi-res "on" colour: COLPF2's hue with COLPF1's luminance.
inline uint8_t hires_on() { return uint8_t((emu::chip_regs.COLPF2 & 0xF0) | (emu::chip_regs.COLPF1 & 0x0F)); }

}  // namespace display_test
