// Tiling phase (anchored to the screen or to the rectangle) and the
// rectangle fill.
#include <vector>

#include <gtest/gtest.h>

#include "graphics/bitmap/bitmap.h"
#include "platform/common/common_state.h"
#include "platform/common/vidman.h"
#include "tests/graphics/video/video_test_support.h"

namespace {

// SetUp sets the mode again before each test. HorizontalPhase ends with origin_x at 5, while
// VerticalPhaseAndScaledTiles draws and reads at column 0 and so needs the origin back at 0.
class Tiling : public ::testing::Test {
protected:
    void SetUp() override { set_test_mode(64, 48, COLOUR_CODE_256); }
};

struct phase_case {
    int x;
    int offset;
    int anchored;
    int origin_x;
    std::vector<int> row;  // drawn pixels from the rectangle's left edge
};

TEST_F(Tiling, HorizontalPhase)
{
    // One row whose pixels are their own column numbers.
    bitmap_ptr tile = make_bitmap8(4, 1, {0, 1, 2, 3});
    // The first pixel drawn is tile column (offset + s) mod 4, where s is the left edge on the
    // screen, x + origin_x, when anchored and 0 otherwise. So {5, 1, 1, 0} starts at 6 mod 4 = 2,
    // and {0, 0, 1, 5} starts at 1 because the origin counts. A negative sum wraps upwards: offset
    // -6 at x 5 gives -1, which is column 3.
    const phase_case cases[] = {
        {5, 0, 1, 0, {1, 2, 3, 0, 1, 2}},  {5, 0, 0, 0, {0, 1, 2, 3, 0, 1}},
        {5, 1, 1, 0, {2, 3, 0, 1, 2, 3}},  {5, 1, 0, 0, {1, 2, 3, 0, 1, 2}},
        {5, -1, 0, 0, {3, 0, 1, 2, 3, 0}}, {5, -6, 1, 0, {3, 0, 1, 2, 3, 0}},
        {0, 0, 1, 5, {1, 2, 3, 0, 1, 2}},  {1, 0, 0, 5, {0, 1, 2, 3, 0, 1}},
    };
    for (const phase_case& c : cases) {
        fill_target(200);
        platform_common.vidman_mode_info.origin_x = c.origin_x;
        draw_tiled_bitmap(tile.get(), nullptr, c.x, 2, 6, 1, c.offset, 0, c.anchored, 1.0f, 0, 1.0f, 0, 0, 0);
        // The draw call takes x relative to the origin, but the pixel reads take page coordinates,
        // so the origin is added here.
        const int left = c.x + c.origin_x;
        EXPECT_EQ(target_row(2, left, left + 5), c.row)
            << "x " << c.x << " offset " << c.offset << " anchored " << c.anchored;
        EXPECT_EQ(pixel8(left - 1, 2), 200);
        EXPECT_EQ(pixel8(left + 6, 2), 200);
        EXPECT_EQ(pixel8(left, 1), 200);
        EXPECT_EQ(pixel8(left, 3), 200);
    }
}

TEST_F(Tiling, VerticalPhaseAndScaledTiles)
{
    // Stored bottom row first: the picture's rows from the top are 0, 1, 2.
    bitmap_ptr tile = make_bitmap8(1, 3, {2, 1, 0});
    draw_tiled_bitmap(tile.get(), nullptr, 0, 4, 1, 5, 0, 1, 1, 1.0f, 0, 1.0f, 0, 0, 0);
    // Anchored to the screen with offset 1: screen row y shows (y + 1) mod 3.
    std::vector<int> column;
    for (int y = 4; y < 9; ++y)
        column.push_back(pixel8(0, y));
    EXPECT_EQ(column, (std::vector<int>{2, 0, 1, 2, 0}));

    // At scale 2 a 2-pixel tile is 4 pixels wide; the offset scales too.
    bitmap_ptr pair = make_bitmap8(2, 1, {7, 8});
    fill_target(200);
    // The tile widens to 7 7 8 8 and offset 1 becomes 2 screen pixels, so the row begins with the
    // 8s.
    draw_tiled_bitmap(pair.get(), nullptr, 0, 0, 8, 1, 1, 0, 0, 2.0f, 0, 1.0f, 0, 0, 0);
    EXPECT_EQ(target_row(0, 0, 7), (std::vector<int>{8, 8, 7, 7, 8, 8, 7, 7}));
}

TEST_F(Tiling, StaysInsideTheClipAndLeavesItAsItWas)
{
    bitmap_ptr tile = make_bitmap8(3, 3, std::vector<uint8_t>(9, 5));
    fill_target(200);
    vidman_set_clip(10, 10, 20, 20);
    // The rectangle covers the whole 64 x 48 page, so a pixel written outside the clip would
    // replace the 200 there.
    draw_tiled_bitmap(tile.get(), nullptr, 0, 0, 64, 48, 0, 0, 1, 1.0f, 0, 1.0f, 0, 0, 0);
    vidman_rect clip;
    vidman_get_clip(&clip);
    EXPECT_EQ(clip.x0, 10);
    EXPECT_EQ(clip.y1, 20);
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x) {
            const bool inside = x >= 10 && x <= 20 && y >= 10 && y <= 20;
            ASSERT_EQ(pixel8(x, y), inside ? 5 : 200) << x << "," << y;
        }
}

TEST_F(Tiling, EraseRectOrdersCornersAndClips)
{
    struct erase_case {
        int x0, y0, x1, y1;
    };
    // All three name opposite corners of one square, columns 2 to 5 and rows 3 to 6 inclusive,
    // hence 4 x 4 = 16 pixels.
    for (const erase_case& c : {erase_case{2, 3, 5, 6}, erase_case{5, 6, 2, 3}, erase_case{5, 3, 2, 6}}) {
        fill_target(0);
        erase_rect(nullptr, c.x0, c.y0, c.x1, c.y1, 9);
        int filled = 0;
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 64; ++x)
                filled += pixel8(x, y) == 9 && x >= 2 && x <= 5 && y >= 3 && y <= 6;
        EXPECT_EQ(filled, 16);
        EXPECT_EQ(pixel8(1, 3), 0);
        EXPECT_EQ(pixel8(6, 6), 0);
    }
    fill_target(0);
    vidman_set_origin(60, 40);
    // Reaches 160,140 on the screen, so it must be cut at the page's last pixel, 63,47.
    erase_rect(nullptr, 0, 0, 100, 100, 4);
    EXPECT_EQ(pixel8(60, 40), 4);
    EXPECT_EQ(pixel8(63, 47), 4);
    EXPECT_EQ(pixel8(59, 40), 0);
    erase_rect(nullptr, 10, 10, 20, 20, 4);  // wholly outside the clip
}

TEST(Tiling16, EraseRectWritesSixteenBitValues)
{
    set_test_mode(16, 8, COLOUR_CODE_64K);
    // The two bytes of 0xBEEF differ, so a fill that wrote one byte twice would show.
    erase_rect(nullptr, 1, 1, 2, 1, 0xBEEF);
    EXPECT_EQ(target_row(1, 0, 3), (std::vector<int>{0, 0xBEEF, 0xBEEF, 0}));
}

}  // namespace
