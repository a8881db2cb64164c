// Players and missiles: columns, sizes, priorities and collisions.
#include <gtest/gtest.h>

#include "emulator/video/gtia.h"
#include "tests/emulator/display_fixture.h"

using namespace emu;
using namespace display_test;

namespace {

// Eight mode-14 map lines of one colour value (0-3) across the window.
void map_machine(int value)
{
    machine({0x4E, SCREEN & 0xFF, SCREEN >> 8, 0x0E, 0x0E, 0x0E, 0x0E, 0x0E, 0x0E, 0x0E, 0x41, DLIST & 0xFF,
             DLIST >> 8});
    for (int i = 0; i < 8 * 40; ++i)
        memory.mem[SCREEN + i] = uint8_t(value * 0x55);
    reg(0xD01D, 3);
    reg(0xD012, 0x1A);
    reg(0xD013, 0x1A);
    reg(0xD014, 0x5A);
    reg(0xD015, 0x7A);
}

}  // namespace

TEST(Gtia, ColumnsAndTheExcludedWindowStart)
{
    map_machine(0);
    reg(0xD00D, 0x80);  // one bit: 2 pixels
    reg(0xD000, 32);    // column 0: never drawn
    lines(0, 8);
    EXPECT_EQ(pixel(0, 0), 0x00);
    EXPECT_EQ(pixel(0, 1), 0x00);
    reg(0xD000, 48);  // column 32: the window start is excluded
    lines(9, 9);
    EXPECT_EQ(pixel(1, 32), 0x02);
    EXPECT_EQ(pixel(1, 33), 0x1A);
}

TEST(Gtia, SizesWidenEveryBit)
{
    struct size_case {
        int size;
        int width;
    };
    for (size_case c : {size_case{0, 2}, size_case{1, 4}, size_case{2, 2}, size_case{3, 8}}) {
        map_machine(0);
        reg(0xD00D, 0x80);
        reg(0xD008, c.size);
        reg(0xD000, 100);
        lines(0, 8);
        EXPECT_EQ(pixel(0, 136 + c.width - 1), 0x1A) << c.size;
        EXPECT_EQ(pixel(0, 136 + c.width), 0x02) << c.size;
    }
}

TEST(Gtia, PlayerContactsAndPlayfieldCollisions)
{
    map_machine(0);
    reg(0xD016, 0x02);  // COLPF0 equal to the background colour
    reg(0xD00D, 0xFF);
    reg(0xD00E, 0xFF);
    reg(0xD000, 100);
    reg(0xD001, 104);
    lines(0, 9);
    // Both see the contact: P0PL bit 1, P1PL bit 0 (found with the columns
    // of the previous line, so from the second line on).
    EXPECT_EQ(memory.mem[0xD00C] & 0x02, 0x02);
    EXPECT_EQ(memory.mem[0xD00D] & 0x01, 0x01);
    // A background pixel equal to COLPF0 counts as playfield 0.
    EXPECT_EQ(memory.mem[0xD004] & 0x01, 0x01);
}

TEST(Gtia, PlayerPlayfieldCollisionsLagOnePlayerLine)
{
    map_machine(1);
    reg(0xD00D, 0x80);
    reg(0xD000, 100);
    lines(0, 8);
    EXPECT_EQ(memory.mem[0xD004], 0x00);  // this line's contact is not in the image yet
    EXPECT_EQ(chip_regs.P0PF, 0x01);
    lines(9, 9);
    EXPECT_EQ(memory.mem[0xD004], 0x01);
}

TEST(Gtia, CharacterModesHidePlayersBehindStrokes)
{
    machine({0x42, SCREEN & 0xFF, SCREEN >> 8, 0x41, DLIST & 0xFF, DLIST >> 8});
    poke(CHARS + 8, {0xF0, 0xF0, 0xF0, 0xF0, 0xF0, 0xF0, 0xF0, 0xF0});
    for (int i = 0; i < 40; ++i)
        memory.mem[SCREEN + i] = 1;
    reg(0xD017, 0x9E);  // COLPF1 so that the stroke colour equals a COLPFk
    reg(0xD01D, 2);
    reg(0xD00D, 0xFF);
    reg(0xD012, 0x38);
    reg(0xD000, 100);  // column 136: a stroke (136-139), then background (140-143)
    lines(0, 9);
    EXPECT_EQ(pixel(1, 136), 0x9E);
    EXPECT_EQ(pixel(1, 140), 0x38);
    EXPECT_EQ(memory.mem[0xD004], 0x02);
}

TEST(Gtia, Priorities)
{
    struct priority_case {
        int prior;
        uint8_t p0_over_pf, p3_over_pf, top_of_p0_p3;
    };
    // Player 0 and player 3 overlap over playfield colour 1 (COLPF0 $46).
    const priority_case cases[] = {
        {0x01, 0x1A, 0x7A, 0x1A},  // all players over the playfield, P0 on top
        {0x02, 0x1A, 0x46, 0x1A},  // P0, P1 over; P2, P3 under
        {0x04, 0x46, 0x46, 0x46},  // all under the playfield
        {0x08, 0x1A, 0x7A, 0x1A}, {0x00, 0x1A, 0x7A, 0x1A},
    };
    for (const auto& c : cases) {
        map_machine(1);
        reg(0xD01B, c.prior);
        reg(0xD00D, 0xFF);
        reg(0xD010, 0xFF);
        reg(0xD000, 100);  // P0: columns 136-151
        reg(0xD003, 104);  // P3: columns 144-159
        lines(0, 9);
        EXPECT_EQ(pixel(1, 136), c.p0_over_pf) << c.prior;
        EXPECT_EQ(pixel(1, 156), c.p3_over_pf) << c.prior;
        EXPECT_EQ(pixel(1, 146), c.top_of_p0_p3) << c.prior;
    }
}

TEST(Gtia, MissilesOnlyWhereTheirBitsAreSet)
{
    map_machine(0);
    reg(0xD011, 0xC0);  // missile 3 only
    for (int m = 0; m < 4; ++m)
        reg(0xD004 + m, 100);
    reg(0xD00D, 0x3F);  // player 0 covers columns 140-151 of its 136-151
    reg(0xD000, 100);
    lines(0, 9);
    EXPECT_EQ(pixel(1, 136), 0x7A);              // missile 3 in COLPM3
    EXPECT_EQ(memory.mem[0xD00B] & 0x01, 0x01);  // M3PL: player 0
    EXPECT_EQ(memory.mem[0xD008], 0x00);
    // The fifth player: missiles take COLPF3.
    reg(0xD01B, 0x10);
    reg(0xD00D, 0x00);
    lines(10, 10);
    EXPECT_EQ(pixel(2, 136), 0xC8);
}

TEST(Gtia, OverlapTests)
{
    const uint8_t a[16] = {1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1};
    const uint8_t b[16] = {0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_FALSE(player_overlap(100, 100, 16, 16, a, b));  // same columns, no common pixel
    EXPECT_TRUE(player_overlap(100, 98, 16, 16, a, b));    // a's 0-1 over b's 2-3
    EXPECT_TRUE(player_overlap(100, 114, 16, 16, a, b) == false);
    EXPECT_FALSE(player_overlap(100, 116, 16, 16, a, a));  // touching only
    EXPECT_TRUE(player_overlap(100, 114, 16, 16, a, a));   // a's 14-15 over a's 0-1

    EXPECT_TRUE(extent_overlap(100, 100, 16, 2));
    EXPECT_TRUE(extent_overlap(100, 115, 16, 2));
    EXPECT_FALSE(extent_overlap(100, 116, 16, 2));
    EXPECT_TRUE(extent_overlap(100, 99, 16, 2));
    EXPECT_FALSE(extent_overlap(100, 98, 16, 2));
}
