// The video manager's back end over two in-memory pages.
#include <cstdio>
#include <cstring>

#include "platform/common/colour_tables.h"
#include "platform/common/common_state.h"
#include "platform/common/vidman.h"
#include "tests/support/fake_platform/fake_platform.h"

video_stand_in video_stand_in_state;

// The record behind the spare_page handle. It keeps its own pitch, taken from the mode in force
// when it was allocated.
struct spare_page_record {
    std::vector<uint8_t> pixels;
    int pitch;
};

namespace {

// Refers to the public state itself, so what a test sets there is seen here at once, and the reset
// assigns through it.
video_stand_in& st = video_stand_in_state;

// Formats that use fewer than seven numbers leave the rest unread. Text beyond 159 characters is
// cut off.
void log_line(const char* format, int a = 0, int b = 0, int c = 0, int d = 0, int e = 0, int f = 0, int g = 0)
{
    char text[160];
    std::snprintf(text, sizeof text, format, a, b, c, d, e, f, g);
    st.log.emplace_back(text);
}

// Describes the mode and makes both pages anew, black. A 640x480 mode in 64K colours has 2 bytes
// per pixel, 1280 bytes per line and 614400 bytes per page.
void fill_mode(int width, int height, int colour_code)
{
    vidman_mode_record& m = platform_common.vidman_mode_info;
    m = {};
    m.mode_set = 1;
    m.width = width;
    m.height = height;
    m.bytes_per_pixel = colour_code == COLOUR_CODE_256 ? 1 : 2;
    m.colours = colour_code == COLOUR_CODE_256 ? 256 : colour_code == COLOUR_CODE_32K ? 32768 : 65536;
    m.bytes_per_line = width * m.bytes_per_pixel;
    m.page_size = m.bytes_per_line * height;
    m.low_colour = colour_code == COLOUR_CODE_256;
    m.high_colour = !m.low_colour;
    if (colour_code == COLOUR_CODE_32K) {
        // The arguments are a channel's lowest bit and its width: 5-5-5 here, while the 64K mode
        // gives green a sixth bit and so moves red up to bit 11.
        vidman_channel_layout(10, 5, m.red_shift, m.red_mask);
        vidman_channel_layout(5, 5, m.green_shift, m.green_mask);
        vidman_channel_layout(0, 5, m.blue_shift, m.blue_mask);
    } else if (colour_code == COLOUR_CODE_64K) {
        vidman_channel_layout(11, 5, m.red_shift, m.red_mask);
        vidman_channel_layout(5, 6, m.green_shift, m.green_mask);
        vidman_channel_layout(0, 5, m.blue_shift, m.blue_mask);
    }
    st.target.assign(size_t(m.page_size), 0);
    st.screen.assign(size_t(m.page_size), 0);
    // Taken after the assign, which may move the buffer; a target pointer kept from an earlier
    // mode is no longer valid.
    m.target_page_ptr = st.target.data();
    vidman_reset_view_state();
}

}  // namespace

// Returns 0 on success and 1 on failure. A VESA mode must match an entry of vesa_modes in width,
// height and colour code; without VESA the call succeeds and sets 320x200 in 256 colours, whatever
// size was asked. A refused request is still logged and leaves the current mode alone.
int vidman_set_graphics(int use_vesa, int width, int height, int colour_code, int page_flip, int flag)
{
    bool ok = !use_vesa;
    if (use_vesa)
        for (const auto& m : st.vesa_modes)
            ok = ok || (m.width == width && m.height == height && m.colour_code == colour_code);
    log_line("set_graphics %d %dx%d code %d flip %d flag %d = %d", use_vesa, width, height, colour_code,
             page_flip, flag, ok ? 0 : 1);
    if (!ok)
        return 1;
    if (use_vesa)
        fill_mode(width, height, colour_code);
    else
        fill_mode(320, 200, COLOUR_CODE_256);
    return 0;
}

// Only the mode record is closed; the two pages keep their contents.
void vidman_shutdown()
{
    platform_common.vidman_mode_info.mode_set = 0;
    platform_common.vidman_mode_info.target_page_ptr = nullptr;
}

void vidman_clear_screen(int clear_target, int clear_displayed)
{
    log_line("clear_screen %d %d", clear_target, clear_displayed);
    if (clear_target)
        std::fill(st.target.begin(), st.target.end(), uint8_t(0));
    if (clear_displayed)
        std::fill(st.screen.begin(), st.screen.end(), uint8_t(0));
}

// Copies the full page even when a rectangle is given; the rectangle shows up only in the log. The
// target keeps its picture, which is why vidman_target_persists answers 1.
void vidman_page_flip(int whole_screen, int x0, int y0, int x1, int y1)
{
    log_line("page_flip %d %d,%d-%d,%d", whole_screen, x0, y0, x1, y1);
    st.screen = st.target;
    if (platform_common.vidman_mode_info.high_colour && !st.target.empty()) {
        uint16_t p;
        std::memcpy(&p, st.target.data(), 2);
        // The red mask and shift apply to a pixel moved up by eight bits, so the pixel is widened
        // to 32 bits first to keep its top bits.
        const uint32_t p8 = uint32_t(p) << 8;
        st.flip_red.push_back(int((p8 & platform_common.vidman_mode_info.red_mask) >>
                                  platform_common.vidman_mode_info.red_shift));
    }
    video_clock_flip();
}

void vidman_unhide_area(int x0, int y0, int x1, int y1) { log_line("unhide %d,%d-%d,%d", x0, y0, x1, y1); }

uint8_t* vidman_get_target_page() { return platform_common.vidman_mode_info.target_page_ptr; }

void vidman_start_render() {}
void vidman_end_render() {}
int vidman_target_persists() { return 1; }
int vidman_can_flip() { return 0; }
int restore_lost_pages() { return 0; }

// The page starts zeroed and belongs to the caller until vidman_free_spare_page deletes it.
spare_page vidman_allocate_spare_page()
{
    log_line("spare_page allocate");
    return new spare_page_record{std::vector<uint8_t>(size_t(platform_common.vidman_mode_info.page_size)),
                                 platform_common.vidman_mode_info.bytes_per_line};
}

void vidman_free_spare_page(spare_page page)
{
    log_line("spare_page free");
    delete page;
}

// Copies as many bytes as the spare page holds, here and in the copy back, so the target must not
// have become smaller since the allocation.
void vidman_copy_target_to_spare_page(spare_page page)
{
    std::memcpy(page->pixels.data(), st.target.data(), page->pixels.size());
}

void vidman_copy_spare_to_target_page(spare_page page)
{
    std::memcpy(st.target.data(), page->pixels.data(), page->pixels.size());
}

uint8_t* vidman_get_spare_page_ptr(spare_page page) { return page->pixels.data(); }
int vidman_get_spare_page_pitch(spare_page page) { return page->pitch; }

// Keeps just byte 3 of the upload, so the palette must have at least four bytes; the second
// argument is ignored.
void set_hardware_palette(const uint8_t* palette, int) { st.palette_uploads.push_back(palette[3]); }

vidman_palette_range vidman_reserve_palette_entries(uint8_t*, int, int) { return {0, PALETTE_ENTRIES - 1}; }

// Frees the pages, so the mode record with its pointer into them is cleared as well. Modes and
// clock steps are to be set after this call.
void video_stand_in_reset()
{
    st = video_stand_in{};
    platform_common.vidman_mode_info = {};
    video_clock_reset();
}
