// The video front end: mode setting and its fallbacks, the palette and its
// saved tables, view sizing, clip, presents, the border, the title screen
// and the R line.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "graphics/bitmap/bitmap.h"
#include "graphics/video/vidsys.h"
#include "graphics/video/vidsys_state.h"
#include "platform/common/colour_tables.h"
#include "platform/common/common_state.h"
#include "platform/common/vidman.h"
#include "tests/graphics/video/video_test_support.h"
#include "tests/support/exit_trap.h"
#include "tests/support/fake_platform/fake_platform.h"

namespace {

// A fresh program with these VESA modes available.
void fresh(std::vector<video_stand_in::mode> modes)
{
    // The resets come first so that the new list replaces what an earlier test left. No mode is
    // set here, which lets a test see its own first set_graphics call in the log.
    video_stand_in_reset();
    reset_vidsys();
    video_stand_in_state.vesa_modes = std::move(modes);
}

std::vector<uint8_t> test_palette_bgr(int seed)
{
    std::vector<uint8_t> p(768);
    // Values wrap modulo 256. With seed 5, entry 7 (bytes 21 to 23) is blue 112, green 117, red
    // 122, so a swapped channel or a shifted entry changes the result.
    for (int i = 0; i < 768; ++i)
        p[size_t(i)] = uint8_t(i * seed + i / 3);
    return p;
}

TEST(VidsysMode, SetGraphicsPicksVgaOrVesa)
{
    struct mode_case {
        int width, height, colours, flag;
        std::string call;
    };
    // The number after set_graphics is 1 for a VESA mode and 0 for plain VGA. 320x200 in 256
    // colours goes to VGA unless its flag is 1; the other sizes go to VESA with flag 0 too. The
    // colour count becomes the code: for VESA 256 gives 0, 32768 gives 1 and 65536 gives 2, while
    // VGA gets 256 itself.
    const mode_case cases[] = {
        {320, 200, 256, 0, "set_graphics 0 320x200 code 256 flip 0 flag 0 = 0"},
        {320, 200, 256, 1, "set_graphics 1 320x200 code 0 flip 1 flag 1 = 0"},
        {640, 480, 256, 0, "set_graphics 1 640x480 code 0 flip 0 flag 1 = 0"},
        {640, 480, 32768, 0, "set_graphics 1 640x480 code 1 flip 0 flag 1 = 0"},
        {800, 600, 65536, 0, "set_graphics 1 800x600 code 2 flip 0 flag 1 = 0"},
    };
    for (const mode_case& c : cases) {
        fresh({{320, 200, 0}, {640, 480, 0}, {640, 480, 1}, {800, 600, 2}});
        vidsys_init_screen(c.width, c.height, c.colours, c.flag);
        vidsys_set_graphics(0, 0);
        // A single entry means that the first request succeeded and no fallback was tried.
        ASSERT_EQ(video_stand_in_state.log.size(), 1u);
        EXPECT_EQ(video_stand_in_state.log[0], c.call);
        EXPECT_TRUE(vidsys_view_is_full());
        EXPECT_EQ(vidsys_get_view_width(), c.width);
        EXPECT_EQ(vidsys_lowcolor(), c.colours == 256 ? 1 : 0);
    }
}

TEST(VidsysMode, UnsupportedVesaModeIsFatal)
{
    // With no VESA modes listed, the request for 1024x768 has to fail.
    fresh({});
    vidsys_init_screen(1024, 768, 65536, 0);
    EXPECT_FATAL(vidsys_set_graphics(1, 1),
                 "Fatal error: vidsys_set_graphics: VESA mode set failed! Please run VCONFIG\nto "
                 "select a different video mode. (1024x768x65536 not supported by\ncurrent VESA "
                 "driver.)\n");
    // The failed mode set must leave the front end uninitialized, so asking for the colour depth
    // is fatal as well.
    EXPECT_FATAL(vidsys_lowcolor(), "Fatal error: vidsys_lowcolor: Not initialized yet!\n");
}

TEST(VidsysMode, FirstConfigurationCountsAndTheRLineIsWritten)
{
    fresh({});
    vidsys_init_screen(640, 480, 65536, 1);
    // Must have no effect: the line read back still holds the first call's size, colours and flag.
    vidsys_init_screen(320, 200, 256, 0);
    std::FILE* f = std::tmpfile();
    ASSERT_NE(f, nullptr);
    vidsys_write_config(f);
    // The same stream is written and then read, so it has to be repositioned in between.
    std::rewind(f);
    char line[64] = {};
    ASSERT_NE(std::fgets(line, sizeof line, f), nullptr);
    std::fclose(f);
    EXPECT_STREQ(line, "R640x480x65536 1\n");
}

TEST(VidsysPalette, InstallSwapsToRgbAndKeepsSavedTables)
{
    // No VESA modes are needed, since 320x200 in 256 colours with flag 0 uses plain VGA.
    fresh({});
    const std::vector<uint8_t> bgr = test_palette_bgr(5);
    // Before a mode: the saved tables are made without the hardware.
    vidsys_set_palette(bgr.data(), 1);
    // The input is blue, green, red and the saved table red, green, blue. Entry 1 is input bytes 3
    // to 5, so its red comes from byte 5 and its blue from byte 3.
    EXPECT_EQ(vidsys_saved_game_palette()[1][0], bgr[5]);
    EXPECT_EQ(vidsys_saved_game_palette()[1][2], bgr[3]);
    EXPECT_TRUE(video_stand_in_state.palette_uploads.empty());

    vidsys_init_screen(320, 200, 256, 0);
    vidsys_set_graphics(1, 1);
    // The palette given before the mode was set is uploaded by the mode set itself, once.
    ASSERT_EQ(video_stand_in_state.palette_uploads.size(), 1u);
    EXPECT_EQ(video_stand_in_state.palette_uploads[0], bgr[5]);
    EXPECT_EQ(platform_common.game_palette[7][0], bgr[7 * 3 + 2]);
    EXPECT_EQ(platform_common.game_palette[7][1], bgr[7 * 3 + 1]);
    EXPECT_EQ(platform_common.game_palette[7][2], bgr[7 * 3]);
    EXPECT_EQ(
        std::memcmp(vidsys_saved_inverse_colormap(), platform_common.inverse_colormap, INVERSE_COLORMAP_SIZE),
        0);
    EXPECT_EQ(std::memcmp(vidsys_saved_shade_table(), platform_common.shade_table, SHADE_TABLE_SIZE), 0);

    // Colour conversion goes through the saved map.
    const float colour[3] = {bgr[7 * 3 + 2] / 255.0f, bgr[7 * 3 + 1] / 255.0f, bgr[7 * 3] / 255.0f};
    const int r = bgr[7 * 3 + 2], g = bgr[7 * 3 + 1], b = bgr[7 * 3];
    // The map has 32 steps per channel, red outermost. Red 122, green 117, blue 112 become 15, 14,
    // 14, so the index is 15 * 1024 + 14 * 32 + 14 = 15822. The expected value is read from the
    // map instead of being 7, because another entry may be the one stored in that cell.
    EXPECT_EQ(vidsys_vector_to_palette_index(colour),
              vidsys_saved_inverse_colormap()[(r >> 3) * 1024 + (g >> 3) * 32 + (b >> 3)]);
}

TEST(VidsysPalette, HueFactorsReachTheVideoManager)
{
    fresh({});
    vidsys_init_screen(320, 200, 256, 0);
    vidsys_set_graphics(1, 1);
    const std::vector<uint8_t> bgr = test_palette_bgr(3);
    vidsys_set_palette(bgr.data(), 1);
    vidsys_set_palette_hue(0.5f, 1.0f, 0.0f, 9, 9, 1);
    // Factors from 0 to 1 arrive as 0 to 255: 0.5 becomes 128 and 1.0 becomes 255.
    EXPECT_EQ(platform_common.vidman_mode_info.red_factor, 128);
    EXPECT_EQ(platform_common.vidman_mode_info.green_factor, 255);
    EXPECT_EQ(platform_common.vidman_mode_info.blue_factor, 0);
    // A mode set brings the factors back to 1.
    vidsys_set_graphics(0, 0);
    EXPECT_EQ(platform_common.vidman_mode_info.red_factor, 255);
}

TEST(VidsysPalette, PixelConversionUsesTheModeLayout)
{
    fresh({{64, 48, 2}});
    vidsys_init_screen(64, 48, 65536, 0);
    vidsys_set_graphics(0, 0);
    EXPECT_EQ(vidsys_rgb_to_pixel(255, 0, 0), 0xF800u);
    // In 5-6-5, 8 >> 3, 4 >> 2 and 8 >> 3 are all 1, which gives 0x0800 + 0x0020 + 0x0001. These
    // are the smallest inputs that set a bit in each channel.
    EXPECT_EQ(vidsys_rgb_to_pixel(8, 4, 8), 0x0821u);
    int r, g, b;
    vidsys_pixel_to_rgb(&r, &g, &b, 0xFFFF);
    // The bits lost in packing come back as zeros: 31 << 3 is 248 and 63 << 2 is 252, so white
    // does not return as 255.
    EXPECT_EQ(r, 248);
    EXPECT_EQ(g, 252);
    EXPECT_EQ(b, 248);
}

// Starts each test in a 640x480 mode with 2 bytes per pixel, where the view still fills the
// screen.
class VidsysView : public ::testing::Test {
protected:
    void SetUp() override
    {
        fresh({{640, 480, 2}});
        vidsys_init_screen(640, 480, 65536, 0);
        vidsys_set_graphics(0, 0);
    }
};

TEST_F(VidsysView, StepsOnA480LineScreen)
{
    vidsys_default_view();
    // The width keeps the screen's shape: (640 * 310 + 240) / 480 = 413. The top is (480 - 310) /
    // 2 = 85. Centring gives column 113, but the view starts at 112, an even column.
    EXPECT_EQ(vidsys_get_view_height(), 310);
    EXPECT_EQ(vidsys_get_view_width(), 413);
    EXPECT_EQ(vidsys_get_view_x(), 112);
    EXPECT_EQ(vidsys_get_view_y(), 85);
    EXPECT_FALSE(vidsys_view_is_full());

    struct step_case {
        int step;
        int changed;
        int height;  // 480: full screen
    };
    // The heights are 130, 190, 250 and 310, then full screen at 480. Each row continues from the
    // one before, starting at the default 310, so their order matters. A step past either end, or
    // a step of 0, reports no change and keeps the size.
    const step_case steps[] = {
        {1, 1, 480}, {-1, 1, 310}, {-1, 1, 250}, {-1, 1, 190}, {-1, 1, 130}, {-1, 0, 130}, {1, 1, 190},
        {1, 1, 250}, {1, 1, 310},  {1, 1, 480},  {1, 0, 480},  {0, 0, 480},  {-1, 1, 310},
    };
    for (const step_case& s : steps) {
        EXPECT_EQ(vidsys_resize_view(0, s.step), s.changed) << "step " << s.step;
        EXPECT_EQ(vidsys_get_view_height(), s.height);
        EXPECT_EQ(vidsys_view_is_full(), s.height == 480 ? 1 : 0);
    }
    // A first argument of 1 goes straight to full screen from any size; here the view was at 310.
    // Repeating it reports no change.
    EXPECT_EQ(vidsys_resize_view(1, 0), 1);
    EXPECT_EQ(vidsys_get_view_height(), 480);
    EXPECT_EQ(vidsys_resize_view(1, 0), 0);
}

TEST_F(VidsysView, SaveAndRestoreAroundAMovie)
{
    vidsys_default_view();
    // One step below the default, so that restoring 250 cannot be confused with falling back to
    // 310.
    vidsys_resize_view(0, -1);
    vidsys_save_view_size();
    vidsys_resize_view(1, 0);
    vidsys_restore_view_size();
    EXPECT_EQ(vidsys_get_view_height(), 250);
    EXPECT_EQ(vidsys_get_view_width(), (640 * 250 + 240) / 480);
    EXPECT_FALSE(vidsys_view_is_full());
    vidsys_resize_view(1, 0);
    // The full-screen state is saved too, and must win over the default view set in between.
    vidsys_save_view_size();
    vidsys_default_view();
    vidsys_restore_view_size();
    EXPECT_TRUE(vidsys_view_is_full());
}

TEST_F(VidsysView, ClipToView)
{
    vidsys_default_view();
    vidsys_clip_to_view(1);
    EXPECT_EQ(platform_common.vidman_mode_info.clip_rect.x0, 112);
    // Clip edges are inclusive, so the last row is 394. The origin moves with the clip, which
    // makes drawing coordinates relative to the view.
    EXPECT_EQ(platform_common.vidman_mode_info.clip_rect.y1, 85 + 310 - 1);
    EXPECT_EQ(platform_common.vidman_mode_info.origin_x, 112);
    vidsys_clip_to_view(2);
    EXPECT_EQ(platform_common.vidman_mode_info.clip_rect.x0, 112);
    EXPECT_EQ(platform_common.vidman_mode_info.origin_y, 85);
    vidsys_clip_to_view(0);
    EXPECT_EQ(platform_common.vidman_mode_info.clip_rect.x1, 639);
    EXPECT_EQ(platform_common.vidman_mode_info.origin_x, 0);
}

TEST_F(VidsysView, PresentsAndRectangleUpdates)
{
    vidsys_default_view();
    uint8_t* p = vidsys_lock_page();
    // The pointer is to the view's first pixel, not the page's: 1280 bytes per line (640 * 2)
    // times 85, plus 112 * 2.
    EXPECT_EQ(p, platform_common.vidman_mode_info.target_page_ptr + 85 * 1280 + 112 * 2);
    EXPECT_EQ(vidsys_get_draw_pointer(), p);
    // Drops the mode set's entry, so that the comparison below covers just the updates and
    // presents.
    video_stand_in_state.log.clear();
    // Right after a view change the whole screen is pending.
    vidsys_update_rect(1, 2, 3, 4);
    vidsys_present(PRESENT_VIEW);
    vidsys_update_rect(1, 2, 3, 4);
    vidsys_present(PRESENT_VIEW);
    vidsys_present(PRESENT_WHOLE_SCREEN);
    vidsys_present_screen();
    // The first vidsys_update_rect logs nothing, because the pending whole-screen update already
    // covers it. The first present carries that update as its leading 1 and uses it up, so the
    // second rectangle is passed on and later flips show 0. The view's inclusive corner is 112 +
    // 413 - 1 = 524 and 85 + 310 - 1 = 394.
    EXPECT_EQ(video_stand_in_state.log,
              (std::vector<std::string>{"page_flip 1 112,85-524,394", "unhide 1,2-3,4",
                                        "page_flip 0 112,85-524,394", "page_flip 0 0,0-639,479",
                                        "page_flip 0 0,0-639,479"}));
    vidsys_unlock_page();
    EXPECT_EQ(vidsys_get_draw_pointer(), nullptr);
}

TEST(VidsysBorder, TilesTheBandsAndFramesTheView)
{
    fresh({});
    vidsys_init_screen(320, 200, 256, 0);
    vidsys_set_graphics(0, 0);
    // Each piece has a value of its own, so a pixel read tells which bitmap was drawn there.
    bitmap_ptr tile = make_bitmap8(1, 1, {5});
    bitmap_ptr top = make_bitmap8(2, 2, {6, 6, 6, 6});
    bitmap_ptr left = make_bitmap8(2, 2, {7, 7, 7, 7});
    bitmap_ptr corner = make_bitmap8(2, 2, {8, 8, 8, 8});
    // The border holds plain pointers; the bitmap_ptrs keep ownership and must outlive the last
    // vidsys_draw_border.
    vidsys.border.backtile = tile.get();
    vidsys.border.topfr = top.get();
    vidsys.border.leftfr = left.get();
    vidsys.border.cornfr = corner.get();
    // Static so that the lambda can count without a capture, and set to 0 by hand because it
    // survives a repeated run.
    static int forgotten;
    forgotten = 0;
    vidsys_hud = {.forget_drawn_values = [] { ++forgotten; }};

    vidsys_default_view();  // 205 x 128 at (56, 36)
    vidsys_lock_page();
    vidsys_draw_border();
    EXPECT_EQ(forgotten, 1);
    struct probe {
        int x, y, value;
    };
    // The view covers columns 56 to 260 and rows 36 to 163. The 2-pixel frame lies just outside
    // it: columns 54, 55, 261, 262 and rows 34, 35, 164, 165, with corner pieces where they cross.
    // Columns 53 and 263 are tiles again, and the view itself stays 0.
    const probe probes[] = {
        {0, 0, 5},     {55, 20, 5},   {319, 199, 5}, {100, 10, 5},  {100, 190, 5}, {100, 35, 6},
        {100, 34, 6},  {100, 164, 6}, {100, 165, 6}, {55, 100, 7},  {54, 100, 7},  {261, 100, 7},
        {262, 100, 7}, {54, 34, 8},   {261, 34, 8},  {261, 164, 8}, {54, 164, 8},  {56, 36, 0},
        {260, 163, 0}, {150, 100, 0}, {263, 100, 5}, {53, 100, 5},
    };
    for (const probe& p : probes)
        EXPECT_EQ(pixel8(p.x, p.y), p.value) << p.x << "," << p.y;
    // The clip is the screen again.
    EXPECT_EQ(platform_common.vidman_mode_info.clip_rect.x0, 0);
    EXPECT_EQ(platform_common.vidman_mode_info.clip_rect.y1, 199);

    // Nothing more until the screen is marked again.
    vidsys_present(PRESENT_VIEW);
    // Paints over the border, so that drawing it again would turn the 1 at 0,0 back into 5.
    fill_target(1);
    vidsys_draw_border();
    EXPECT_EQ(pixel8(0, 0), 1);
    // In full-screen view the pages are cleared instead.
    vidsys_resize_view(1, 0);
    // The resize marked the screen again, so this call does work where the previous one did none.
    vidsys_draw_border();
    EXPECT_EQ(pixel8(0, 0), 0);
    EXPECT_EQ(video_stand_in_state.log.back(), "clear_screen 1 0");
    vidsys_reset();
    // A global of its own, cleared so that later tests do not call this test's counter.
    vidsys_hud = {};
}

TEST(VidsysTitle, FallsBackTo320x200WhenTheTitleModeFails)
{
    const std::vector<uint8_t> bgr = test_palette_bgr(11);
    fresh({});
    EXPECT_EQ(vidsys_start_title_screen(bgr.data()), 1);
    // The closing number is the mode set's result: 1 for the missing 640x480 mode, then 0 for the
    // VGA one.
    EXPECT_EQ(video_stand_in_state.log,
              (std::vector<std::string>{"set_graphics 1 640x480 code 0 flip 0 flag 1 = 1",
                                        "set_graphics 0 320x200 code 256 flip 0 flag 0 = 0"}));
    EXPECT_EQ(vidman_screen_width(), 320);
    // The title palette is installed after the fallback too, with red and blue swapped.
    EXPECT_EQ(platform_common.game_palette[2][0], bgr[2 * 3 + 2]);

    fresh({{640, 480, 0}});
    EXPECT_EQ(vidsys_start_title_screen(bgr.data()), 0);
    EXPECT_EQ(vidman_screen_width(), 640);
}

TEST(VidsysTitle, EndingRestoresTheLevelTablesFromTheSavedCopies)
{
    // The title screen needs code 0 and the game code 2, so both must be available.
    fresh({{640, 480, 0}, {640, 480, 2}});
    vidsys_init_screen(640, 480, 65536, 0);
    vidsys_set_graphics(1, 1);
    const std::vector<uint8_t> level = test_palette_bgr(5);
    vidsys_set_palette(level.data(), 1);
    // Copies of the live tables, taken before the title screen replaces them.
    const std::vector<uint8_t> level_map(platform_common.inverse_colormap,
                                         platform_common.inverse_colormap + INVERSE_COLORMAP_SIZE);
    const std::vector<uint8_t> level_shade(platform_common.shade_table,
                                           platform_common.shade_table + SHADE_TABLE_SIZE);

    // The temporary palette lives until the end of this statement, which is long enough for the
    // call.
    vidsys_start_title_screen(test_palette_bgr(13).data());
    // If the title screen left the level's map in place, the comparison at the end would prove
    // nothing.
    ASSERT_NE(std::vector<uint8_t>(platform_common.inverse_colormap,
                                   platform_common.inverse_colormap + INVERSE_COLORMAP_SIZE),
              level_map);
    // Spoils one byte, so the shade table has to be written again to match, whatever the title
    // screen did to it.
    platform_common.shade_table[77] ^= 0xFF;
    video_stand_in_state.log.clear();
    vidsys_end_title_screen();
    // The screen is cleared before the game's mode is set again, so the order of the two entries
    // counts.
    EXPECT_EQ(video_stand_in_state.log[0], "clear_screen 1 1");
    EXPECT_EQ(video_stand_in_state.log[1], "set_graphics 1 640x480 code 2 flip 0 flag 1 = 0");
    EXPECT_EQ(std::vector<uint8_t>(platform_common.inverse_colormap,
                                   platform_common.inverse_colormap + INVERSE_COLORMAP_SIZE),
              level_map);
    EXPECT_EQ(
        std::vector<uint8_t>(platform_common.shade_table, platform_common.shade_table + SHADE_TABLE_SIZE),
        level_shade);
}

}  // namespace
