// The scaled blitter: step tables (shrink, stretch), mirroring, clipping,
// the colour key and shading in 8-bit and 16-bit pages, and the refusal of
// a bitmap stored in another depth than the mode's.
#include <cstring>
#include <numeric>
#include <type_traits>
#include <vector>

#include <gtest/gtest.h>

#include "graphics/bitmap/bitmap.h"
#include "graphics/bmp/bmp.h"
#include "platform/common/colour_tables.h"
#include "platform/common/common_state.h"
#include "platform/common/vidman.h"
#include "tests/graphics/video/bmp_writer.h"
#include "tests/graphics/video/video_test_support.h"
#include "tests/support/exit_trap.h"
#include "tests/support/fake_platform/fake_platform.h"

namespace {

// Counts up from first in bytes, wrapping after 255, so a pixel's value tells where it came from.
std::vector<uint8_t> iota8(int n, int first = 0)
{
    std::vector<uint8_t> v(static_cast<size_t>(n));
    std::iota(v.begin(), v.end(), uint8_t(first));
    return v;
}

struct column_case {
    int source_width;
    float scale;
    int mirror;
    std::vector<int> columns;  // source column of each drawn column
};

class ScaledBlit : public ::testing::Test {
protected:
    void SetUp() override { set_test_mode(64, 48, COLOUR_CODE_256); }
};

// Checks which source column lands in each drawn column. A negative scale counts by its size, so
// -0.5 draws the same columns as 0.5. Mirroring counts the chosen columns from the other edge: {0,
// 2} of four columns becomes {3, 1}, and not the reversed {2, 0}.
TEST_F(ScaledBlit, ColumnStepsShrinkStretchAndMirror)
{
    const column_case cases[] = {
        {4, 0.5f, 0, {0, 2}},          {5, 0.6f, 0, {0, 2, 4}},       {6, 4.0f / 6.0f, 0, {0, 2, 3, 5}},
        {1, 5.0f, 0, {0, 0, 0, 0, 0}}, {2, 2.5f, 0, {0, 0, 1, 1, 1}}, {3, 2.0f, 0, {0, 0, 1, 1, 2, 2}},
        {4, 1.0f, 0, {0, 1, 2, 3}},    {4, -0.5f, 0, {0, 2}},         {4, 0.5f, 1, {3, 1}},
        {2, 2.5f, 1, {1, 1, 0, 0, 0}},
    };
    for (const column_case& c : cases) {
        // The source values here are at most 5, so 200 marks a pixel that was not drawn. The
        // checks beside the row use it to catch a picture that is one column too wide or starts
        // too early.
        fill_target(200);
        // One row whose pixels are their own column numbers.
        bitmap_ptr b = make_bitmap8(c.source_width, 1, iota8(c.source_width));
        // After the position come the scale, the switch for scaling with the screen, the
        // intensity, the two mirror switches for columns and rows, and the colour key. The result
        // 1 means that the bitmap was accepted.
        EXPECT_EQ(draw_scaled_bitmap(b.get(), nullptr, 3, 2, c.scale, 0, 1.0f, c.mirror, 0, 0), 1);
        const int n = int(c.columns.size());
        EXPECT_EQ(target_row(2, 3, 3 + n - 1), c.columns)
            << c.source_width << " columns at scale " << c.scale << " mirror " << c.mirror;
        EXPECT_EQ(pixel8(3 + n, 2), 200) << "drawn wider than " << n;
        EXPECT_EQ(pixel8(2, 2), 200);
    }
}

TEST_F(ScaledBlit, RowsAreStoredBottomFirstAndMirrorFlipsThem)
{
    // Stored rows 0..3 (row 0 is the picture's bottom).
    bitmap_ptr b = make_bitmap8(1, 4, iota8(4));
    // The top line of the screen shows stored row 3. Each draw in this test uses a screen column
    // of its own, so the results do not cover one another.
    draw_scaled_bitmap(b.get(), nullptr, 0, 0, 1.0f, 0, 1.0f, 0, 0, 0);
    EXPECT_EQ((std::vector<int>{pixel8(0, 0), pixel8(0, 1), pixel8(0, 2), pixel8(0, 3)}),
              (std::vector<int>{3, 2, 1, 0}));
    draw_scaled_bitmap(b.get(), nullptr, 1, 0, 1.0f, 0, 1.0f, 0, 1, 0);
    EXPECT_EQ((std::vector<int>{pixel8(1, 0), pixel8(1, 1), pixel8(1, 2), pixel8(1, 3)}),
              (std::vector<int>{0, 1, 2, 3}));
    // Shrinking 4 rows to 2 takes drawn rows from table entries 0 and 2,
    // counted from the top.
    draw_scaled_bitmap(b.get(), nullptr, 2, 0, 0.5f, 0, 1.0f, 0, 0, 0);
    EXPECT_EQ(pixel8(2, 0), 3);
    EXPECT_EQ(pixel8(2, 1), 1);
}

TEST(ScaledBlitSize, RelativeScaleFollowsTheScreen)
{
    set_test_mode(640, 480, COLOUR_CODE_256);
    int w = 0, h = 0;
    // Relative scale multiplies by 2 across and 2.4 down, the factors that make 320 x 200 fill
    // this 640 x 480 screen: 10 x 10 becomes 20 x 24.
    EXPECT_EQ(bitmap_scaled_size(10, 10, &w, &h, 1.0f, 1), 1);
    EXPECT_EQ(w, 20);
    EXPECT_EQ(h, 24);
    float fw = 0, fh = 0;
    bitmap_scaled_size_f(10, 10, &fw, &fh, 1.0f, 1);
    // The float form returns half a pixel more, 20.5 and 24.5; the whole-number form gives the
    // same sizes with the fraction dropped.
    EXPECT_FLOAT_EQ(fw, 20.5f);
    EXPECT_FLOAT_EQ(fh, 24.5f);
    // The height pointer may be null when just the width is wanted, and a negative scale is again
    // taken by its size.
    bitmap_scaled_size(10, 10, &w, nullptr, -1.5f, 0);
    EXPECT_EQ(w, 15);

    bitmap_ptr b = make_bitmap8(10, 10, std::vector<uint8_t>(100, 9));
    draw_scaled_bitmap(b.get(), nullptr, 0, 0, 1.0f, 1, 1.0f, 0, 0, 0);
    // Pixel (19, 23) is the last one of a 20 x 24 picture drawn at the corner, and its neighbours
    // to the right and below must stay untouched.
    EXPECT_EQ(pixel8(19, 23), 9);
    EXPECT_EQ(pixel8(20, 23), 0);
    EXPECT_EQ(pixel8(19, 24), 0);

    // Without a mode there is no screen to scale to: the size call returns 0 and also clears the
    // width, and the draw reports 0.
    platform_common.vidman_mode_info.mode_set = 0;
    EXPECT_EQ(bitmap_scaled_size(10, 10, &w, &h, 1.0f, 1), 0);
    EXPECT_EQ(w, 0);
    EXPECT_EQ(draw_scaled_bitmap(b.get(), nullptr, 0, 0, 1.0f, 1, 1.0f, 0, 0, 0), 0);
}

struct clip_case {
    const char* name;
    vidman_rect clip;
    int x;
    int y;
};

TEST_F(ScaledBlit, ClippingKeepsTheSourceInPlace)
{
    // A 4 x 4 picture whose pixel is 10 * picture row + column (row 0 top).
    std::vector<uint8_t> stored;
    for (int stored_row = 0; stored_row < 4; ++stored_row)
        for (int x = 0; x < 4; ++x)
            stored.push_back(uint8_t(10 * (3 - stored_row) + x));
    // The values run from 0 to 33, so none of them can be taken for the background of 200.
    bitmap_ptr b = make_bitmap8(4, 4, stored);
    const clip_case cases[] = {
        {"left", {12, 0, 63, 47}, 10, 10},
        {"right", {0, 0, 11, 47}, 10, 10},
        {"top", {0, 12, 63, 47}, 10, 10},
        {"bottom", {0, 0, 63, 11}, 10, 10},
        {"inner", {11, 11, 12, 12}, 10, 10},
        {"off the left of the screen", {0, 0, 63, 47}, -2, 5},
        {"off the bottom of the screen", {0, 0, 63, 47}, 5, 46},
        {"outside", {30, 30, 40, 40}, 10, 10},
    };
    for (const clip_case& c : cases) {
        fill_target(200);
        // The clip rectangle includes its right and bottom edges. With the left edge at 12 and the
        // picture at 10, the first drawn pixel must show source column 2; restarting at column 0
        // would shift the picture.
        platform_common.vidman_mode_info.clip_rect = c.clip;
        draw_scaled_bitmap(b.get(), nullptr, c.x, c.y, 1.0f, 0, 1.0f, 0, 0, 0);
        // Walks the whole screen and not just the picture, so a stray write outside the clip is
        // found too.
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 64; ++x) {
                const bool inside_clip = x >= c.clip.x0 && x <= c.clip.x1 && y >= c.clip.y0 && y <= c.clip.y1;
                const bool on_picture = x >= c.x && x < c.x + 4 && y >= c.y && y < c.y + 4;
                const int expected = inside_clip && on_picture ? 10 * (y - c.y) + (x - c.x) : 200;
                ASSERT_EQ(pixel8(x, y), expected) << c.name << " at " << x << "," << y;
            }
    }
}

TEST_F(ScaledBlit, DrawingOriginMovesTheBitmap)
{
    vidman_set_origin(5, 6);
    bitmap_ptr b = make_bitmap8(1, 1, {42});
    draw_scaled_bitmap(b.get(), nullptr, 1, 1, 1.0f, 0, 1.0f, 0, 0, 0);
    // The origin is added to the position: (5, 6) and (1, 1) make (6, 7).
    EXPECT_EQ(pixel8(6, 7), 42);
}

TEST_F(ScaledBlit, KeySkipsTransparentPixelsIn8Bit)
{
    // In 8-bit pages the transparent index is 255. The first draw leaves the background 7 there,
    // and the second, with the key off, copies 255 like another colour.
    bitmap_ptr b = make_bitmap8(4, 1, {1, 255, 3, 255});
    fill_target(7);
    draw_scaled_bitmap(b.get(), nullptr, 0, 0, 1.0f, 0, 1.0f, 0, 0, 1);
    EXPECT_EQ(target_row(0, 0, 3), (std::vector<int>{1, 7, 3, 7}));
    draw_scaled_bitmap(b.get(), nullptr, 0, 1, 1.0f, 0, 1.0f, 0, 0, 0);
    EXPECT_EQ(target_row(1, 0, 3), (std::vector<int>{1, 255, 3, 255}));
}

TEST_F(ScaledBlit, ShadingIn8BitGoesThroughTheShadeTable)
{
    // A shade table that tells its column: entry colour * 256 + darkness.
    for (int i = 0; i < SHADE_TABLE_SIZE; ++i)
        platform_common.shade_table[i] = uint8_t((i >> 8) * 3 + (i & 0xFF));
    struct shade_case {
        float intensity;
        int darkness;  // 0: copied unchanged
    };
    // Intensity is held to 0 through 1, so -3 acts as 0 and 7 as 1. Darkness is the rest of it
    // times 255 with the fraction dropped: 0.5 gives 127, which turns colour 5 into 15 + 127 =
    // 142.
    const shade_case cases[] = {{1.0f, 0}, {0.0f, 255}, {0.5f, 127}, {-3.0f, 255}, {7.0f, 0}};
    bitmap_ptr b = make_bitmap8(3, 1, {0, 5, 255});
    for (const shade_case& c : cases) {
        fill_target(1);
        draw_scaled_bitmap(b.get(), nullptr, 0, 0, 1.0f, 0, c.intensity, 0, 0, 1);
        const auto shaded = [&](int p) { return c.darkness ? (p * 3 + c.darkness) & 0xFF : p; };
        // The third pixel is the transparent index and keeps the background 1 at each intensity:
        // the key is tested on the source pixel, before shading.
        EXPECT_EQ(target_row(0, 0, 2), (std::vector<int>{shaded(0), shaded(5), 1}))
            << "intensity " << c.intensity;
    }
}

class ScaledBlit16 : public ::testing::Test {
protected:
    void SetUp() override { set_test_mode(32, 16, COLOUR_CODE_64K); }
};

TEST_F(ScaledBlit16, ShadingScalesEveryChannelDownToTheFloor)
{
    // 5-6-5 pixels; the shade floor is 0.17, so intensity 0 is level 11
    // of 64 and intensity 0.5 level 37.
    struct shade_case {
        uint16_t source;
        float intensity;
        uint16_t expected;
    };
    // The level is 64 * (0.17 + 0.83 * intensity), which is 11 at intensity 0 and 37 at 0.5.
    // Channels are scaled apart and rounded down: 31 * 11 / 64 is 5, 63 * 11 / 64 is 10, and a
    // blue of 1 at level 37 becomes 0.
    const shade_case cases[] = {
        {0xFFFF, 1.0f, 0xFFFF},
        {0xFFFF, 0.0f, (5 << 11) | (10 << 5) | 5},
        {0xFFFF, 0.5f, (17 << 11) | (36 << 5) | 17},
        {(16 << 11) | (32 << 5) | 8, 0.0f, (2 << 11) | (5 << 5) | 1},
        {0x0001, 0.5f, 0x0000},
    };
    for (const shade_case& c : cases) {
        bitmap_ptr b = make_bitmap16(1, 1, {c.source});
        // A background that matches none of the expected values, so the case that ends in 0 proves
        // that the pixel was written.
        fill_target(0x1234);
        draw_scaled_bitmap(b.get(), nullptr, 2, 3, 1.0f, 0, c.intensity, 0, 0, 0);
        EXPECT_EQ(pixel16(2, 3), c.expected) << std::hex << c.source << " at " << c.intensity;
    }
}

TEST_F(ScaledBlit16, KeySkipsZeroAndMirrorWorks)
{
    // The transparent value in 16-bit pages is 0. Mirroring moves the gap with its pixel, from the
    // second drawn column to the third.
    bitmap_ptr b = make_bitmap16(4, 1, {0x1111, 0, 0x3333, 0x4444});
    fill_target(0xABCD);
    draw_scaled_bitmap(b.get(), nullptr, 0, 0, 1.0f, 0, 1.0f, 0, 0, 1);
    EXPECT_EQ(target_row(0, 0, 3), (std::vector<int>{0x1111, 0xABCD, 0x3333, 0x4444}));
    draw_scaled_bitmap(b.get(), nullptr, 0, 1, 1.0f, 0, 1.0f, 1, 0, 1);
    EXPECT_EQ(target_row(1, 0, 3), (std::vector<int>{0x4444, 0x3333, 0xABCD, 0x1111}));
    draw_scaled_bitmap(b.get(), nullptr, 0, 2, 1.0f, 0, 1.0f, 0, 0, 0);
    EXPECT_EQ(target_row(2, 0, 3), (std::vector<int>{0x1111, 0, 0x3333, 0x4444}));
}

TEST_F(ScaledBlit, OversizeAndEmptyDrawsAreDropped)
{
    fill_target(200);
    bitmap_ptr b = make_bitmap8(1, 1, {9});
    // 5,121 columns is one more than the step tables hold.
    draw_scaled_pixels(b->pixels, 1, 1, -5000, 0, 120, 0, platform_common.vidman_mode_info.target_page_ptr,
                       64, 1, 0, 0, 63, 47, 1.0f, 0, 0, 0);
    EXPECT_EQ(pixel8(0, 0), 200);
    // The range includes both ends, so -5000 to 119 is 5,120 columns and just fits. The draw above
    // is dropped whole and not cut to the screen, which is why its visible part stays at 200.
    draw_scaled_pixels(b->pixels, 1, 1, -5000, 0, 119, 0, platform_common.vidman_mode_info.target_page_ptr,
                       64, 1, 0, 0, 63, 47, 1.0f, 0, 0, 0);
    EXPECT_EQ(pixel8(0, 0), 9);
    // A source without pixels draws nothing.
    fill_target(200);
    draw_scaled_pixels(b->pixels, 0, 1, 0, 0, 3, 3, platform_common.vidman_mode_info.target_page_ptr, 64, 1,
                       0, 0, 63, 47, 1.0f, 0, 0, 0);
    EXPECT_EQ(pixel8(0, 0), 200);
    // A bitmap may have a size but no pixel block. This and a null bitmap are turned down with 0
    // before a pixel is read.
    bitmap empty{4, 4, nullptr, pixel_depth::bits8};
    EXPECT_EQ(draw_scaled_bitmap(&empty, nullptr, 0, 0, 1.0f, 0, 1.0f, 0, 0, 0), 0);
    EXPECT_EQ(draw_scaled_bitmap(nullptr, nullptr, 0, 0, 1.0f, 0, 1.0f, 0, 0, 0), 0);
}

// A bitmap's depth is one of the three pixel formats: a plain number, which
// could name none of them, does not pass for one.
static_assert(!std::is_invocable_v<decltype(&bitmap_alloc), int, int, int>);

// A bitmap loaded in one mode and drawn in another: a draw reads its
// pixels only in the depth they were stored in. Reading them in another
// pixel size would run past them (a one-byte picture in a two-byte mode)
// or draw other colours (two bytes read as two pixels, or 5-5-5 as 5-6-5).
TEST(ScaledBlitDepth, ABitmapOfAnotherDepthIsNotDrawn)
{
    struct depth_case {
        int loaded_in;  // colour code of the mode at the load
        int drawn_in;
        int drawn;  // 1: the mode's own depth
    };
    // The pairs include 5-5-5 against 5-6-5 in both directions. Those have equal pixel sizes, so a
    // check of bytes per pixel would let them through; the stored depth itself must be compared.
    const depth_case cases[] = {
        {COLOUR_CODE_256, COLOUR_CODE_64K, 0}, {COLOUR_CODE_256, COLOUR_CODE_32K, 0},
        {COLOUR_CODE_64K, COLOUR_CODE_256, 0}, {COLOUR_CODE_32K, COLOUR_CODE_64K, 0},
        {COLOUR_CODE_64K, COLOUR_CODE_32K, 0}, {COLOUR_CODE_64K, COLOUR_CODE_64K, 1},
        {COLOUR_CODE_256, COLOUR_CODE_256, 1},
    };
    test_bmp f;
    f.width = 4;
    f.height = 2;
    f.bits = 24;
    f.pixels.assign(24, 200);
    write_test_bmp("DEPTH", f);
    for (const depth_case& c : cases) {
        set_test_mode(32, 16, c.loaded_in);
        // Makes the loaded 8-bit picture a flat 77, which differs from the fill value 0x5A (90).
        // Otherwise a draw could leave the target looking untouched.
        for (int i = 0; i < INVERSE_COLORMAP_SIZE; ++i)
            platform_common.inverse_colormap[i] = 77;
        bitmap_ptr b(load_bitmap("DEPTH", 0, 0, 0, 0));
        // The mode changes between load and draw, while the bitmap keeps the depth of the first
        // mode.
        set_test_mode(32, 16, c.drawn_in);
        fill_target(0x5A);
        const std::vector<uint8_t> untouched = video_stand_in_state.target;
        // Stretched over the whole screen, and tiled over it.
        EXPECT_EQ(draw_scaled_bitmap(b.get(), nullptr, 0, 0, 8.0f, 0, 1.0f, 0, 0, 0), c.drawn)
            << c.loaded_in << " drawn in " << c.drawn_in;
        // Comparing the whole target also catches a draw that returns 0 but has already written
        // something. At scale 8 the 4 x 2 picture covers the full 32 x 16 screen.
        EXPECT_EQ(video_stand_in_state.target == untouched, !c.drawn)
            << c.loaded_in << " drawn in " << c.drawn_in;
        // The matching cases have just drawn over the target, so it is filled again before the
        // tiled draw is compared with the same copy.
        fill_target(0x5A);
        draw_tiled_bitmap(b.get(), nullptr, 0, 0, 32, 16, 0, 0, 1, 1.0f, 0, 1.0f, 0, 0, 0);
        EXPECT_EQ(video_stand_in_state.target == untouched, !c.drawn)
            << c.loaded_in << " tiled in " << c.drawn_in;
    }
}

TEST_F(ScaledBlit, UnlockedPageIsFatal)
{
    bitmap_ptr b = make_bitmap8(1, 1, {9});
    // A null target pointer stands for a page that is not locked. Drawing and erasing both stop
    // the program with a message that begins with their own name, instead of skipping the work.
    platform_common.vidman_mode_info.target_page_ptr = nullptr;
    EXPECT_FATAL(draw_scaled_bitmap(b.get(), nullptr, 0, 0, 1.0f, 0, 1.0f, 0, 0, 0),
                 "draw_scaled_bitmap: target page is not locked!\n");
    EXPECT_FATAL(erase_rect(nullptr, 0, 0, 1, 1, 0), "erase_rect: target page is not locked!\n");
}

}  // namespace
