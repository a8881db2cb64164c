// Playfield set-up and the mode renderers.
#include <gtest/gtest.h>

#include <vector>

#include "tests/emulator/display_fixture.h"

using namespace emu;
using namespace display_test;

TEST(Playfield, NarrowLinesPaintTheirBorders)
{
    // The list is one mode 2 line with its screen address, low byte first, then 0x41, which jumps
    // back to the list's start and waits for vertical blank.
    machine({0x42, SCREEN & 0xFF, SCREEN >> 8, 0x41, DLIST & 0xFF, DLIST >> 8});
    reg(0xD400, 0x21);
    frame();
    // The narrow playfield is 256 pixels, columns 64 to 319, so the samples are both ends of each
    // 32-pixel border strip, then the first and last columns inside.
    for (int x : {32, 63, 320, 351})
        EXPECT_EQ(pixel(0, x), 0x02) << x;
    for (int x : {64, 319})
        EXPECT_EQ(pixel(0, x), 0x94) << x;
    // Under a GTIA mode the border takes colour 0.
    reg(0xD01B, 0x40);
    frame();
    EXPECT_EQ(pixel(0, 32), 0x00);
}

TEST(Playfield, InverseCharactersWhateverChactlHolds)
{
    machine({0x42, SCREEN & 0xFF, SCREEN >> 8, 0x41, DLIST & 0xFF, DLIST >> 8});
    // A glyph is 8 bytes, so CHARS + 8 is the shape of code 1. Its 0xF0 bytes light the left four
    // pixels; code 0x81 is the same glyph with bit 7 set, which swaps lit and unlit.
    poke(CHARS + 8, {0xF0, 0xF0, 0xF0, 0xF0, 0xF0, 0xF0, 0xF0, 0xF0});
    poke(SCREEN, {1, 0x81});
    reg(0xD401, 0x00);  // CHACTL is ignored
    frame();
    EXPECT_EQ(pixel(0, 32), hires_on());
    EXPECT_EQ(pixel(0, 36), 0x94);
    EXPECT_EQ(pixel(0, 40), 0x94);  // inverted
    EXPECT_EQ(pixel(0, 44), hires_on());
}

TEST(Playfield, ColourChangesReachTheTablesAtTheNextLineThatUsesThem)
{
    machine({0x42, SCREEN & 0xFF, SCREEN >> 8, 0x02, 0x44, SCREEN & 0xFF, SCREEN >> 8, 0x41, DLIST & 0xFF,
             DLIST >> 8});
    poke(CHARS + 8, {0x0F, 0x0F, 0x0F, 0x0F, 0x0F, 0x0F, 0x0F, 0x0F});
    for (int i = 0; i < 80; ++i)
        memory.mem[SCREEN + i] = 1;
    // Scanline 8 is row 0 of the frame, so this stops after row 7, the end of the first mode line,
    // and the colour write falls between two mode lines.
    lines(0, 15);
    EXPECT_EQ(pixel(0, 32), 0x94);
    reg(0xD018, 0x36);  // COLPF2 between the lines
    // A lit mode 2 pixel takes COLPF2's hue and COLPF1's luminance: 0x36 and 0x0E give 0x3E, so
    // the one write must change both pixels.
    lines(16, 16);
    EXPECT_EQ(pixel(8, 32), 0x36);
    EXPECT_EQ(pixel(8, 36), 0x3E);
    lines(17, 24);
    // Mode 4: glyph fields 00 00 11 11: COLBK twice, then COLPF2 twice.
    EXPECT_EQ(pixel(16, 32), 0x02);
    EXPECT_EQ(pixel(16, 36), 0x36);
}

TEST(Playfield, ColourWritesMarkTheTablesOnlyOnChange)
{
    emu_test::machine_fresh();
    video.colour_dirty = 0;
    reg(0xD017, 0x00);  // the value it already has
    EXPECT_EQ(video.colour_dirty, 0);
    // COLPF1 is a colour of its own and also the luminance of hi-res pixels, so one change marks
    // two tables.
    reg(0xD017, 0x0E);
    EXPECT_EQ(video.colour_dirty, DIRTY_COLPF1 | DIRTY_HIRES);
    video.colour_dirty = 0;
    reg(0xD017, 0x0E);
    EXPECT_EQ(video.colour_dirty, 0);
    reg(0xD01A, 0x10);
    reg(0xD019, 0x20);
    EXPECT_EQ(video.colour_dirty, DIRTY_COLBK | DIRTY_COLPF3);
}

TEST(Playfield, DoubleHeightModesRenderEvenLinesAndCopyOdd)
{
    for (int mode : {5, 7}) {
        machine({0x40 | mode, SCREEN & 0xFF, SCREEN >> 8, 0x41, DLIST & 0xFF, DLIST >> 8});
        poke(CHARS + 8, {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80});
        memory.mem[SCREEN] = 1;
        lines(0, 8);
        const std::vector<uint8_t> first(frame_row(0), frame_row(0) + FRAME_WIDTH);
        lines(9, 9);
        EXPECT_TRUE(std::equal(first.begin(), first.end(), frame_row(1))) << mode;
        lines(10, 10);
        EXPECT_FALSE(std::equal(first.begin(), first.end(), frame_row(2))) << mode;
    }
}

TEST(Playfield, TallBitmapModesDrawTheirFirstLineAndCopyTheRest)
{
    struct tall {
        int mode, height;
    };
    for (tall t : {tall{8, 8}, tall{9, 4}, tall{10, 4}, tall{11, 2}, tall{13, 2}}) {
        machine({0x40 | t.mode, SCREEN & 0xFF, SCREEN >> 8, 0x41, DLIST & 0xFF, DLIST >> 8});
        // 0x5A and the later 0xA5 are complements, so each dot of the byte would change if a
        // following row were drawn from memory instead of copied.
        memory.mem[SCREEN] = 0x5A;
        lines(0, 8);
        memory.mem[SCREEN] = 0xA5;  // a later change is not drawn inside the mode line
        lines(9, 8 + t.height - 1);
        for (int row = 1; row < t.height; ++row)
            EXPECT_EQ(0, std::memcmp(frame_row(0), frame_row(row), FRAME_WIDTH)) << t.mode;
        // The address moves once per mode line, not per scanline: mode 10 ends its four lines at
        // SCREEN + 20.
        EXPECT_EQ(dlist_state.scan_address, SCREEN + (t.mode <= 9 ? 10 : t.mode <= 12 ? 20 : 40));
    }
}

TEST(Playfield, BitmapDotColours)
{
    // The width is one dot's size in frame pixels, and the colours run from the byte's high bits
    // down: 0x1B in mode 8 is 00 01 10 11, giving COLBK, COLPF0, COLPF1, COLPF2.
    struct dots {
        int mode;
        uint8_t byte;
        int width;
        std::vector<uint8_t> colours;
    };
    const dots cases[] = {
        {8, 0x1B, 8, {0x02, 0x46, 0x0E, 0x94}},
        {9, 0xA0, 4, {0x46, 0x02, 0x46, 0x02}},
        {10, 0xE4, 4, {0x94, 0x0E, 0x46, 0x02}},
        {11, 0x80, 2, {0x46, 0x02}},
        {12, 0x40, 2, {0x02, 0x46}},
        {14, 0x6C, 2, {0x46, 0x0E, 0x94, 0x02}},
        {15, 0x80, 1, {0x9E, 0x94}},
    };
    for (const auto& c : cases) {
        machine({0x40 | c.mode, SCREEN & 0xFF, SCREEN >> 8, 0x41, DLIST & 0xFF, DLIST >> 8});
        memory.mem[SCREEN] = c.byte;
        lines(0, 8);
        for (size_t d = 0; d < c.colours.size(); ++d)
            EXPECT_EQ(pixel(0, 32 + int(d) * c.width), c.colours[d]) << "mode " << c.mode << " dot " << d;
    }
}

TEST(Playfield, LargeCharactersTakeTheirColourFromTheCode)
{
    for (int mode : {6, 7}) {
        machine({0x40 | mode, SCREEN & 0xFF, SCREEN >> 8, 0x41, DLIST & 0xFF, DLIST >> 8});
        // The top two bits of a code choose COLPF0 to COLPF3 and the low six the glyph, so all
        // four codes draw glyph 1. 0xC0 lights two dots of two pixels each: pixel 3 is coloured,
        // pixel 4 is background.
        poke(CHARS + 8, {0xC0, 0xC0, 0xC0, 0xC0, 0xC0, 0xC0, 0xC0, 0xC0});
        poke(SCREEN, {0x01, 0x41, 0x81, 0xC1});
        lines(0, 8);
        const uint8_t expected[4] = {0x46, 0x0E, 0x94, 0xC8};
        for (int k = 0; k < 4; ++k) {
            EXPECT_EQ(pixel(0, 32 + 16 * k), expected[k]) << mode;
            EXPECT_EQ(pixel(0, 32 + 16 * k + 3), expected[k]) << mode;
            EXPECT_EQ(pixel(0, 32 + 16 * k + 4), 0x02) << mode;
        }
    }
}

TEST(Playfield, GtiaModes)
{
    struct gtia_case {
        int prior;
        uint8_t byte;
        uint8_t left, right;
    };
    const gtia_case cases[] = {
        {0x40, 0x3C, 0x03, 0x0C},  // 16 luminances of COLBK's hue
        {0x80, 0x48, 0x46, 0x02},  // nine colours: 4 COLPF0, 8 COLBK
        {0xC0, 0x5A, 0x52, 0xA2},  // 16 hues at COLBK's luminance
    };
    // Each nibble paints four pixels, high nibble first. With COLBK at 0x02, byte 0x5A under 0xC0
    // gives hues 5 and 10: 0x52 and 0xA2.
    for (const auto& c : cases) {
        machine({0x4F, SCREEN & 0xFF, SCREEN >> 8, 0x41, DLIST & 0xFF, DLIST >> 8});
        reg(0xD01B, c.prior);
        memory.mem[SCREEN] = c.byte;
        lines(0, 8);
        EXPECT_EQ(pixel(0, 32), c.left) << std::hex << c.prior;
        EXPECT_EQ(pixel(0, 35), c.left) << std::hex << c.prior;
        EXPECT_EQ(pixel(0, 36), c.right) << std::hex << c.prior;
    }
}

TEST(Playfield, MapRowsFollowTheirBytesColoursAndWindowFromFrameToFrame)
{
    machine({0x4E, SCREEN & 0xFF, SCREEN >> 8, 0x41, DLIST & 0xFF, DLIST >> 8});
    // Mode 14 dots are two pixels wide, so steps of 2 read the four dots of one byte.
    auto dots = [](int column) {
        return std::vector<uint8_t>{pixel(0, column), pixel(0, column + 2), pixel(0, column + 4),
                                    pixel(0, column + 6)};
    };
    memory.mem[SCREEN] = 0x1B;  // dot values 0 1 2 3
    frame();
    EXPECT_EQ(dots(32), (std::vector<uint8_t>{0x02, 0x46, 0x0E, 0x94}));
    // Wiping the row removes the last picture, so the next check passes only if an unchanged line
    // is put back.
    std::memset(frame_row(0), 0, FRAME_WIDTH);
    frame();  // nothing changed: the same picture
    EXPECT_EQ(dots(32), (std::vector<uint8_t>{0x02, 0x46, 0x0E, 0x94}));
    memory.mem[SCREEN] = 0xE4;  // 3 2 1 0
    frame();
    EXPECT_EQ(dots(32), (std::vector<uint8_t>{0x94, 0x0E, 0x46, 0x02}));
    reg(0xD017, 0x3E);  // COLPF1
    frame();
    EXPECT_EQ(dots(32), (std::vector<uint8_t>{0x94, 0x3E, 0x46, 0x02}));
    reg(0xD400, 0x21);  // narrow: the same byte opens the line at column 64
    frame();
    EXPECT_EQ(dots(64), (std::vector<uint8_t>{0x94, 0x3E, 0x46, 0x02}));
    EXPECT_EQ(pixel(0, 32), 0x02);
}
