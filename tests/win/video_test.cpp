// The video manager over the display-surface library: mode sets, page
// flipping choices, the nested lock, lost surfaces and failing calls.
#include <cstring>

#include "platform/common/colour_tables.h"
#include "platform/common/common_state.h"
#include "platform/common/vidman.h"
#include "platform/pc/video.h"
#include "platform/win/win_platform.h"
#include "platform/win/win_video.h"
#include "platform/win32/desktop.h"
#include "platform/win32/system.h"
#include "tests/win/win_fixture.h"

namespace {

using VideoTest = WinLayer;

// Fixes the first and last arguments at 1, so a test varies just size, colour code and flip wish;
// a test that needs another first argument calls vidman_set_graphics itself. The tests take a
// result of 0 as success.
int set_mode(int width, int height, int colour_code, int flip)
{
    return vidman_set_graphics(1, width, height, colour_code, flip, 1);
}

TEST_F(VideoTest, ModeFillsTheModeRecord)
{
    // An assert, because the record checked below means nothing if the mode was refused.
    ASSERT_EQ(set_mode(640, 480, COLOUR_CODE_64K, 0), 0);
    const vidman_mode_record& m = platform_common.vidman_mode_info;
    EXPECT_EQ(m.mode_set, 1);
    EXPECT_EQ(m.width, 640);
    EXPECT_EQ(m.colours, 65536);
    EXPECT_EQ(m.bytes_per_pixel, 2);
    // 640 pixels of 2 bytes give 1280 bytes a line, so this mode has no padding between lines.
    EXPECT_EQ(m.bytes_per_line, 1280);
    EXPECT_EQ(m.page_size, 1280 * 480);
    EXPECT_EQ(m.high_colour, 1);
    // 5-6-5: red at bit 11, 5 wide.
    EXPECT_EQ(m.red_shift, 16);
    // Each shift is the field's lowest bit plus its width: red 11 + 5 = 16, green 5 + 6 = 11, blue
    // 0 + 5 = 5. The masks are the pixel's own masks moved up 8 bits: red 0xF800 becomes 0xF80000,
    // green 0x7E0 becomes 0x7E000.
    EXPECT_EQ(m.red_mask, 0xF8u << 8 << 8);
    EXPECT_EQ(m.green_shift, 11);
    EXPECT_EQ(m.green_mask, 0x3Fu << 5 << 8);
    EXPECT_EQ(m.blue_shift, 5);
    // The pointer is set only while a render lock is held, and a mode set leaves none.
    EXPECT_EQ(m.target_page_ptr, nullptr);
    EXPECT_EQ(m.shade_floor, 0.17f);
    EXPECT_EQ(win32_show_cursor(true), 0);  // the mode hid it at exactly -1
}

// The setup program offers the PC card's modes for both games: each one,
// flipped or not, is a display mode here (at 16 bits for 15).
TEST_F(VideoTest, EveryModeOfThePcCardIsSet)
{
    // The modes follow one another with no shutdown between them, so each set must also replace
    // the mode and surfaces of the one before.
    for (const pc_vesa_mode& mode : pc_card_default().modes)
        for (const int flip : {0, 1}) {
            // Any depth other than 8 or 15 is asked for as 64K colours.
            const int colour_code = mode.bits == 8    ? COLOUR_CODE_256
                                    : mode.bits == 15 ? COLOUR_CODE_32K
                                                      : COLOUR_CODE_64K;
            SCOPED_TRACE(std::to_string(mode.width) + "x" + std::to_string(mode.height) + "x" +
                         std::to_string(mode.bits) + " flip " + std::to_string(flip));
            // A refused mode ends the whole test here; the trace above tells which mode and flip
            // it was.
            ASSERT_EQ(set_mode(mode.width, mode.height, colour_code, flip), 0);
            // Asks the display library what is shown, not the manager's own record, so a record
            // filled in without a real mode change would not pass.
            const surf_display_view shown = surf_view();
            EXPECT_EQ(shown.width, mode.width);
            EXPECT_EQ(shown.height, mode.height);
            EXPECT_EQ(shown.bits, mode.bits == 8 ? 8 : 16);
        }
}

TEST_F(VideoTest, WithoutVesaTheVgaModeIsSet)
{
    // The result is not checked; the record below must show that the mode was set.
    vidman_set_graphics(0, 320, 200, 256, 0, 0);
    EXPECT_EQ(platform_common.vidman_mode_info.width, 320);
    EXPECT_EQ(platform_common.vidman_mode_info.colours, 256);
}

TEST_F(VideoTest, AskingTwiceForTheSameModeKeepsTheSurfaces)
{
    set_mode(640, 480, COLOUR_CODE_256, 0);
    // Kept just to compare addresses. They must not be followed after another mode set, which may
    // have released the surfaces.
    const surf_surface* primary = platform_win.video.primary;
    const surf_surface* virtual_page = platform_win.video.virtual_page;
    set_mode(640, 480, COLOUR_CODE_256, 0);
    EXPECT_EQ(platform_win.video.primary, primary);
    EXPECT_EQ(platform_win.video.virtual_page, virtual_page);
    set_mode(640, 480, COLOUR_CODE_256, 1);  // another flip wish: new surfaces
    // Checks the flipping state and not the addresses, since a new surface may land where a
    // released one was.
    EXPECT_EQ(platform_win.video.page_flipping, 1);
    set_mode(640, 480, COLOUR_CODE_64K, 1);
    EXPECT_EQ(platform_common.vidman_mode_info.colours, 65536);
}

TEST_F(VideoTest, RebootKeysOnlyAtFullSizeWithoutFlipping)
{
    const struct {
        int width, height, flip;
        bool reboot;
    } cases[] = {{640, 480, 0, true}, {320, 200, 0, false}, {640, 480, 1, false}};
    for (const auto& c : cases) {
        // Each case starts with no display, so the cooperative level read below is the one its own
        // mode chose. In the first round there is nothing to shut down yet.
        vidman_shutdown();
        set_mode(c.width, c.height, COLOUR_CODE_256, c.flip);
        // Masking and comparing with 0 turns the flag into a bool that can be compared with the
        // expected one. Full size with flipping and small size without it must both leave the flag
        // clear.
        EXPECT_EQ((surf_view().cooperative_level & SURF_COOP_ALLOW_REBOOT) != 0, c.reboot)
            << c.width << "x" << c.height << " flip " << c.flip;
        EXPECT_TRUE(surf_view().cooperative_level & SURF_COOP_ALLOW_MODE_X);
    }
}

TEST_F(VideoTest, BackBufferInSystemMemoryGetsNoFlipping)
{
    // The option must be in place before the mode set, which decides there whether to flip.
    surf_options o = surf_default_options();
    o.back_buffer_in_system_memory = true;
    surf_set_options(o);
    set_mode(640, 480, COLOUR_CODE_256, 1);
    // Flipping was asked for with 1, yet the mode is set without it and without a back buffer, and
    // no error is reported.
    EXPECT_EQ(platform_win.video.page_flipping, 0);
    EXPECT_EQ(platform_win.video.back_buffer, nullptr);
    EXPECT_EQ(vidman_can_flip(), 0);
}

TEST_F(VideoTest, ModeXFlipsEvenUnasked)
{
    set_mode(320, 240, COLOUR_CODE_256, 0);
    EXPECT_EQ(platform_win.video.mode_x, 1);
    // The wish was 0, but this mode flips all the same. vidman_can_flip still answers 0 below, so
    // it must not be read as a copy of page_flipping.
    EXPECT_EQ(platform_win.video.page_flipping, 1);
    EXPECT_NE(platform_win.video.back_buffer, nullptr);
    EXPECT_EQ(vidman_can_flip(), 0);
}

TEST_F(VideoTest, NestedRenderLocksNeedAsManyUnlocks)
{
    set_mode(320, 200, COLOUR_CODE_256, 0);
    vidman_start_render();
    // The depth runs 1, 2, 1, 0. The pointer must stay the same through the inner pair and become
    // null only at the last unlock.
    uint8_t* page = vidman_get_target_page();
    vidman_start_render();
    EXPECT_EQ(vidman_get_target_page(), page);
    vidman_end_render();
    EXPECT_EQ(platform_common.vidman_mode_info.target_page_ptr, page);
    vidman_end_render();
    EXPECT_EQ(platform_common.vidman_mode_info.target_page_ptr, nullptr);
    vidman_end_render();  // one too many changes nothing
    EXPECT_PLATFORM_FATAL(vidman_get_target_page(),
                          "vidman_get_target_page: target_page_ptr == NULL: Cannot derive pointer "
                          "to unlocked surface!");
}

TEST_F(VideoTest, CopiesKeepTheLockDepth)
{
    set_mode(320, 200, COLOUR_CODE_256, 0);
    vidman_start_render();
    vidman_start_render();
    // The flip and the palette change run at depth 2 and must leave the depth at 2 with a page
    // still locked. Only a non-null pointer is checked, so the test does not promise an unchanged
    // address.
    vidman_page_flip(1, 0, 0, 0, 0);
    // The temporary vector lives until the end of this statement, so its 768 bytes (256 entries of
    // 3) outlast the call.
    set_hardware_palette(std::vector<uint8_t>(768, 0).data(), 1);
    EXPECT_EQ(platform_win.video.lock_count, 2);
    EXPECT_NE(platform_common.vidman_mode_info.target_page_ptr, nullptr);
    vidman_end_render();
    vidman_end_render();
}

TEST_F(VideoTest, LockFailureNamesTheCaller)
{
    set_mode(320, 200, COLOUR_CODE_256, 0);
    // Armed after the mode set, so that the lock that fails is the one vidman_start_render takes.
    win32_fail_call("surf_lock", SURF_ERR_GENERIC);
    EXPECT_PLATFORM_FATAL(vidman_start_render(), "vidman_start_render: Lock (Virtual) Failed (8A010001)");
}

TEST(VideoFailures, EachFailingCallOfTheModeSetHasItsMessage)
{
    // The counts in "after" follow the order of calls inside the mode set. With flip 1 the second
    // surface created is the complex primary; with flip 0 the third is the virtual page. An added
    // or moved call there shifts these numbers.
    const struct {
        const char* call;
        int after;  // calls of it that succeed first
        int flip;
        const char* message;
    } cases[] = {
        {"surf_display_create", 0, 0, "DirectDrawCreate Failed (8A010001)"},
        {"surf_set_cooperative_level", 0, 0, "SetCooperativeLevel Failed (8A010001)"},
        {"surf_set_display_mode", 0, 0, "SetDisplayMode Failed (8A010001)"},
        {"surf_create_surface", 0, 0, "CreateSurface (Primary) Failed (8A010001)"},
        {"surf_get_description", 0, 0, "GetSurfaceDesc (Primary) Failed (8A010001)"},
        {"surf_get_caps", 0, 0, "GetCaps Failed (8A010001)"},
        {"surf_create_surface", 1, 1, "CreateSurface (Complex Primary) Failed (8A010001)"},
        {"surf_get_description", 1, 1, "GetSurfaceDesc (Complex Primary) Failed (8A010001)"},
        {"surf_get_attached", 0, 1, "GetAttachedSurface (Complex Attached) Failed (8A010001)"},
        {"surf_get_description", 2, 1, "GetSurfaceDesc (Complex Attached) Failed (8A010001)"},
        {"surf_create_surface", 2, 0, "CreateSurface (Virtual) Failed (8A010001)"},
        {"surf_get_description", 2, 0, "GetSurfaceDesc (Virtual) Failed (8A010001)"},
        {"surf_get_pixel_format", 0, 0, "GetPixelFormat Failed (8A010001)"},
    };
    for (const auto& c : cases) {
        // A fatal report leaves the mode set half done, so each case gets a layer of its own; this
        // is why the test does not use the fixture class.
        start_windows();
        // Fails one call after c.after good ones: with 1, the first surf_create_surface succeeds
        // and the second returns the error.
        win32_fail_call(c.call, SURF_ERR_GENERIC, 1, c.after);
        EXPECT_PLATFORM_FATAL(set_mode(640, 480, COLOUR_CODE_64K, c.flip),
                              std::string("vidman_set_graphics: ") + c.message)
            << c.call << " after " << c.after;
        // The box came after the screen was given back to the desktop.
        EXPECT_FALSE(surf_view().exists);
        // Reached even when a check above fails, because those are expectations and not asserts,
        // so the next case starts clean.
        stop_windows();
    }
}

TEST_F(VideoTest, SystemColoursKeptRefuseAPaletteThatUsesThem)
{
    uint8_t palette[PALETTE_BYTES] = {};
    // Byte 16 is the green of entry 5. One non-zero component is enough to count the entry as
    // used.
    palette[3 * 5 + 1] = 1;
    EXPECT_PLATFORM_FATAL(vidman_init_palette(palette, 255, 255, 255, 0.17f, 1, 1, 0, 1),
                          "vidman_init_palette: First 10 entries of palette are used!");
    // Cleared again, because the first ten entries are checked before the last ten and would hide
    // the second message.
    palette[3 * 5 + 1] = 0;
    // Byte 750 is the red of entry 250, inside the last ten, 246 to 255.
    palette[3 * 250] = 7;
    EXPECT_PLATFORM_FATAL(vidman_init_palette(palette, 255, 255, 255, 0.17f, 1, 1, 0, 1),
                          "vidman_init_palette: Last 10 entries of palette are used!");
    // The tables of another palette are made without the check.
    uint8_t table[PALETTE_ENTRIES][4];
    vidman_make_palette_tables(palette, 255, 255, 255, 0.17f, 1, table, nullptr, nullptr);
    // The system's colours replace the used entry.
    EXPECT_EQ(table[250][0], 0);
    EXPECT_EQ(table[255][0], 255);
}

TEST_F(VideoTest, ReservedEntriesGoToTheSystem)
{
    set_mode(320, 200, COLOUR_CODE_256, 0);
    uint8_t palette[PALETTE_BYTES] = {};
    // Sets just the red of entries 10 to 245, leaving the ten at each end black so that the check
    // for used entries passes.
    for (int k = 10; k < 246; ++k)
        palette[3 * k] = uint8_t(k);
    vidman_init_palette(palette, 255, 255, 255, 0.17f, 1, 1, 1, 1);
    EXPECT_EQ(vidman_get_palette_range().first, 10);
    EXPECT_EQ(vidman_get_palette_range().last, 245);
    const std::vector<uint8_t> shown = surf_front_palette();
    // An assert, because the slices below would run out of bounds on a shorter palette.
    ASSERT_EQ(shown.size(), 768u);
    uint8_t system[3 * 256];
    win32_system_palette_entries(0, 256, system);
    // Ten entries of 3 bytes make 30. The last ten start at byte 3 * 246 = 738.
    EXPECT_EQ(std::vector<uint8_t>(shown.begin(), shown.begin() + 30),
              std::vector<uint8_t>(system, system + 30));
    EXPECT_EQ(std::vector<uint8_t>(shown.end() - 30, shown.end()),
              std::vector<uint8_t>(system + 738, system + 768));
    EXPECT_EQ(shown[3 * 100], 100);

    // Without keeping them: black at 0, white at 255, range 1..254.
    palette[0] = 9;
    // The last argument, now 0, gives up the system's colours. Entry 0 may then be used, but its 9
    // is shown as 0 all the same.
    vidman_init_palette(palette, 255, 255, 255, 0.17f, 1, 1, 1, 0);
    EXPECT_EQ(vidman_get_palette_range().first, 1);
    EXPECT_EQ(vidman_get_palette_range().last, 254);
    const std::vector<uint8_t> all = surf_front_palette();
    EXPECT_EQ(all[0], 0);
    // Byte 765 is the red of entry 255, which is 0 in the palette passed in.
    EXPECT_EQ(all[765], 255);
}

TEST_F(VideoTest, ShutdownReleasesEverything)
{
    set_mode(640, 480, COLOUR_CODE_256, 1);
    // Taken while the display exists and freed after it is gone, so freeing must not depend on a
    // live display.
    spare_page spare = vidman_allocate_spare_page();
    vidman_shutdown();
    EXPECT_FALSE(surf_view().exists);
    EXPECT_EQ(platform_common.vidman_mode_info.mode_set, 0);
    vidman_shutdown();  // twice is harmless
    // A spare page kept past the display's end is still freed safely.
    vidman_free_spare_page(spare);
}

}  // namespace
