// Showing frames: page flipping, rectangle copies into a linear page and
// through the banked window, clearing, spare pages.
#include <cstring>

#include "platform/common/common_state.h"
#include "platform/common/vidman.h"
#include "platform/dos/dos_platform.h"
#include "platform/dos/dos_video.h"
#include "platform/dos/screenshot.h"
#include "platform/pc/dpmi.h"
#include "tests/dos/dos_machine.h"

namespace {

using PageTest = DosMachine;

// The byte the card holds at an offset of the page it shows.
uint8_t shown(uint32_t offset)
{
    const pc_video_state card = pc_video_get_state();
    return pc_video_memory()[card.display_start + offset];
}

// Writes to whichever page is the target at the time of the call. Where flips rotate the pages,
// repeated calls therefore fill different ones.
void fill_target(uint8_t value)
{
    std::memset(platform_common.vidman_mode_info.target_page_ptr, value,
                size_t(platform_common.vidman_mode_info.page_size));
}

TEST_F(PageTest, ThreePagesRotate)
{
    ASSERT_EQ(vidman_set_graphics(1, 640, 480, 0, 1, 1), 0);
    const dos_page_layout& l = platform_dos.video.layout;
    ASSERT_EQ(l.page_count, 3);
    const int page_size = platform_common.vidman_mode_info.page_size;
    // Page 1 is the first target, since the first flip displays it. Each flip then moves the
    // target on by one modulo 3: show 1 and draw 2, show 2 and draw 0, show 0 and draw 1, so the
    // fourth round repeats the first.
    const int shown_pages[] = {1, 2, 0, 1};
    const int next_targets[] = {2, 0, 1, 2};
    for (int i = 0; i < 4; ++i) {
        fill_target(uint8_t(10 + i));
        vidman_page_flip(0, 0, 0, 10, 10);
        EXPECT_EQ(l.displayed, shown_pages[i]);
        EXPECT_EQ(pc_video_get_state().display_start, uint32_t(shown_pages[i] * page_size));
        EXPECT_EQ(shown(1000), 10 + i);
        EXPECT_EQ(l.visible, l.pages[shown_pages[i]]);
        EXPECT_EQ(platform_common.vidman_mode_info.target_page_ptr, l.pages[next_targets[i]]);
    }
}

TEST_F(PageTest, WholeScreenFlipLeavesTheFrameInEveryPage)
{
    ASSERT_EQ(vidman_set_graphics(1, 640, 480, 2, 1, 1), 0);
    fill_target(0x42);
    vidman_page_flip(1, 0, 0, 0, 0);
    const dos_page_layout& l = platform_dos.video.layout;
    for (int k = 0; k < l.page_count; ++k)
        EXPECT_EQ(l.pages[k][platform_common.vidman_mode_info.page_size - 1], 0x42) << k;
    // A partial flip shows the whole target page; an off-screen one nothing.
    const int displayed = l.displayed;
    vidman_page_flip(0, -20, -20, -1, -1);
    EXPECT_EQ(l.displayed, displayed);
}

TEST_F(PageTest, UnhideCopiesIntoTheOtherPagesWhenFlipping)
{
    ASSERT_EQ(vidman_set_graphics(1, 640, 480, 0, 1, 1), 0);
    const dos_page_layout& l = platform_dos.video.layout;
    uint8_t* target = platform_common.vidman_mode_info.target_page_ptr;
    target[5 * 640 + 7] = 0x77;
    target[5 * 640 + 9] = 0x78;  // outside the rectangle
    vidman_unhide_area(7, 5, 8, 5);
    for (int k = 0; k < l.page_count; ++k) {
        if (k == l.target)
            continue;
        EXPECT_EQ(l.pages[k][5 * 640 + 7], 0x77) << k;
        EXPECT_EQ(l.pages[k][5 * 640 + 9], 0) << k;
    }
}

struct copy_case {
    const char* name;
    pc_card_config card;
    // A negative code selects mode 13h in the loop; otherwise it is passed on as the pixel format,
    // 0 for 8 bits and 2 for 16.
    int width, height, code;
};

// Flips and unhides of rectangles reach the screen, and only the rectangle.
TEST_F(PageTest, RectanglesReachTheScreen)
{
    const copy_case cases[] = {
        {"mode 13h", pc_card_default(), 320, 200, -1},
        {"linear 8 bit", pc_card_default(), 640, 480, 0},
        {"linear 16 bit", pc_card_default(), 640, 480, 2},
        {"banked 8 bit", pc_card_banked_only(), 640, 480, 0},
        {"banked 16 bit", pc_card_banked_only(), 800, 600, 2},
    };
    for (const copy_case& c : cases) {
        machine_options options;
        options.card = c.card;
        start_machine(options);
        ASSERT_EQ(c.code < 0 ? vidman_set_graphics(0, 320, 200, 0, 0, 0)
                             : vidman_set_graphics(1, c.width, c.height, c.code, 0, 1),
                  0)
            << c.name;
        const vidman_mode_record& m = platform_common.vidman_mode_info;
        // At the points expected to be missing on screen the pattern must not be 0, or blank
        // memory would pass for a copied byte. In the 8-bit modes the byte for (3, 100) is 3 + 300
        // + 1 = 304, stored as 48. Check this when moving a point.
        for (int y = 0; y < m.height; ++y)
            for (int x = 0; x < m.bytes_per_line; ++x)
                m.target_page_ptr[y * m.bytes_per_line + x] = uint8_t(x + 3 * y + 1);
        // Reversed corners are ordered; lines 100..104 cross the first bank end.
        vidman_page_flip(0, c.width - 2, 104, 4, 100);
        auto on_screen = [&](int x, int y) {
            const uint32_t offset = uint32_t(y * m.bytes_per_line + x * m.bytes_per_pixel);
            return shown(offset) == m.target_page_ptr[offset];
        };
        EXPECT_TRUE(on_screen(4, 100)) << c.name;
        EXPECT_TRUE(on_screen(c.width - 2, 104)) << c.name;
        EXPECT_TRUE(on_screen(c.width / 2, 102)) << c.name;
        // These points lie one pixel left of, one line above and one pixel right of the rectangle,
        // so a copy rounded outwards would fail.
        EXPECT_FALSE(on_screen(3, 100)) << c.name;
        EXPECT_FALSE(on_screen(4, 99)) << c.name;
        EXPECT_FALSE(on_screen(c.width - 1, 104)) << c.name;
        vidman_unhide_area(0, 0, 1, 1);
        EXPECT_TRUE(on_screen(1, 1)) << c.name;
        EXPECT_FALSE(on_screen(2, 2)) << c.name;
        // The first argument asks for the whole screen, so the zero corners do not limit the copy
        // and the bottom right pixel arrives too.
        vidman_page_flip(1, 0, 0, 0, 0);
        EXPECT_TRUE(on_screen(c.width - 1, c.height - 1)) << c.name;
        stop_machine();
    }
    start_machine();
}

TEST_F(PageTest, BankedLineCrossesIntoTheNextBank)
{
    machine_options options;
    options.card = pc_card_banked_only();
    start_machine(options);
    ASSERT_EQ(vidman_set_graphics(1, 640, 480, 0, 0, 1), 0);
    uint8_t* target = platform_common.vidman_mode_info.target_page_ptr;
    // Line 102 starts at 65,280: 256 bytes in bank 0, 384 in bank 1.
    for (int x = 0; x < 640; ++x)
        target[102 * 640 + x] = uint8_t(x | 1);
    vidman_page_flip(0, 0, 102, 639, 102);
    // Bytes 255 and 256 lie on the two sides of the bank end, at 65,535 and 65,536. The value x |
    // 1 is odd, so it cannot be mistaken for blank memory.
    for (int x : {0, 255, 256, 639})
        EXPECT_EQ(pc_video_memory()[102 * 640 + x], uint8_t(x | 1)) << x;
    EXPECT_EQ(platform_dos.video.layout.current_bank, 1);
}

TEST_F(PageTest, ClearScreen)
{
    struct clear_case {
        int target, displayed;
    };
    for (const clear_case c : {clear_case{1, 0}, clear_case{0, 1}, clear_case{1, 1}}) {
        ASSERT_EQ(vidman_set_graphics(1, 640, 480, 0, 0, 1), 0);
        fill_target(9);
        // This puts 9 on the screen as well. Both places hold 9 before the clear, so the effect of
        // each flag can be told apart.
        vidman_page_flip(1, 0, 0, 0, 0);
        vidman_clear_screen(c.target, c.displayed);
        EXPECT_EQ(platform_common.vidman_mode_info.target_page_ptr[123], c.target ? 0 : 9);
        EXPECT_EQ(shown(123), c.displayed ? 0 : 9);
    }
}

TEST_F(PageTest, SparePages)
{
    EXPECT_EQ(vidman_allocate_spare_page(), nullptr);
    vidman_free_spare_page(nullptr);
    ASSERT_EQ(vidman_set_graphics(1, 640, 480, 2, 0, 1), 0);
    spare_page page = vidman_allocate_spare_page();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(vidman_get_spare_page_pitch(page), 1280);
    EXPECT_EQ(vidman_get_spare_page_ptr(page)[1280 * 480 - 1], 0);
    fill_target(0x31);
    vidman_copy_target_to_spare_page(page);
    EXPECT_EQ(vidman_get_spare_page_ptr(page)[1280 * 480 - 1], 0x31);
    fill_target(0);
    vidman_copy_spare_to_target_page(page);
    EXPECT_EQ(platform_common.vidman_mode_info.target_page_ptr[1280 * 480 - 1], 0x31);

    // A page of a smaller mode is copied only as far as it reaches.
    ASSERT_EQ(vidman_set_graphics(0, 320, 200, 0, 0, 0), 0);
    // This page has 320 * 200 = 64,000 bytes, so offset 64000 of the larger target is the first
    // byte past its reach and must keep 0x22 after both copies.
    spare_page small = vidman_allocate_spare_page();
    ASSERT_EQ(vidman_set_graphics(1, 800, 600, 2, 0, 1), 0);
    fill_target(0x22);
    vidman_copy_target_to_spare_page(small);
    vidman_copy_spare_to_target_page(small);
    EXPECT_EQ(platform_common.vidman_mode_info.target_page_ptr[64000], 0x22);
    // Both pages have outlived the mode they were allocated in; setting a mode does not release
    // them, so their holder must.
    vidman_free_spare_page(small);
    vidman_free_spare_page(page);
}

TEST_F(PageTest, NothingHappensWithoutAMode)
{
    vidman_page_flip(1, 0, 0, 0, 0);
    vidman_unhide_area(0, 0, 10, 10);
    vidman_clear_screen(1, 1);
    vidman_start_render();
    vidman_end_render();
    EXPECT_EQ(restore_lost_pages(), 0);
    EXPECT_EQ(vidman_get_target_page(), nullptr);
}

}  // namespace

namespace {

TEST_F(PageTest, ScreenshotOfTheDrawTarget)
{
    temp_directory directory;
    write_screenshot();  // without a mode: nothing
    EXPECT_EQ(read_file("drel0.bmp"), "");
    ASSERT_EQ(vidman_set_graphics(1, 320, 200, 2, 0, 1), 0);
    uint8_t* target = platform_common.vidman_mode_info.target_page_ptr;
    const uint32_t red = vidman_rgb_to_pixel(255, 0, 0), blue = vidman_rgb_to_pixel(0, 0, 255);
    target[0] = uint8_t(red);  // top left
    target[1] = uint8_t(red >> 8);
    target[199 * 640] = uint8_t(blue);  // bottom left
    target[199 * 640 + 1] = uint8_t(blue >> 8);
    write_screenshot();
    // Nothing is drawn between the two calls, so the second file, under the next number, must
    // match the first byte for byte.
    write_screenshot();
    const std::string bmp = read_file("drel0.bmp");
    // The headers take 54 bytes and each pixel three. A row of 960 bytes is a multiple of four and
    // needs no padding, so the file has 192,054 bytes.
    ASSERT_EQ(bmp.size(), 54u + 3 * 320 * 200);
    EXPECT_EQ(bmp.substr(0, 2), "BM");
    EXPECT_EQ(uint8_t(bmp[28]), 24);
    // Bottom row first, blue-green-red.
    EXPECT_EQ(bmp.substr(54, 3), std::string("\xF8\0\0", 3));
    // The length is given because the bytes include zeros, where a plain C string would end. Full
    // red reads back as 0xF8, not 0xFF: its five bits, 31, are shifted left by 3 and the low bits
    // stay zero.
    EXPECT_EQ(bmp.substr(54 + 3 * 320 * 199, 3), std::string("\0\0\xF8", 3));
    EXPECT_EQ(read_file("drel1.bmp"), bmp);
}

}  // namespace
