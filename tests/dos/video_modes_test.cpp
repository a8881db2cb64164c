// Mode list and mode set: VGA mode 13h and VESA modes (linear, banked,
// flipping) at 8 and 16 bits, the card's answers, and the shared queries.
#include "platform/common/common_state.h"
#include "platform/common/vidman.h"
#include "platform/dos/dos_platform.h"
#include "platform/dos/dos_video.h"
#include "platform/dos/vesa.h"
#include "platform/pc/tsc.h"
#include "tests/dos/dos_machine.h"

namespace {

using VideoModeTest = DosMachine;

// The layout a mode set is expected to end in. Banked is the one kind for which the card's linear
// buffer must be off. Flipping is the one kind with more than one page, and its drawing target is
// a page of video memory that does not persist.
enum class kind { linear, banked, flipping };

// A request and its expected outcome. flip is what the caller asks for and layout is what the card
// allows: the 640x480x8 banked row asks to flip and still ends up banked with one page.
struct vesa_case {
    const char* name;
    pc_card_config card;
    int width, height, colour_code, flip;
    int bios_mode;
    kind layout;
    int pages;
    int colours;
    // The masks lie 8 bits above the pixel's own bits and apply after the left shift. At 16 bits,
    // red 255 << 16 is 0xFF0000, the mask leaves 0xF80000, and 8 bits lower that is the pixel
    // value 0xF800.
    uint32_t red_mask, green_mask, blue_mask;
    int red_shift, green_shift, blue_shift;
};

// Each row boots a machine with its own card, sets the mode through the shared entry point and
// then compares three views of the result: the card's state, the shared mode record and the DOS
// layout.
TEST_F(VideoModeTest, VesaModesFillTheModeRecord)
{
    const vesa_case cases[] = {
        {"640x480x8 linear", pc_card_default(), 640, 480, 0, 0, 0x101, kind::linear, 1, 256, 0, 0, 0, 0, 0,
         0},
        {"640x480x8 flipping", pc_card_default(), 640, 480, 0, 1, 0x101, kind::flipping, 3, 256, 0, 0, 0, 0,
         0, 0},
        {"640x480x16 linear", pc_card_default(), 640, 480, 2, 0, 0x111, kind::linear, 1, 65536, 0xF80000,
         0x07E000, 0x001F00, 16, 11, 5},
        {"640x480x16 flipping", pc_card_default(), 640, 480, 2, 1, 0x111, kind::flipping, 3, 65536, 0xF80000,
         0x07E000, 0x001F00, 16, 11, 5},
        {"800x600x15", pc_card_default(), 800, 600, 1, 0, 0x113, kind::linear, 1, 32768, 0x7C0000, 0x03E000,
         0x001F00, 15, 10, 5},
        {"640x480x8 banked", pc_card_banked_only(), 640, 480, 0, 1, 0x101, kind::banked, 1, 256, 0, 0, 0, 0,
         0, 0},
        {"320x200x16 banked", pc_card_banked_only(), 320, 200, 2, 0, 0x10E, kind::banked, 1, 65536, 0xF80000,
         0x07E000, 0x001F00, 16, 11, 5},
    };
    for (const vesa_case& c : cases) {
        machine_options options;
        options.card = c.card;
        start_machine(options);
        // A failed set ends the test here, because the checks below would otherwise compare a
        // record that this row never filled.
        ASSERT_EQ(vidman_set_graphics(1, c.width, c.height, c.colour_code, c.flip, 1), 0) << c.name;
        const vidman_mode_record& m = platform_common.vidman_mode_info;
        const pc_video_state card = pc_video_get_state();
        EXPECT_EQ(card.mode, c.bios_mode) << c.name;
        EXPECT_EQ(card.linear_enabled, c.layout != kind::banked) << c.name;
        EXPECT_EQ(m.mode_set, 1) << c.name;
        EXPECT_EQ(m.width, c.width) << c.name;
        EXPECT_EQ(m.height, c.height) << c.name;
        EXPECT_EQ(m.colours, c.colours) << c.name;
        // 15-bit pixels take two bytes just as 16-bit ones do, so 800x600 with colour code 1 has
        // lines of 1600 bytes and a page of 960000.
        EXPECT_EQ(m.bytes_per_pixel, c.colour_code ? 2 : 1) << c.name;
        EXPECT_EQ(m.bytes_per_line, c.width * m.bytes_per_pixel) << c.name;
        EXPECT_EQ(m.page_size, m.bytes_per_line * c.height) << c.name;
        EXPECT_EQ(m.low_colour, c.colour_code == 0) << c.name;
        EXPECT_EQ(m.high_colour, c.colour_code != 0) << c.name;
        EXPECT_EQ(m.red_mask, c.red_mask) << c.name;
        EXPECT_EQ(m.green_mask, c.green_mask) << c.name;
        EXPECT_EQ(m.blue_mask, c.blue_mask) << c.name;
        EXPECT_EQ(m.red_shift, c.red_shift) << c.name;
        EXPECT_EQ(m.green_shift, c.green_shift) << c.name;
        EXPECT_EQ(m.blue_shift, c.blue_shift) << c.name;
        EXPECT_EQ(platform_dos.video.layout.flipping, c.layout == kind::flipping) << c.name;
        EXPECT_EQ(platform_dos.video.layout.banked, c.layout == kind::banked) << c.name;
        EXPECT_EQ(platform_dos.video.layout.page_count, c.pages) << c.name;
        EXPECT_EQ(vidman_can_flip(), c.layout == kind::flipping) << c.name;
        EXPECT_EQ(vidman_target_persists(), c.layout != kind::flipping) << c.name;
        // Flipping draws into page 1; otherwise into a memory back buffer.
        if (c.layout == kind::flipping)
            EXPECT_EQ(m.target_page_ptr, platform_dos.video.layout.pages[1]) << c.name;
        else
            EXPECT_EQ(m.target_page_ptr, platform_dos.video.layout.back_buffer.get()) << c.name;
        EXPECT_EQ(m.shade_floor, 0.17f) << c.name;
        // The clip corners are inclusive: a width of 640 gives x1 = 639.
        EXPECT_EQ(m.clip_rect.x1, c.width - 1) << c.name;
        EXPECT_EQ(m.clip_rect.y1, c.height - 1) << c.name;
        stop_machine();
    }
    // The last row stopped its machine, so one is started again and the test does not end without
    // a machine running.
    start_machine();
}

// The first argument, 0, selects mode 13h. The rest of the request would be a valid 640x480x16
// flipping mode on this card, so a record of 320x200 proves that it was not used.
TEST_F(VideoModeTest, Mode13h)
{
    EXPECT_EQ(vidman_set_graphics(0, 640, 480, 2, 1, 0), 0);  // the other values are ignored
    const vidman_mode_record& m = platform_common.vidman_mode_info;
    EXPECT_EQ(pc_video_get_state().mode, 0x13);
    EXPECT_EQ(m.width, 320);
    EXPECT_EQ(m.height, 200);
    EXPECT_EQ(m.colours, 256);
    EXPECT_EQ(m.bytes_per_line, 320);
    EXPECT_EQ(m.page_size, 64000);
    EXPECT_EQ(m.low_colour, 1);
    EXPECT_EQ(m.target_page_ptr, platform_dos.video.layout.back_buffer.get());
    // Drawing goes to the back buffer while the visible page is the VGA window at 0xA0000.
    EXPECT_EQ(platform_dos.video.layout.visible, pc_linear_ptr(0xA0000));
    EXPECT_FALSE(platform_dos.video.layout.vesa_mode);
    // The VGA palette holds six bits a channel, so an 8-bit level loses its two lowest: 255 >> 2
    // is 63.
    EXPECT_EQ(platform_dos.video.dac_shift, 2);
}

// The virtual clock tells a real mode set from a repeat, and a marker byte in the visible page
// shows that the repeat still clears it.
TEST_F(VideoModeTest, TheSameModeTwiceOnlyClearsTheScreen)
{
    struct repeat_case {
        int use_vesa, width, height, code, flip;
    };
    // Each row must differ from the mode the row before it left set. Otherwise its first call
    // would already be a repeat and miss the 0.3 s lower bound.
    const repeat_case cases[] = {{0, 320, 200, 0, 0}, {1, 640, 480, 0, 0}, {1, 640, 480, 2, 1}};
    for (const repeat_case& c : cases) {
        // The BIOS mode set is followed by a 0.3 s wait; the repeat has none.
        uint64_t start = pc_time_ns();
        ASSERT_EQ(vidman_set_graphics(c.use_vesa, c.width, c.height, c.code, c.flip, 0), 0);
        EXPECT_GE(pc_time_ns() - start, 300'000'000u);
        uint8_t* shown = platform_dos.video.layout.visible;
        shown[5] = 0x55;
        start = pc_time_ns();
        ASSERT_EQ(vidman_set_graphics(c.use_vesa, c.width, c.height, c.code, c.flip, 0), 0);
        EXPECT_LT(pc_time_ns() - start, 300'000'000u);
        EXPECT_EQ(platform_dos.video.layout.visible[5], 0);
    }
}

struct refusal_case {
    const char* name;
    pc_card_config card;
    int width, height, colour_code, flip;
};

// Changes only its own copy of the card. The high byte is the major version and the low byte the
// minor one, so 0x101 is 1.1.
pc_card_config with_version(pc_card_config card, uint16_t version)
{
    card.vbe_version = version;
    return card;
}

// Mode 13h is set first so that there is a mode to lose. A refused VESA request must return
// non-zero and leave both the card and the shared record as they were.
TEST_F(VideoModeTest, RequestsThatFindNoModeLeaveThePreviousMode)
{
    pc_card_config mode_x_only = pc_card_default();
    for (pc_vesa_mode& mode : mode_x_only.modes) {
        mode.linear = false;
        mode.windowed = false;
    }
    pc_card_config small_memory = pc_card_default();
    // 1 MiB is 1048576 bytes. One 640x480x16 page of 614400 bytes fits, but the three pages of a
    // flipping layout need 1843200.
    small_memory.memory_bytes = 1u << 20;
    for (pc_vesa_mode& mode : small_memory.modes)
        mode.image_pages = 5;  // more pages than the memory holds
    const refusal_case cases[] = {
        {"no VESA BIOS", pc_card_vga_only(), 640, 480, 0, 0},
        {"VBE 1.0", with_version(pc_card_default(), 0x100), 640, 480, 0, 0},
        {"high colour on VBE 1.1", with_version(pc_card_default(), 0x101), 640, 480, 2, 0},
        {"no such size", pc_card_default(), 1024, 768, 0, 0},
        {"24 bits", pc_card_default(), 640, 480, 3, 0},
        {"neither window nor linear buffer", mode_x_only, 640, 480, 0, 0},
        // The pages cannot all be mapped: the mode is not used.
        {"pages beyond video memory", small_memory, 640, 480, 2, 1},
    };
    for (const refusal_case& c : cases) {
        machine_options options;
        options.card = c.card;
        start_machine(options);
        ASSERT_EQ(vidman_set_graphics(0, 320, 200, 0, 0, 0), 0);
        EXPECT_NE(vidman_set_graphics(1, c.width, c.height, c.colour_code, c.flip, 1), 0) << c.name;
        EXPECT_EQ(pc_video_get_state().mode, 0x13) << c.name;
        // Catches a request that writes its size into the record before it is known to succeed:
        // the width would then be 640.
        EXPECT_EQ(platform_common.vidman_mode_info.width, 320) << c.name;
        stop_machine();
    }
    start_machine();
}

// Some versions are written with the minor digit one place higher. 0x110 is treated like 1.1, with
// 8 bits found and high colour refused, and 0x120 like 1.2, where high colour is found.
TEST_F(VideoModeTest, OldBiosVersions)
{
    struct version_case {
        uint16_t reported;
        int code;
        bool found;
    };
    const version_case cases[] = {
        {0x110, 0, true}, {0x110, 2, false}, {0x120, 2, true},
        {0x101, 0, true}, {0x100, 0, false}, {0x200, 1, true},
    };
    for (const version_case& c : cases) {
        machine_options options;
        options.card = with_version(pc_card_default(), c.reported);
        start_machine(options);
        EXPECT_EQ(vidman_set_graphics(1, 640, 480, c.code, 0, 1) == 0, c.found) << std::hex << c.reported;
        stop_machine();
    }
    start_machine();
}

// Before VBE 1.2 a BIOS may leave size and depth out of its mode information. A mode can then be
// offered only if its number is a known standard one, as 0x101 is for 640x480 at 8 bits.
TEST_F(VideoModeTest, BiosWithoutOptionalInformationStillOffersTheStandardModes)
{
    machine_options options;
    options.card = with_version(pc_card_default(), 0x101);
    options.card.optional_info = false;
    start_machine(options);
    EXPECT_EQ(vidman_set_graphics(1, 640, 480, 0, 0, 1), 0);
    EXPECT_EQ(pc_video_get_state().mode, 0x101);
    EXPECT_NE(vidman_set_graphics(1, 320, 240, 0, 0, 1), 0);  // not a standard mode
    // Only 0x100, 0x101 and 0x103 could be completed.
    EXPECT_EQ(vesa_listed_mode_count(), 3);
}

// image_pages counts the pages beyond the first, and flipping needs three in all. A value of 1
// means two pages, too few, so the request falls back to one page without flipping; 5 means six,
// of which three are used.
TEST_F(VideoModeTest, ImagePagesDecideFlipping)
{
    struct pages_case {
        int image_pages;
        bool flipping;
        int pages;
    };
    const pages_case cases[] = {{0, false, 1}, {1, false, 1}, {2, true, 3}, {5, true, 3}};
    for (const pages_case& c : cases) {
        machine_options options;
        for (pc_vesa_mode& mode : options.card.modes)
            mode.image_pages = c.image_pages;
        start_machine(options);
        ASSERT_EQ(vidman_set_graphics(1, 640, 480, 0, 1, 1), 0);
        EXPECT_EQ(platform_dos.video.layout.flipping, c.flipping) << c.image_pages;
        EXPECT_EQ(platform_dos.video.layout.page_count, c.pages) << c.image_pages;
        stop_machine();
    }
    start_machine();
}

TEST_F(VideoModeTest, ModesWithoutAWindowOrLinearBufferAreNeverListed)
{
    machine_options options;
    // With no linear buffer address, the window is the only way to reach video memory, so taking
    // it from the 16-bit modes leaves them unusable.
    options.card.lfb_physical = 0;
    for (pc_vesa_mode& mode : options.card.modes)
        mode.windowed = mode.bits != 16;
    start_machine(options);
    EXPECT_NE(vidman_set_graphics(1, 640, 480, 2, 0, 1), 0);
    EXPECT_EQ(vesa_listed_mode_count(), 14);  // the 8- and 15-bit modes
}

TEST_F(VideoModeTest, GeometryIsZeroWithoutAMode)
{
    // Gathers the queries in a fixed order, so one comparison covers them all; the expected lists
    // below must keep that order.
    auto queries = [] {
        return std::vector<int>{vidman_screen_width(),    vidman_screen_height(),  vidman_screen_colors(),
                                vidman_bytes_per_pixel(), vidman_bytes_per_line(), vidman_mode_set(),
                                vidman_is_lowcolor(),     vidman_is_hicolor()};
    };
    EXPECT_EQ(queries(), std::vector<int>(8, 0));
    EXPECT_EQ(vidman_get_target_page(), nullptr);
    ASSERT_EQ(vidman_set_graphics(1, 640, 480, 2, 0, 1), 0);
    EXPECT_EQ(queries(), (std::vector<int>{640, 480, 65536, 2, 1280, 1, 0, 1}));
    vidman_shutdown();
    EXPECT_EQ(queries(), std::vector<int>(8, 0));
    EXPECT_EQ(vidman_get_target_page(), nullptr);
    // Shut-down also returns the card to mode 3, the 80-column text mode.
    EXPECT_EQ(pc_video_get_state().mode, 3);
}

TEST_F(VideoModeTest, ClipRectangle)
{
    ASSERT_EQ(vidman_set_graphics(0, 320, 200, 0, 0, 0), 0);
    struct clip_case {
        vidman_rect given;
        vidman_rect stored;
    };
    // Put back before each case, so a request that is ignored shows as these values. They match
    // none of the other expected rectangles.
    const vidman_rect previous = {5, 6, 7, 8};
    const clip_case cases[] = {
        {{10, 20, 30, 40}, {10, 20, 30, 40}},
        {{30, 40, 10, 20}, {10, 20, 30, 40}},  // reversed corners
        {{-50, -50, 10, 10}, {0, 0, 10, 10}},  // clamped
        {{300, 150, 400, 300}, {300, 150, 319, 199}},
        {{-50, -50, -1, -1}, previous},  // wholly off screen
        {{320, 0, 400, 10}, previous},
        {{0, 200, 10, 300}, previous},
    };
    for (const clip_case& c : cases) {
        vidman_put_clip(&previous);
        vidman_set_clip(c.given.x0, c.given.y0, c.given.x1, c.given.y1);
        vidman_rect stored;
        vidman_get_clip(&stored);
        EXPECT_EQ(stored.x0, c.stored.x0);
        EXPECT_EQ(stored.y0, c.stored.y0);
        EXPECT_EQ(stored.x1, c.stored.x1);
        EXPECT_EQ(stored.y1, c.stored.y1);
    }
    // The last case left the previous rectangle in place, with its far corner at 7, 8, so 319 and
    // 199 can only come from the reset.
    vidman_reset_clip();
    EXPECT_EQ(platform_common.vidman_mode_info.clip_rect.x1, 319);
    EXPECT_EQ(platform_common.vidman_mode_info.clip_rect.y1, 199);
}

// A refused origin must change neither coordinate: 640, 5 has a valid y, yet y stays 20. The pixel
// address is a byte offset from the page given, here 6 + 2560 = 2566, and the origin is not added
// to it.
TEST_F(VideoModeTest, OriginAndPixelAddress)
{
    ASSERT_EQ(vidman_set_graphics(1, 640, 480, 2, 0, 1), 0);
    vidman_set_origin(10, 20);
    vidman_set_origin(640, 5);  // x equal to the width: nothing
    vidman_set_origin(5, -1);
    EXPECT_EQ(platform_common.vidman_mode_info.origin_x, 10);
    EXPECT_EQ(platform_common.vidman_mode_info.origin_y, 20);
    uint8_t* page = vidman_get_target_page();
    EXPECT_EQ(vidman_pixel_address(page, 3, 2), page + 3 * 2 + 2 * 1280);
}

// Each channel keeps its top bits. At 16 bits, 8, 4, 8 is the smallest step of each: 8 >> 3 = 1 at
// bit 11, 4 >> 2 = 1 at bit 5 and 8 >> 3 = 1 at bit 0, together 0x0821. Red 511 gives the same
// pixel as 255, since the mask drops the bit above the channel.
TEST_F(VideoModeTest, RgbToPixelPacksTheChannels)
{
    struct pixel_case {
        int code;
        int r, g, b;
        uint32_t pixel;
    };
    const pixel_case cases[] = {
        {2, 255, 255, 255, 0xFFFF}, {2, 255, 0, 0, 0xF800}, {2, 0, 255, 0, 0x07E0},
        {2, 0, 0, 255, 0x001F},     {2, 8, 4, 8, 0x0821},   {1, 255, 255, 255, 0x7FFF},
        {1, 255, 0, 0, 0x7C00},     {1, 0, 255, 0, 0x03E0}, {2, 256 + 255, 0, 0, 0xF800},
    };
    for (const pixel_case& c : cases) {
        // The packing depends on the mode that is set, so each case sets its own colour depth
        // before it converts.
        ASSERT_EQ(vidman_set_graphics(1, 640, 480, c.code, 0, 1), 0);
        EXPECT_EQ(vidman_rgb_to_pixel(c.r, c.g, c.b), c.pixel) << c.r << "," << c.g << "," << c.b;
    }
}

}  // namespace
