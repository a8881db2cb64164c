// Frames from the virtual surface to the screen: rectangle copies, flips,
// clearing, spare pages, lost and restored surfaces, and what the host
// shows.
#include <cstring>
#include <string>
#include <vector>

#include "platform/common/colour_tables.h"
#include "platform/common/common_state.h"
#include "platform/common/vidman.h"
#include "platform/win/debug_channel.h"
#include "platform/win/win_platform.h"
#include "platform/win/win_video.h"
#include "platform/win32/system.h"
#include "tests/support/exit_trap.h"
#include "tests/win/win_fixture.h"

namespace {

// Works on the mode set last: a test calls vidman_set_graphics, fills the target page with draw,
// and then needs vidman_page_flip or vidman_unhide_area before surf_front_pixels changes. draw
// stores one byte per pixel, so it suits the 256-colour modes; the high-colour test writes its
// pixels itself.
class PagesTest : public WinLayer {
protected:
    // Draws a frame: pixel (x, y) = value(x, y), then shows it.
    template <typename F> void draw(F value)
    {
        vidman_start_render();
        // The page is asked for only between vidman_start_render and vidman_end_render, and its
        // rows lie bytes_per_line apart, which need not equal the width.
        uint8_t* page = vidman_get_target_page();
        const vidman_mode_record& m = platform_common.vidman_mode_info;
        for (int y = 0; y < m.height; ++y)
            for (int x = 0; x < m.width; ++x)
                page[y * m.bytes_per_line + x] = value(x, y);
        vidman_end_render();
    }
    static int count_of(const std::vector<uint8_t>& pixels, uint8_t value)
    {
        int n = 0;
        for (const uint8_t p : pixels)
            n += p == value;
        return n;
    }
};

TEST_F(PagesTest, RectangleCopiesShowTheirBlockOnly)
{
    vidman_set_graphics(0, 320, 200, 256, 0, 0);
    draw([](int, int) { return uint8_t(7); });
    // Both corners belong to the rectangle: 10 to 19 is ten columns by ten rows, so 100 pixels.
    // Clipping (-5,-5)-(4,4) leaves 0 to 4 each way, and (315,195)-(400,300) leaves 315 to 319 by
    // 195 to 199, 25 pixels each.
    const struct {
        int x0, y0, x1, y1;
        int shown;  // pixels of 7 on the screen afterwards
    } cases[] = {
        {10, 10, 19, 19, 100},    {19, 19, 10, 10, 100},  // corners in any order
        {-5, -5, 4, 4, 25},                               // off the edge: clipped
        {315, 195, 400, 300, 25}, {-20, -20, -1, -1, 0},  // wholly off screen: nothing
    };
    for (const auto& c : cases) {
        // Clearing the screen leaves the drawn frame alone, so one draw before the loop serves
        // every case and the pixels counted come from this case's copy only.
        vidman_clear_screen(0, 1);
        vidman_page_flip(0, c.x0, c.y0, c.x1, c.y1);
        EXPECT_EQ(count_of(surf_front_pixels(), 7), c.shown)
            << c.x0 << "," << c.y0 << "-" << c.x1 << "," << c.y1;
    }
}

TEST_F(PagesTest, WholeScreenFlipLeavesTheFrameInBothBuffers)
{
    vidman_set_graphics(1, 640, 480, COLOUR_CODE_256, 1, 1);
    ASSERT_EQ(vidman_can_flip(), 1);
    // The value changes along both axes, so a shifted or wrongly pitched copy cannot match. It is
    // cut to a byte: at x = 300, y = 0 it is 300 - 256 = 44.
    draw([](int x, int y) { return uint8_t(x ^ y); });
    // The leading 1 asks for the whole screen; the four zero corners are not used as a one-pixel
    // rectangle.
    vidman_page_flip(1, 0, 0, 0, 0);
    EXPECT_EQ(surf_front_pixels(), surf_back_pixels());
    std::vector<uint8_t> expected(640 * 480);
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x)
            expected[size_t(y) * 640 + size_t(x)] = uint8_t(x ^ y);
    EXPECT_EQ(surf_front_pixels(), expected);
}

TEST_F(PagesTest, TheHostShowsThePresentedFrame)
{
    vidman_set_graphics(0, 320, 200, 256, 0, 0);
    uint8_t palette[PALETTE_BYTES] = {};
    // Three bytes per entry in the order red, green, blue: entry 100 starts at byte 300, and the
    // blue of entry 101 is byte 305.
    palette[3 * 100 + 0] = 200;  // entry 100: red 200
    palette[3 * 101 + 2] = 150;  // entry 101: blue 150
    vidman_init_palette(palette, 255, 255, 255, 0.17f, 1, 1, 1, 1);
    draw([](int x, int) { return uint8_t(x < 160 ? 100 : 101); });
    vidman_page_flip(1, 0, 0, 0, 0);
    const host_rgb_image& shown = test_host().last_frame();
    ASSERT_EQ(shown.width, 320);
    ASSERT_EQ(shown.height, 200);
    // The host's picture has three bytes per pixel and no gap between rows, so (319, 199) starts
    // at (199 * 320 + 319) * 3 = 191997, the last pixel of 192000 bytes.
    const auto rgb = [&](int x, int y) {
        const uint8_t* p = &shown.rgb[(size_t(y) * 320 + size_t(x)) * 3];
        return std::vector<int>{p[0], p[1], p[2]};
    };
    EXPECT_EQ(rgb(0, 0), (std::vector<int>{200, 0, 0}));
    EXPECT_EQ(rgb(319, 199), (std::vector<int>{0, 0, 150}));
}

TEST_F(PagesTest, HighColourFramesShowTheirChannels)
{
    vidman_set_graphics(1, 320, 240, COLOUR_CODE_64K, 0, 1);
    vidman_start_render();
    uint8_t* page = vidman_get_target_page();
    const uint16_t green = uint16_t(vidman_rgb_to_pixel(0, 255, 0));
    // Two bytes per pixel, written as one run over all rows, which relies on a pitch of exactly
    // 640 bytes. memcpy stores the 16-bit value without treating the byte buffer as an array of
    // uint16_t.
    for (int i = 0; i < 320 * 240; ++i)
        std::memcpy(page + 2 * i, &green, 2);
    vidman_end_render();
    vidman_page_flip(1, 0, 0, 0, 0);
    const host_rgb_image& shown = test_host().last_frame();
    ASSERT_EQ(shown.width, 320);
    EXPECT_EQ(shown.rgb[0], 0);
    // Green need not come back as exactly 255: a full six-bit channel widened by a plain shift
    // gives 63 * 4 = 252.
    EXPECT_GE(shown.rgb[1], 250);
    EXPECT_EQ(shown.rgb[2], 0);
}

// Mode X shows its pages by flipping alone, and both pages always hold
// the picture shown: the border drawn once stays in every frame after
// it, and an icon shown by itself (an unhidden rectangle) shows at once
// and stays.
TEST_F(PagesTest, ModeXShowsEveryPictureOnBothPages)
{
    vidman_set_graphics(1, 320, 240, COLOUR_CODE_256, 0, 1);
    ASSERT_EQ(platform_win.video.mode_x, 1);
    // vidman_can_flip answers 0 here although mode X changes pages underneath, so frames are shown
    // as rectangles, like the view's below.
    ASSERT_EQ(vidman_can_flip(), 0);
    // The view is 240 by 160 pixels, and the icon's 10 by 10 lie wholly outside it, in the border.
    // The counts below depend on the two not overlapping.
    const auto in_view = [](int x, int y) { return x >= 40 && x < 280 && y >= 20 && y < 180; };
    const auto in_icon = [](int x, int y) { return x >= 300 && x < 310 && y >= 200 && y < 210; };
    const auto pixel = [](const std::vector<uint8_t>& pixels, int x, int y) {
        return pixels[size_t(y) * 320 + size_t(x)];
    };
    // The border (3) around the view, shown whole.
    draw([&](int x, int y) { return uint8_t(in_view(x, y) ? 10 : 3); });
    vidman_page_flip(1, 0, 0, 0, 0);
    // Four frames bring each of the two pages to the front more than once, so a border or icon
    // missing from one of them would be noticed.
    for (int frame = 0; frame < 4; ++frame) {
        SCOPED_TRACE("frame " + std::to_string(frame));
        // The icon comes in the second frame, shown by itself.
        draw([&](int x, int y) {
            if (in_view(x, y))
                return uint8_t(20 + frame);
            return uint8_t(frame >= 1 && in_icon(x, y) ? 9 : 3);
        });
        if (frame == 1) {
            // This comes before the view is flipped, so only the icon may change: the view on the
            // screen must still be frame 0's value 20, although 21 is already drawn in the target
            // page.
            vidman_unhide_area(300, 200, 309, 209);
            EXPECT_EQ(count_of(surf_front_pixels(), 9), 100);
            EXPECT_EQ(count_of(surf_front_pixels(), uint8_t(20)), 240 * 160);
        }
        vidman_page_flip(0, 40, 20, 279, 179);
        const std::vector<uint8_t> front = surf_front_pixels();
        EXPECT_EQ(count_of(front, uint8_t(20 + frame)), 240 * 160);
        // The border is what the view and the icon leave: 76800 - 38400 = 38400 pixels in frame 0,
        // and 100 fewer once the icon shows.
        EXPECT_EQ(count_of(front, 3), 320 * 240 - 240 * 160 - (frame >= 1 ? 100 : 0));
        EXPECT_EQ(count_of(front, 9), frame >= 1 ? 100 : 0);
        EXPECT_EQ(pixel(front, 305, 205), frame >= 1 ? 9 : 3);
        // The page behind must already hold the same picture, or the next change of pages would
        // bring back an older icon or border.
        EXPECT_EQ(surf_back_pixels(), front);
    }
    vidman_clear_screen(1, 1);
    EXPECT_EQ(count_of(surf_front_pixels(), 0), 320 * 240);
    EXPECT_EQ(count_of(surf_back_pixels(), 0), 320 * 240);
}

TEST_F(PagesTest, UnhideCopiesToBothPagesWhenFlipping)
{
    vidman_set_graphics(1, 640, 480, COLOUR_CODE_256, 1, 1);
    draw([](int, int) { return uint8_t(9); });
    // The whole target page is 9, but only columns 0 to 9 of rows 0 to 4 may arrive, 50 pixels on
    // each page. Without the copy on the back page the area would vanish at the next flip.
    vidman_unhide_area(0, 0, 9, 4);
    EXPECT_EQ(count_of(surf_front_pixels(), 9), 50);
    EXPECT_EQ(count_of(surf_back_pixels(), 9), 50);
}

TEST_F(PagesTest, SparePagesHoldTheirPointerAndCopyBothWays)
{
    vidman_set_graphics(0, 320, 200, 256, 0, 0);
    spare_page spare = vidman_allocate_spare_page();
    uint8_t* pixels = vidman_get_spare_page_ptr(spare);
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(vidman_get_spare_page_pitch(spare), 320);
    draw([](int x, int) { return uint8_t(x); });
    vidman_copy_target_to_spare_page(spare);
    // The pointer is fetched again after the copy, so the test does not count on the earlier one
    // still being valid.
    pixels = vidman_get_spare_page_ptr(spare);
    EXPECT_EQ(pixels[5], 5);
    // The target page holds 0 in this column, so a 99 found there afterwards can only have come
    // back from the spare page.
    pixels[0] = 99;
    vidman_copy_spare_to_target_page(spare);
    vidman_start_render();
    EXPECT_EQ(vidman_get_target_page()[0], 99);
    vidman_end_render();
    vidman_free_spare_page(spare);
}

// A spare page saved before a mode set comes back after it: a death
// saves the screen, its movie sets a mode of its own (or the game's mode
// again) and the game's mode comes back before the screen is restored.
TEST_F(PagesTest, SparePagesKeepTheirPictureThroughAnotherMode)
{
    struct mode {
        int width, height, colour_code, flip;
    };
    const struct {
        mode game, between;
    } cases[] = {
        {{640, 480, COLOUR_CODE_64K, 0}, {640, 480, COLOUR_CODE_256, 0}},  // the movie's mode
        {{320, 200, COLOUR_CODE_32K, 0}, {320, 200, COLOUR_CODE_32K, 0}},  // 15 bits: made anew
        {{800, 600, COLOUR_CODE_256, 0}, {640, 480, COLOUR_CODE_256, 0}},
        {{640, 480, COLOUR_CODE_256, 1}, {640, 480, COLOUR_CODE_256, 0}},  // flipping: made anew
        {{320, 240, COLOUR_CODE_256, 0}, {320, 200, COLOUR_CODE_256, 0}},  // mode X
    };
    for (const auto& c : cases) {
        // Each case sets the game's mode, the other mode and the game's mode again. Even two equal
        // modes go through the full set, as in the 320x200 row.
        const auto set = [](const mode& m) {
            vidman_set_graphics(1, m.width, m.height, m.colour_code, m.flip, 1);
        };
        set(c.game);
        vidman_start_render();
        uint8_t* page = vidman_get_target_page();
        const vidman_mode_record& m = platform_common.vidman_mode_info;
        // The loop counts bytes, not pixels, so it also fills the two-byte modes. The row number
        // keeps nearby rows apart: at 640 bytes a row, i * 7 alone moves on by 128 per row and
        // would repeat every second row.
        for (int i = 0; i < m.page_size; ++i)
            page[i] = uint8_t(i * 7 + i / m.bytes_per_line);
        vidman_end_render();
        const std::vector<uint8_t> picture = target_page_bytes();
        // Counted before the spare page exists, so the same number after its release shows that
        // neither the page nor the surfaces remade by the mode sets were left over.
        const int surfaces = surf_view().surfaces;
        spare_page saved = vidman_allocate_spare_page();
        vidman_copy_target_to_spare_page(saved);
        set(c.between);
        set(c.game);
        vidman_copy_spare_to_target_page(saved);
        EXPECT_EQ(target_page_bytes(), picture) << c.game.width << "x" << c.game.height << " code "
                                           << c.game.colour_code << " flip " << c.game.flip;
        // m refers to the live mode record, so this compares with the pitch of the mode set last,
        // not with a copy taken earlier.
        EXPECT_EQ(vidman_get_spare_page_pitch(saved), m.bytes_per_line);
        vidman_free_spare_page(saved);
        EXPECT_EQ(surf_view().surfaces, surfaces);  // none left behind
    }
}

// A spare page used in another mode is one of that mode; one kept past
// the display's end is freed without touching the display there is now.
TEST_F(PagesTest, SparePagesServeTheModeInForce)
{
    vidman_set_graphics(1, 640, 480, COLOUR_CODE_64K, 0, 1);
    spare_page saved = vidman_allocate_spare_page();
    vidman_copy_target_to_spare_page(saved);
    vidman_set_graphics(1, 320, 200, COLOUR_CODE_256, 0, 1);
    // The saved page belongs to the 640x480 mode. Copying it back now gives a cleared page of the
    // present mode, 320 bytes a row, instead of bytes laid out for the old one.
    vidman_copy_spare_to_target_page(saved);
    EXPECT_EQ(vidman_get_spare_page_pitch(saved), 320);
    EXPECT_EQ(target_page_bytes(), std::vector<uint8_t>(320 * 200, 0));
    vidman_shutdown();
    vidman_set_graphics(1, 320, 200, COLOUR_CODE_256, 0, 1);
    spare_page kept = vidman_allocate_spare_page();
    // saved outlived the display it was made for. kept is used after this release, to show that
    // the present display's surfaces were not disturbed.
    vidman_free_spare_page(saved);
    vidman_copy_target_to_spare_page(kept);
    vidman_free_spare_page(kept);
    // With both spare pages gone, the two surfaces are the mode's own.
    EXPECT_EQ(surf_view().surfaces, 2);
}

TEST_F(PagesTest, SparePageWithoutItsLockIsFatal)
{
    vidman_set_graphics(0, 320, 200, 256, 0, 0);
    win32_fail_call("surf_lock", SURF_ERR_GENERIC);
    [[maybe_unused]] exit_leaks_ignored ended_program;  // the record the fatal end leaves behind
    EXPECT_PLATFORM_FATAL(vidman_allocate_spare_page(), "lock_spare_page: Lock (Spare) Failed (8A010001)");
}

TEST_F(PagesTest, CopyFailuresNameTheOperation)
{
    vidman_set_graphics(1, 640, 480, COLOUR_CODE_256, 1, 1);
    const struct {
        int after;  // copies that succeed first
        const char* message;
    } cases[] = {
        {0, "vidman_page_flip: Blt (Attached) Failed (8A010001)"},
        {1, "vidman_page_flip: Blt Failed (8A010001)"},
    };
    for (const auto& c : cases) {
        // Lets c.after copies through and then fails one: a whole-screen flip makes two copies,
        // and the message tells which one failed.
        win32_fail_call("surf_blt", SURF_ERR_GENERIC, 1, c.after);
        EXPECT_PLATFORM_FATAL(vidman_page_flip(1, 0, 0, 0, 0), c.message);
        win32_clear_failures();
        // The mode is set anew after the fatal end, so the next case and the flip failure below
        // start from a working display.
        vidman_set_graphics(1, 640, 480, COLOUR_CODE_256, 1, 1);
    }
    win32_fail_call("surf_flip", SURF_ERR_GENERIC);
    EXPECT_PLATFORM_FATAL(vidman_page_flip(1, 0, 0, 0, 0), "vidman_page_flip: Flip Failed (8A010001)");
}

TEST_F(PagesTest, LostSurfacesAreRestoredAndClearedBeforeTheNextFrame)
{
    temp_directory directory;
    // WinLayer::SetUp has already started the platform without a serial file, so it is stopped and
    // started again with one. The temporary directory comes first because the file's name is
    // relative.
    stop_windows();
    win_options o;
    o.serial_path = "serial.out";
    start_windows(o);
    comm_enable();
    comm_init();
    vidman_set_graphics(1, 640, 480, COLOUR_CODE_256, 1, 1);
    draw([](int, int) { return uint8_t(4); });
    vidman_page_flip(1, 0, 0, 0, 0);
    // With nothing lost the call returns 0 and logs nothing; the single line expected in the
    // serial file at the end depends on that.
    EXPECT_EQ(restore_lost_pages(), 0);

    // The user switches away and back: the screen's memory was lost.
    win32_set_focus(false);
    win32_set_focus(true);
    EXPECT_EQ(vidman_pages_lost(), 1);
    EXPECT_EQ(restore_lost_pages(), 1);
    EXPECT_EQ(vidman_pages_lost(), 0);
    // Both buffers come back cleared, not with their old 4s, so the caller has to draw the whole
    // frame again after a return of 1.
    EXPECT_EQ(count_of(surf_front_pixels(), 0), 640 * 480);
    EXPECT_EQ(count_of(surf_back_pixels(), 0), 640 * 480);
    // The next frame is drawn completely again.
    draw([](int, int) { return uint8_t(4); });
    vidman_page_flip(1, 0, 0, 0, 0);
    EXPECT_EQ(count_of(surf_front_pixels(), 4), 640 * 480);
    comm_close();
    EXPECT_EQ(read_file("serial.out"), "restore_lost_pages: Primary and/or virtual pages lost\n\r");
}

TEST_F(PagesTest, LostVirtualSurfaceIsFatal)
{
    vidman_set_graphics(0, 320, 200, 256, 0, 0);
    // The true argument takes the virtual surface as well. That loss ends the run already in
    // vidman_pages_lost, before a restore is tried.
    surf_lose_surfaces(true);
    EXPECT_PLATFORM_FATAL(restore_lost_pages(), "vidman_pages_lost: Virtual Surface Lost!");
}

TEST_F(PagesTest, RestoreFailureShowsItsCodeInDecimal)
{
    vidman_set_graphics(0, 320, 200, 256, 0, 0);
    // Only the screen's surfaces are lost here, so the check for the virtual surface passes and
    // the failure comes from the restore itself.
    surf_lose_surfaces();
    win32_fail_call("surf_restore", 5);
    EXPECT_PLATFORM_FATAL(restore_lost_pages(), "vidman_restore: Restore (Primary) Failed (5)");
}

}  // namespace
