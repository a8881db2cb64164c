// Loading BMP files: 8-bit files of 16 and 256 colours, 24-bit files in
// 8-bit and high-colour modes, the identical-palette copy, upright rows,
// black transparency, dithering, and the files the reader refuses.
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/memory.h"
#include "core/resource.h"
#include "graphics/bmp/bmp.h"
#include "platform/common/common_state.h"
#include "platform/common/inverse_colormap.h"
#include "graphics/bmp/dither.h"
#include "graphics/video/vidsys.h"
#include "platform/common/colour_tables.h"
#include "platform/common/vidman.h"
#include "tests/graphics/video/bmp_writer.h"
#include "tests/graphics/video/video_test_support.h"
#include "tests/support/exit_trap.h"
#include "tests/support/fake_platform/fake_platform.h"

namespace {

// Index of the colour's cell in the 5-5-5 inverse map: each channel loses its low three bits, so
// (16, 239, 1) gives 2 * 1024 + 29 * 32 + 0 = 2976. White gives the highest index, 32767.
int cell(int r, int g, int b) { return (r >> 3) * 1024 + (g >> 3) * 32 + (b >> 3); }

// An inverse map that tells the cell it was read at.
void inverse_map_of_cells()
{
    // Neighbouring cells differ by 7. The term i >> 8 is needed because 256 * 7 is 0 modulo 256:
    // without it, cells 256 apart would hold the same byte and a green value wrong by eight cells
    // would pass unnoticed.
    for (int i = 0; i < INVERSE_COLORMAP_SIZE; ++i)
        platform_common.inverse_colormap[i] = uint8_t(i * 7 + (i >> 8));
}

// One row in the order of the bitmap's memory, so row 0 is the first row stored. The bytes are
// widened to int to compare with plain number lists and to print as numbers when a test fails.
std::vector<int> bitmap_row8(const bitmap* b, int row)
{
    return {b->pixels + row * b->width, b->pixels + (row + 1) * b->width};
}

std::vector<int> bitmap_row16(const bitmap* b, int row)
{
    std::vector<int> out;
    for (int x = 0; x < b->width; ++x) {
        // The pixels are held as bytes, so each 16-bit value is copied out with memcpy; a cast
        // pointer would depend on the alignment and type of the block.
        uint16_t p;
        std::memcpy(&p, b->pixels + 2 * (row * b->width + x), 2);
        out.push_back(p);
    }
    return out;
}

// The good file that the palette and refusal tests also start from: 4 x 2 pixels, 8 bits, 16 table
// entries. Entry i is (16i, 255 - 16i, i), so a mixed-up channel or index shows in the result.
test_bmp sixteen_colours()
{
    test_bmp f;
    f.width = 4;
    f.height = 2;
    f.colours_used = 16;
    for (int i = 0; i < 16; ++i)
        f.table.push_back({uint8_t(16 * i), uint8_t(255 - 16 * i), uint8_t(i)});
    // Entry 3 is made black to have a transparent colour inside the table, while pixel value 200
    // below points past its 16 entries. The two reach black by different ways.
    f.table[3] = {0, 0, 0};
    f.pixels = {1, 3, 5, 200, /* top row: */ 15, 14, 13, 12};
    return f;
}

// Each test starts in a 256-colour mode with the numbered inverse map, so the expected byte of a
// pixel can be computed from its colour alone. A test that needs real nearest colours has to fill
// the map again.
class BmpLoad : public ::testing::Test {
protected:
    void SetUp() override
    {
        set_test_mode(32, 16, COLOUR_CODE_256);
        inverse_map_of_cells();
    }
};

TEST_F(BmpLoad, SixteenColoursLookUpTheInverseMap)
{
    const test_bmp f = sixteen_colours();
    write_test_bmp("SIXTEEN", f);
    // After the name come four switches: upright rows, black as transparent, dithering, and
    // conversion for the saved game mode instead of the mode now set. With all of them 0 the rows
    // keep the order of the file.
    bitmap_ptr b(load_bitmap("SIXTEEN", 0, 0, 0, 0));
    ASSERT_EQ(b->width, 4);
    ASSERT_EQ(b->height, 2);
    // Captures by reference and reads the map at the call, so it follows later changes to the map.
    // Entry 5 is (80, 175, 5), cell 10912, which the numbered map turns into 138.
    const auto expect = [&](int index) {
        // Indices past the table read black.
        const auto c = index < 16 ? f.table[size_t(index)] : std::array<uint8_t, 3>{0, 0, 0};
        return int(platform_common.inverse_colormap[cell(c[0], c[1], c[2])]);
    };
    EXPECT_EQ(bitmap_row8(b.get(), 0), (std::vector<int>{expect(1), expect(3), expect(5), expect(200)}));
    EXPECT_EQ(bitmap_row8(b.get(), 1), (std::vector<int>{expect(15), expect(14), expect(13), expect(12)}));

    bitmap_ptr upright(load_bitmap("SIXTEEN", 1, 0, 0, 0));
    EXPECT_EQ(bitmap_row8(upright.get(), 0), bitmap_row8(b.get(), 1));
    EXPECT_EQ(bitmap_row8(upright.get(), 1), bitmap_row8(b.get(), 0));

    // Black is transparent; another colour keeps its lookup even where the
    // map gives entry 0.
    platform_common.inverse_colormap[cell(16, 239, 1)] = 0;
    bitmap_ptr keyed(load_bitmap("SIXTEEN", 0, 1, 0, 0));
    // Entry 1 has the colour whose cell now gives 0, yet its pixel stays 0, since transparency is
    // decided by the colour and not by the looked-up index. Entry 3 and index 200 are black and
    // become 255.
    EXPECT_EQ(bitmap_row8(keyed.get(), 0), (std::vector<int>{0, 255, expect(5), 255}));
}

TEST_F(BmpLoad, PaletteOfTheGameIsCopiedByteForByte)
{
    test_bmp f;
    f.width = 4;
    f.height = 1;
    for (int i = 0; i < 256; ++i) {
        // The file's table and the game palette get the same 256 colours, with a different formula
        // per channel so that a comparison with swapped channels would fail to match.
        f.table.push_back({uint8_t(i), uint8_t(i ^ 0x55), uint8_t(255 - i)});
        platform_common.game_palette[i][0] = uint8_t(i);
        platform_common.game_palette[i][1] = uint8_t(i ^ 0x55);
        platform_common.game_palette[i][2] = uint8_t(255 - i);
    }
    f.pixels = {0, 17, 128, 255};
    write_test_bmp("SAMEPAL", f);
    bitmap_ptr b(load_bitmap("SAMEPAL", 0, 0, 0, 0));
    // A lookup would show here: index 0 has the colour (0, 85, 255), cell 351, for which the
    // numbered map gives 154 and not 0.
    EXPECT_EQ(bitmap_row8(b.get(), 0), (std::vector<int>{0, 17, 128, 255}));

    // One entry off: every pixel is looked up.
    platform_common.game_palette[200][1] ^= 1;
    // No pixel of the file uses entry 200, so one differing bit anywhere in the range is enough to
    // give up the copy. Pixel 17 has the colour (17, 68, 238), cell 2333, and becomes 212.
    bitmap_ptr looked_up(load_bitmap("SAMEPAL", 0, 0, 0, 0));
    EXPECT_EQ(looked_up->pixels[1], platform_common.inverse_colormap[cell(17, 17 ^ 0x55, 238)]);
}

// The Windows game keeps palette entries 0 and 255 for the system (black
// and white) and works on the range between: a picture in the game's
// palette keeps its indices of the range, and only its pixels of the
// system's entries are looked up.
TEST_F(BmpLoad, PaletteOfTheGameInItsRangeKeepsTheIndicesOfTheRange)
{
    // The range lives in global state shared with the other tests. The member saves it on
    // construction and the destructor puts it back however the test body is left.
    struct range_in_force {
        vidman_palette_range saved = platform_common.palette.range;
        ~range_in_force() { platform_common.palette.range = saved; }
    } restore;
    platform_common.palette.range = {1, PALETTE_ENTRIES - 2};
    test_bmp f;
    f.width = 4;
    f.height = 1;
    for (int i = 0; i < 256; ++i) {
        f.table.push_back({uint8_t(i), uint8_t(i ^ 0x55), uint8_t(255 - i)});
        for (int c = 0; c < 3; ++c)
            platform_common.game_palette[i][c] = f.table.back()[size_t(c)];
    }
    // Entries 0 and 255 now differ from the file's, which are (0, 85, 255) and (255, 170, 0). The
    // comparison must leave them out, or the whole picture would be looked up.
    for (int c = 0; c < 3; ++c) {
        platform_common.game_palette[0][c] = 0;
        platform_common.game_palette[255][c] = 255;
    }
    f.pixels = {0, 17, 195, 255};
    write_test_bmp("RANGEPAL", f);
    bitmap_ptr b(load_bitmap("RANGEPAL", 0, 0, 0, 0));
    // The outer pixels go through cells 351 and 32416 and come out as 154 and 222, while 17 and
    // 195 pass unchanged. One row thus mixes copied and looked-up pixels.
    EXPECT_EQ(bitmap_row8(b.get(), 0),
              (std::vector<int>{platform_common.inverse_colormap[cell(0, 0x55, 255)], 17, 195,
                                platform_common.inverse_colormap[cell(255, 255 ^ 0x55, 0)]}));
}

TEST_F(BmpLoad, TwentyFourBitInEightAndSixteenBitModes)
{
    test_bmp f;
    f.width = 4;
    f.height = 1;
    f.bits = 24;
    // Blue, green, red per pixel.
    f.pixels = {0, 0, 255, /**/ 0, 0, 0, /**/ 255, 255, 255, /**/ 8, 100, 200};
    write_test_bmp("TRUE", f);
    bitmap_ptr b8(load_bitmap("TRUE", 0, 1, 0, 0));
    // The second pixel is black and becomes the 8-bit transparent index 255. The last is stored as
    // 8, 100, 200 and must be looked up as red 200, green 100, blue 8, which is cell 25985.
    EXPECT_EQ(bitmap_row8(b8.get(), 0),
              (std::vector<int>{platform_common.inverse_colormap[cell(255, 0, 0)], 255,
                                platform_common.inverse_colormap[cell(255, 255, 255)],
                                platform_common.inverse_colormap[cell(200, 100, 8)]}));

    set_test_mode(32, 16, COLOUR_CODE_64K);
    bitmap_ptr b16(load_bitmap("TRUE", 0, 1, 0, 0));
    // In 5-6-5 the last pixel is 200 >> 3 = 25, 100 >> 2 = 25 and 8 >> 3 = 1. Transparent black is
    // 0 here, the same value that the load without transparency gives below.
    EXPECT_EQ(bitmap_row16(b16.get(), 0), (std::vector<int>{0xF800, 0, 0xFFFF, (25 << 11) | (25 << 5) | 1}));
    bitmap_ptr opaque(load_bitmap("TRUE", 0, 0, 0, 0));
    EXPECT_EQ(bitmap_row16(opaque.get(), 0)[1], 0);

    set_test_mode(32, 16, COLOUR_CODE_32K);
    bitmap_ptr b15(load_bitmap("TRUE", 0, 0, 0, 0));
    // In 5-5-5 red sits one bit lower than in 5-6-5: 31 << 10 is 0x7C00, where the other mode has
    // 0xF800.
    EXPECT_EQ(bitmap_row16(b15.get(), 0)[0], 0x7C00);
    // Each knows the depth it was stored in.
    EXPECT_EQ((std::vector<pixel_depth>{b8->depth, b16->depth, b15->depth}),
              (std::vector<pixel_depth>{pixel_depth::bits8, pixel_depth::bits16, pixel_depth::bits15}));
}

TEST(BmpSavedTables, ConvertForTheGameModeWhileTheTitleIsUp)
{
    // The game mode is 5-6-5; the title screen's 256-colour mode is up
    // while the art is loaded for the game.
    video_stand_in_reset();
    reset_vidsys();
    // Both modes must be on offer before the screen is set up: the high-colour one for the game
    // and the 256-colour one that the title screen switches to.
    video_stand_in_state.vesa_modes = {{64, 48, COLOUR_CODE_64K}, {640, 480, COLOUR_CODE_256}};
    vidsys_init_screen(64, 48, 65536, 0);
    vidsys_set_graphics(1, 1);
    std::vector<uint8_t> title(768, 0);
    vidsys_start_title_screen(title.data());
    // With the title up the current mode has one byte per pixel. If it did not, the two loads
    // below would convert for the same depth and prove nothing.
    ASSERT_EQ(vidman_bytes_per_pixel(), 1);

    test_bmp f;
    f.width = 4;
    f.height = 1;
    f.bits = 24;
    f.pixels = {0, 0, 255, /**/ 0, 0, 0, /**/ 255, 255, 255, /**/ 8, 100, 200};
    write_test_bmp("SAVED", f);
    // The last switch is the difference between the two loads: 1 converts for the game's 5-6-5
    // mode, 0 for the 8-bit mode now on screen. The file and the other switches are the same.
    bitmap_ptr game(load_bitmap("SAVED", 0, 1, 0, 1));
    EXPECT_EQ(bitmap_row16(game.get(), 0), (std::vector<int>{0xF800, 0, 0xFFFF, (25 << 11) | (25 << 5) | 1}));
    bitmap_ptr now(load_bitmap("SAVED", 0, 1, 0, 0));
    EXPECT_EQ(game->depth, pixel_depth::bits16);
    EXPECT_EQ(now->depth, pixel_depth::bits8);
    EXPECT_EQ(bitmap_row8(now.get(), 0)[1], 255);
    EXPECT_EQ(bitmap_row8(now.get(), 0)[0], platform_common.inverse_colormap[cell(255, 0, 0)]);
}

TEST(BmpSavedTables, UseTheSavedInverseMapInEightBitModes)
{
    video_stand_in_reset();
    reset_vidsys();
    std::vector<uint8_t> bgr(768);
    for (int i = 0; i < 256; ++i) {
        bgr[size_t(3 * i)] = uint8_t(i);
        bgr[size_t(3 * i + 1)] = uint8_t(255 - i);
        bgr[size_t(3 * i + 2)] = uint8_t(i * 3);
    }
    // The palette goes in before the mode, so the saved inverse map is built from it. The live map
    // is overwritten with the numbered one further down, which makes the two maps disagree.
    vidsys_set_palette(bgr.data(), 1);  // no mode yet: only the saved tables
    vidsys_init_screen(320, 200, 256, 0);
    vidsys_set_graphics(0, 0);
    inverse_map_of_cells();
    test_bmp f;
    f.width = 4;
    f.height = 1;
    f.bits = 24;
    f.pixels = {10, 20, 30, /**/ 200, 100, 50, /**/ 0, 0, 0, /**/ 255, 255, 255};
    write_test_bmp("SAVED8", f);
    bitmap_ptr b(load_bitmap("SAVED8", 0, 0, 0, 1));
    const uint8_t* saved = vidsys_saved_inverse_colormap();
    EXPECT_EQ(bitmap_row8(b.get(), 0), (std::vector<int>{saved[cell(30, 20, 10)], saved[cell(50, 100, 200)],
                                                         saved[0], saved[cell(255, 255, 255)]}));
    // Guards the check above: if both maps gave the same byte for this pixel, the test could not
    // tell which one was read. The live map holds 211 at this cell, 3137.
    EXPECT_NE(bitmap_row8(b.get(), 0)[0], platform_common.inverse_colormap[cell(30, 20, 10)]);
}

TEST_F(BmpLoad, DitheringRunsSerpentine)
{
    // Two colours, black and white: a flat grey of 100 spreads its error
    // forward along the first row and backward along the second.
    std::memset(platform_common.game_palette, 0, sizeof platform_common.game_palette);
    // Entry 1 is white and the others stay black. The inverse map is then built from the same two
    // colours, because the index it picks and the colour that index shows must agree for the error
    // to be right.
    std::memset(platform_common.game_palette[1], 255, 3);
    const uint8_t red[2] = {0, 255}, green[2] = {0, 255}, blue[2] = {0, 255};
    const uint8_t* const channels[3] = {red, green, blue};
    fill_inverse_colormap(2, channels, platform_common.inverse_colormap);
    test_bmp f;
    f.width = 4;
    f.height = 3;
    f.bits = 24;
    f.pixels.assign(36, 100);
    write_test_bmp("GREY", f);
    bitmap_ptr b(load_bitmap("GREY", 0, 0, 1, 0));
    // Grey 100 alone is nearer to black than to white (100 away against 155), so without dithering
    // each pixel would be 0. Every 1 in these rows comes from error carried over from earlier
    // pixels.
    EXPECT_EQ(bitmap_row8(b.get(), 0), (std::vector<int>{0, 1, 0, 0}));
    EXPECT_EQ(bitmap_row8(b.get(), 1), (std::vector<int>{0, 0, 1, 0}));
    EXPECT_EQ(bitmap_row8(b.get(), 2), (std::vector<int>{1, 0, 0, 1}));

    // A pure black pixel at the end of the first row is transparent and
    // passes no error on.
    f.height = 2;
    f.pixels.assign(24, 100);
    // Bytes 9 to 11 are the fourth pixel of the first stored row, the last one before the
    // direction turns. The second row still comes out as it did in the unkeyed picture.
    f.pixels[9] = f.pixels[10] = f.pixels[11] = 0;
    write_test_bmp("GREYKEY", f);
    bitmap_ptr keyed(load_bitmap("GREYKEY", 0, 1, 1, 0));
    EXPECT_EQ(bitmap_row8(keyed.get(), 0), (std::vector<int>{0, 1, 0, 255}));
    EXPECT_EQ(bitmap_row8(keyed.get(), 1), (std::vector<int>{0, 0, 1, 0}));
}

TEST(Dither, DampingTableKeepsItsFixedPoints)
{
    // Pairs of error and damped error. Small errors pass whole, larger ones are cut ever harder: 4
    // stays 4, 45 becomes 32 and 255 becomes 155. The negative of an error must give the negative
    // of its result.
    const int fixed[][2] = {{0, 0},   {1, 1},    {4, 4},    {5, 4},     {10, 8},    {20, 15},  {45, 32},
                            {64, 44}, {100, 66}, {128, 83}, {160, 101}, {200, 124}, {255, 155}};
    for (const auto& p : fixed) {
        EXPECT_EQ(dither_damping(p[0]), p[1]) << p[0];
        EXPECT_EQ(dither_damping(-p[0]), -p[1]) << -p[0];
    }
    // Starts at -254 so that d - 1 stays within -255 to 255. A larger error must never be damped
    // to a smaller one, between the fixed points as well.
    for (int d = -254; d <= 255; ++d)
        EXPECT_LE(dither_damping(d - 1), dither_damping(d)) << d;
}

TEST(BmpPalette, SixteenColoursAndTwentyFourBit)
{
    write_test_bmp("PAL16", sixteen_colours());
    // The palette comes back as three bytes per entry in the order blue, green, red. Entry 0 has 0
    // for both blue and red, so entry 2, which is (32, 223, 2), is needed to tell those two apart.
    uint8_t* p = load_palette("PAL16");
    EXPECT_EQ(p[0], 0);    // blue of entry 0
    EXPECT_EQ(p[1], 255);  // green
    EXPECT_EQ(p[3 * 2], 2);
    EXPECT_EQ(p[3 * 2 + 2], 32);  // red of entry 2
    for (int i = 3 * 16; i < BMP_PALETTE_BYTES; ++i)
        ASSERT_EQ(p[i], 0) << i;
    // The caller owns the block and has to free it before p is used for the second palette.
    mem_free(p);

    test_bmp t;
    t.width = 4;
    t.height = 1;
    t.bits = 24;
    t.pixels.assign(12, 77);
    write_test_bmp("PAL24", t);
    p = load_palette("PAL24");
    // A 24-bit file has no colour table, and the result is a full block of 768 zero bytes instead
    // of a null pointer or an error.
    EXPECT_EQ(std::vector<uint8_t>(p, p + BMP_PALETTE_BYTES), std::vector<uint8_t>(768, 0));
    mem_free(p);
}

// The message is kept without the leading "Fatal error: " and the closing newline, which the loop
// adds.
struct refused_file {
    const char* name;
    test_bmp file;
    std::string message;
};

// Applies a change to a fresh copy of the good file, so a refusal can be traced to that change.
// The parameter is a plain function pointer, so the lambdas passed in cannot capture anything.
test_bmp changed(void (*change)(test_bmp&))
{
    test_bmp f = sixteen_colours();
    change(f);
    return f;
}

TEST_F(BmpLoad, RefusesWhatItCannotRead)
{
    const refused_file cases[] = {
        {"BADCOMP", changed([](test_bmp& f) { f.compression = 1; }),
         "load_bitmap: 'BADCOMP.BMP' is compressed (method 1); only uncompressed rows are read"},
        {"BADPAD", changed([](test_bmp& f) {
             // Three pixels need one filler byte to reach a multiple of 4. The rows are stored
             // correctly padded, so the file is a valid BMP that is refused for its padding.
             f.width = 3;
             f.pixels = {1, 2, 3, 0, 4, 5, 6, 0};
         }),
         "load_bitmap: 'BADPAD.BMP' has padded rows (3 bytes of pixels per row); rows must be a "
         "multiple of 4 bytes"},
        {"BADGAP", changed([](test_bmp& f) { f.pixel_offset = 14 + 40 + 64 + 4; }),
         "load_bitmap: 'BADGAP.BMP' has its pixels at offset 122; they must follow the colour "
         "table at offset 118"},
        {"BADTOP", changed([](test_bmp& f) { f.height_field = -2; }),
         "load_bitmap: 'BADTOP.BMP' stores its rows top-down; only bottom-up rows are read"},
        {"BADBITS", changed([](test_bmp& f) { f.bits = 4; }),
         "load_bitmap: 'BADBITS.BMP' has 4 bits per pixel; only 8 and 24 are read"},
        {"BAD16", changed([](test_bmp& f) { f.bits = 16; }),
         "load_bitmap: 'BAD16.BMP' has 16 bits per pixel; only 8 and 24 are read"},
        {"BADCOLS", changed([](test_bmp& f) { f.colours_used = 300; }),
         "load_bitmap: 'BADCOLS.BMP' has 300 colours; at most 256 are read"},
        {"BADINFO", changed([](test_bmp& f) { f.info_size = 108; }),
         "load_bitmap: 'BADINFO.BMP' has a 108-byte information header; only the 40-byte one "
         "is read"},
        {"BADWIDE", changed([](test_bmp& f) {
             // 1368 * 3 is 4104, the smallest row length above 4096 that is still a multiple of 4.
             // A width of 1366 would be padded and could be refused for that instead. The table
             // goes because 24-bit pixels need none.
             f.bits = 24;
             f.table.clear();
             f.colours_used = 0;
             f.width = 1368;
             f.height = 1;
             f.pixels.assign(1368 * 3, 0);
         }),
         "load_bitmap: 'BADWIDE.BMP' has rows of 4104 bytes; at most 4096 are read"},
        {"BADNONE", changed([](test_bmp& f) {
             f.width = 0;
             f.pixels.clear();
         }),
         "load_bitmap: 'BADNONE.BMP' has no pixels (0x2)"},
    };
    for (const refused_file& c : cases) {
        write_test_bmp(c.name, c.file);
        EXPECT_FATAL(load_bitmap(c.name, 0, 0, 0, 0), "Fatal error: " + c.message + "\n");
    }
}

TEST_F(BmpLoad, ShortAndMissingFiles)
{
    test_bmp short_rows = sixteen_colours();
    // The picture needs 8 pixel bytes; with 6 the second row ends two bytes early.
    short_rows.pixels.resize(6);
    write_test_bmp("SHORTROW", short_rows);
    EXPECT_FATAL(load_bitmap("SHORTROW", 0, 0, 0, 0), "error reading SHORTROW.BMP");

    // Twenty bytes cannot hold the 14-byte file header and the 40-byte information header, so both
    // loaders have to stop while reading the headers.
    write_test_file("SHORTHDR", std::vector<uint8_t>(20, 0));
    EXPECT_FATAL(load_bitmap("SHORTHDR", 0, 0, 0, 0), "error reading SHORTHDR.BMP");
    EXPECT_FATAL(load_palette("SHORTHDR"), "error reading SHORTHDR.BMP");

    // A plain file read as it is: its length bounds the rows too, before
    // the pixel block (here 8 GiB) is made.
    test_bmp tall;
    tall.width = 4;
    tall.bits = 24;
    tall.height_field = 0x7fffffff;
    write_test_bmp("TALLPLN", tall);
    // This switch is global, so it is set back to 0 after the check; the missing-file checks that
    // follow are meant to run with the usual way of opening files.
    resource_state.loose_file_mode = 1;
    EXPECT_FATAL(load_bitmap("TALLPLN", 0, 0, 0, 0), "error reading TALLPLN.BMP");
    resource_state.loose_file_mode = 0;

    EXPECT_FATAL(load_bitmap("NOSUCH", 0, 0, 0, 0),
                 "Fatal error: load_bitmap: Could not open file 'NOSUCH.BMP'!\n");
    EXPECT_FATAL(load_palette("NOSUCH"), "Fatal error: load_palette: Could not open file 'NOSUCH.BMP'!\n");
}

}  // namespace
