// ANTIC: display-list walking, blank lines, jumps, memory scan, scrolling,
// interrupts on the right line, VCOUNT and the vertical blank.
#include <gtest/gtest.h>

#include "tests/emulator/display_fixture.h"

using namespace emu;
using namespace display_test;

TEST(Antic, JumpAndWaitLeavesBackgroundWithoutPlayers)
{
    machine({0x42, SCREEN & 0xFF, SCREEN >> 8, 0x41, DLIST & 0xFF, DLIST >> 8});
    reg(0xD01D, 2);     // players on, graphics as written
    reg(0xD00D, 0xFF);  // GRAFP0
    reg(0xD000, 100);   // column 136
    reg(0xD012, 0x46);
    frame();
    EXPECT_EQ(pixel(0, 136), 0x46);   // over the mode-2 background (COLPF2)
    EXPECT_EQ(pixel(20, 136), 0x02);  // after the jump: background only
    EXPECT_EQ(pixel(200, 40), 0x02);
    // The list starts again at line 0.
    lines(0, 8);
    EXPECT_EQ(dlist_state.mode, 2);
}

TEST(Antic, WithoutDisplayListDmaOnlyTheBackgroundAndTheTimingGoOn)
{
    for (int dmactl : {0x02, 0x20}) {
        machine({0x42, SCREEN & 0xFF, SCREEN >> 8, 0x41, DLIST & 0xFF, DLIST >> 8});
        reg(0xD400, dmactl);
        reg(0xD40E, 0x40);
        lines(0, 248);
        EXPECT_EQ(dlist_state.dlist_pointer, DLIST) << dmactl;
        EXPECT_EQ(pixel(100, 200), 0x02) << dmactl;  // window or border
        EXPECT_EQ(memory.mem[0xD40B], 124);
        EXPECT_EQ(memory.mem[0xD40F] & 0x40, 0x40);
        EXPECT_EQ(emu_state.pending_interrupts, 0);
        lines(249, 249);
        EXPECT_EQ(emu_state.pending_interrupts, PENDING_NMI);
        lines(250, 312);
        EXPECT_EQ(memory.mem[0xD40B], 156);
        EXPECT_EQ(memory.random_index, 313);
    }
}

TEST(Antic, WidthZeroPaintsTheBorderWithTheBackground)
{
    machine({0x42, SCREEN & 0xFF, SCREEN >> 8, 0x41, DLIST & 0xFF, DLIST >> 8});
    reg(0xD400, 0x20);
    std::memset(video.frame_buffer, 0xAA, FRAME_SIZE);
    frame();
    EXPECT_EQ(video.playfield_window.start, 384);
    EXPECT_EQ(video.playfield_window.end, 384);
    EXPECT_EQ(pixel(50, 32), 0x02);
    EXPECT_EQ(pixel(50, 351), 0x02);
    EXPECT_EQ(pixel(50, 31), 0xAA);
    EXPECT_EQ(pixel(50, 352), 0xAA);
}

TEST(Antic, DisplayListInterruptsComeOnTheLastLineOfTheirInstruction)
{
    struct dli_case {
        const char* what;
        std::initializer_list<int> list;
        int line;
    };
    const dli_case cases[] = {
        {"8 blank lines", {0xF0, 0x41, DLIST & 0xFF, DLIST >> 8}, 15},
        {"jump", {0xC1, DLIST & 0xFF, DLIST >> 8}, 8},
        {"mode 2 after 2 blank lines", {0x10, 0x82, SCREEN & 0xFF, SCREEN >> 8, 0x41, 0, 0x10}, 17},
        {"mode 15 line after LMS", {0xCF, SCREEN & 0xFF, SCREEN >> 8, 0x41, 0, 0x10}, 8},
    };
    for (const auto& c : cases) {
        machine(c.list);
        reg(0xD40E, 0x80);
        for (int line = 0; line < c.line; ++line) {
            antic_scanline(line);
            ASSERT_EQ(emu_state.pending_interrupts, 0) << c.what << " line " << line;
        }
        antic_scanline(c.line);
        EXPECT_EQ(emu_state.pending_interrupts, PENDING_NMI) << c.what;
        EXPECT_EQ(memory.mem[0xD40F] & 0x80, 0x80) << c.what;
        // The next line clears the bit in the register and its image.
        antic_scanline(c.line + 1);
        EXPECT_EQ(memory.mem[0xD40F] & 0x80, 0) << c.what;
    }
}

TEST(Antic, NoInterruptWithoutNmienBit7)
{
    machine({0xF0, 0x41, DLIST & 0xFF, DLIST >> 8});
    lines(0, 30);
    EXPECT_EQ(emu_state.pending_interrupts, 0);
}

TEST(Antic, VerticalBlank)
{
    machine({0x41, DLIST & 0xFF, DLIST >> 8});
    lines(0, 247);
    EXPECT_EQ(memory.mem[0xD40F] & 0x40, 0);
    lines(248, 249);
    EXPECT_EQ(memory.mem[0xD40F] & 0x40, 0x40);  // whatever NMIEN holds
    EXPECT_EQ(emu_state.pending_interrupts, 0);
    machine({0x41, DLIST & 0xFF, DLIST >> 8});
    reg(0xD40E, 0x40);
    lines(0, 248);
    EXPECT_EQ(emu_state.pending_interrupts, 0);
    lines(249, 249);
    EXPECT_EQ(emu_state.pending_interrupts, PENDING_NMI);
}

TEST(Antic, UndrawnFramesAdvanceLikeDrawnOnes)
{
    machine({0x70, 0xC2, SCREEN & 0xFF, SCREEN >> 8, 0x41, DLIST & 0xFF, DLIST >> 8});
    reg(0xD40E, 0x80);
    emu_state.draw_this_frame = 0;
    std::memset(video.frame_buffer, 0xAA, FRAME_SIZE);
    lines(0, 23);
    EXPECT_EQ(emu_state.pending_interrupts, PENDING_NMI);
    EXPECT_EQ(dlist_state.scan_address, SCREEN);  // set by LMS; the renderers did not advance it
    frame();
    for (int i = 0; i < FRAME_SIZE; ++i)
        ASSERT_EQ(video.frame_buffer[i], 0xAA);
}

TEST(Antic, LoadMemoryScanAndScanAdvance)
{
    machine({0x42, SCREEN & 0xFF, SCREEN >> 8, 0x02, 0x41, DLIST & 0xFF, DLIST >> 8});
    poke(CHARS + 8 * 1, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF});  // character 1 solid
    poke(SCREEN + 40 + 3, {1});                                             // second line, column 3
    frame();
    EXPECT_EQ(pixel(0, 32 + 3 * 8), 0x94);        // first line: spaces
    EXPECT_EQ(pixel(8, 32 + 3 * 8), hires_on());  // second line from SCREEN + 40
    EXPECT_EQ(pixel(15, 32 + 3 * 8 + 7), hires_on());
}

TEST(Antic, HorizontalScrollShowsTheZeroMargin)
{
    machine({0x52, SCREEN & 0xFF, SCREEN >> 8, 0x41, DLIST & 0xFF, DLIST >> 8});
    poke(CHARS + 8 * 1, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF});
    for (int i = 0; i < 42; ++i)
        memory.mem[SCREEN + i] = 1;
    reg(0xD404, 12);
    frame();
    for (int x = 32; x < 40; ++x)
        EXPECT_EQ(pixel(0, x), 0) << x;
    EXPECT_EQ(pixel(0, 40), hires_on());
    EXPECT_EQ(pixel(0, 351), hires_on());
}

TEST(Antic, VerticalScrollSkipsTheTopRowsOfTheFirstLine)
{
    // The first scrolled line, a scrolled line, and the line that ends
    // the region.
    machine({0x62, SCREEN & 0xFF, SCREEN >> 8, 0x22, 0x02, 0x41, DLIST & 0xFF, DLIST >> 8});
    // Character 1: row r lights pixel r.
    poke(CHARS + 8, {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01});
    for (int line = 0; line < 3; ++line)
        memory.mem[SCREEN + 40 * line] = 1;
    reg(0xD405, 3);
    frame();
    // First line: glyph rows 3 to 7 on frame rows 0 to 4.
    for (int row = 0; row < 5; ++row)
        EXPECT_EQ(pixel(row, 32 + row + 3), hires_on()) << row;
    // The middle line: all 8 rows.
    for (int row = 5; row < 13; ++row)
        EXPECT_EQ(pixel(row, 32 + row - 5), hires_on()) << row;
    // The ending line lasts 8 - 7 + 3 = 4 scanlines showing rows 0 to 3.
    for (int row = 13; row < 17; ++row)
        EXPECT_EQ(pixel(row, 32 + row - 13), hires_on()) << row;
    EXPECT_EQ(pixel(17, 32), 0x02);  // the jump line
}

TEST(Antic, TimerIrqOnOddLines)
{
    machine({0x41, DLIST & 0xFF, DLIST >> 8});
    reg(0xD20E, 0x01);
    lines(0, 8);
    EXPECT_EQ(emu_state.pending_interrupts, 0);
    lines(9, 9);
    EXPECT_EQ(emu_state.pending_interrupts, PENDING_IRQ);
    EXPECT_EQ(chip_regs.IRQST & 1, 0);
}
