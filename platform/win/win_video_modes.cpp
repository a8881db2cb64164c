// The mode set over the display-surface library, shut-down, lost
// surfaces, the cursor and the lock of the virtual surface.
#include <bit>
#include <cstring>

#include "platform/common/colour_tables.h"
#include "platform/common/common_state.h"
#include "platform/common/error_report.h"
#include "platform/common/vidman.h"
#include "platform/win/win_entry.h"
#include "platform/win/win_platform.h"
#include "platform/win/win_video.h"

namespace {

constexpr const char* SET_GRAPHICS = "vidman_set_graphics";
constexpr float DEFAULT_SHADE_FLOOR = 0.17f;
constexpr int CURSOR_SIZE = 32;

// The all-black palette a mode starts with: the system's entries when it
// keeps them, else black with entry 255 white.
void show_black_palette()
{
    // Zeroed at the start, so entries not written below are black; with system colours kept,
    // read_system_palette fills in theirs.
    uint8_t palette[PALETTE_BYTES] = {};
    const int keep = vidman_palette_keeps_system_colours();
    if (keep)
        read_system_palette(palette);
    else
        palette[3 * 255] = palette[3 * 255 + 1] = palette[3 * 255 + 2] = 255;
    set_hardware_palette(palette, keep);
}

// Takes the result of a display-surface call and reports anything but SURF_OK as fatal under the
// mode set's name. The code after a check uses the surface or description just asked for, so it
// relies on the report not coming back.
void check(int32_t result, const char* message)
{
    if (result != SURF_OK)
        FatalErrorMessageBox(SET_GRAPHICS, message, unsigned(result));
}

// Releases what belongs to a mode but leaves the display itself, so partial_shutdown can use it
// between modes and vidman_shutdown before it drops the display. Pointers are cleared as they go,
// which makes a second call harmless.
void release_surfaces()
{
    win_video_state& v = platform_win.video;
    if (v.palette) {
        surf_palette_release(v.palette);
        v.palette = nullptr;
    }
    if (v.virtual_page) {
        // The pointer, not the count, tells whether the surface is really locked; the unlock has
        // to come before the release.
        if (v.locked_ptr)
            surf_unlock(v.virtual_page);
        surf_release(v.virtual_page);
        v.virtual_page = nullptr;
    }
    v.lock_count = 0;
    v.locked_ptr = nullptr;
    platform_common.vidman_mode_info.target_page_ptr = nullptr;
    // The back buffer goes with the primary surface.
    v.back_buffer = nullptr;
    if (v.primary) {
        surf_release(v.primary);
        v.primary = nullptr;
    }
}

void create_display(int width, int page_flip)
{
    win_video_state& v = platform_win.video;
    check(surf_display_create(&v.display), "DirectDrawCreate Failed (%X)");
    win32_set_foreground_window(platform_win.main_window);
    uint32_t level = SURF_COOP_FULLSCREEN | SURF_COOP_EXCLUSIVE | SURF_COOP_ALLOW_MODE_X;
    // The reboot flag goes with wide modes that do not flip: 640 without flipping gets it, 320 or
    // any flipping request does not.
    if (width >= 640 && !page_flip)
        level |= SURF_COOP_ALLOW_REBOOT;
    check(surf_set_cooperative_level(v.display, platform_win.main_window, level),
          "SetCooperativeLevel Failed (%X)");
}

// Used twice in a mode set: first as a probe for mode X, then for the real primary when frames are
// not flipped.
void create_plain_primary()
{
    win_video_state& v = platform_win.video;
    surf_description wanted;
    wanted.caps = SURF_CAPS_PRIMARY;
    check(surf_create_surface(v.display, wanted, &v.primary), "CreateSurface (Primary) Failed (%X)");
    check(surf_get_description(v.primary, &v.primary_description), "GetSurfaceDesc (Primary) Failed (%X)");
}

// May undo its own work: it then leaves primary null and page_flipping 0, and vidman_set_graphics
// makes a plain primary instead.
void create_flipping_primary()
{
    win_video_state& v = platform_win.video;
    surf_description wanted;
    wanted.caps = SURF_CAPS_PRIMARY | SURF_CAPS_FLIP | SURF_CAPS_COMPLEX;
    wanted.back_buffers = 1;
    check(surf_create_surface(v.display, wanted, &v.primary), "CreateSurface (Complex Primary) Failed (%X)");
    check(surf_get_description(v.primary, &v.primary_description),
          "GetSurfaceDesc (Complex Primary) Failed (%X)");
    // The back buffer is attached to the primary and not created by itself, which is why no code
    // here releases it separately.
    check(surf_get_attached(v.primary, &v.back_buffer), "GetAttachedSurface (Complex Attached) Failed (%X)");
    check(surf_get_description(v.back_buffer, &v.back_description),
          "GetSurfaceDesc (Complex Attached) Failed (%X)");
    // A back buffer in system memory flips no faster than a copy.
    if (!v.mode_x && (v.back_description.caps & SURF_CAPS_SYSTEM_MEMORY)) {
        surf_release(v.primary);
        v.primary = nullptr;
        v.back_buffer = nullptr;
        v.page_flipping = 0;
    }
}

// Turns a channel's bit mask into position and width for vidman_channel_layout. For 0x07E0 there
// are 5 zero bits below, and the shifted value 0x3F has 6 ones, so position is 5 and width 6. An
// empty mask is handled apart, since its 32 trailing zeros would make the shift undefined.
void channel(uint32_t bits_mask, int& shift, uint32_t& mask)
{
    const int position = bits_mask ? std::countr_zero(bits_mask) : 0;
    const int width = bits_mask ? std::countr_one(bits_mask >> position) : 0;
    vidman_channel_layout(position, width, shift, mask);
}

// Needs the final primary surface, whose pixel format it reads, so it runs after the primary has
// been created for good.
void read_high_colour_layout()
{
    surf_pixel_format format;
    check(surf_get_pixel_format(platform_win.video.primary, &format), "GetPixelFormat Failed (%X)");
    if (!(format.flags & SURF_FORMAT_RGB))
        FatalErrorMessageBox(SET_GRAPHICS, "GetPixelFormat Returned Unexpected dwFlags (%X)",
                             unsigned(format.flags));
    vidman_mode_record& m = platform_common.vidman_mode_info;
    channel(format.red_mask, m.red_shift, m.red_mask);
    channel(format.green_mask, m.green_shift, m.green_mask);
    channel(format.blue_mask, m.blue_shift, m.blue_mask);
}

// Compares the flip with the wish, not with page_flipping. If a flip was wished but the back
// buffer landed in system memory, page_flipping is 0, yet the same request still matches and the
// surfaces are kept.
bool same_mode(int width, int height, int colour_code, int page_flip)
{
    const vidman_mode_record& m = platform_common.vidman_mode_info;
    const bool same_depth = (colour_code == COLOUR_CODE_256 && m.colours == 256) ||
                            (colour_code == COLOUR_CODE_64K && m.colours > 256);
    return m.width == width && m.height == height && same_depth &&
           page_flip == platform_win.video.wished_flip;
}

}  // namespace

// Sets the mode, or only clears the screen and the view state when the mode asked for is already
// in force. Failures go to the fatal report, so the result is 0 whenever it returns.
int vidman_set_graphics(int use_vesa, int width, int height, int colour_code, int page_flip, int)
{
    // Without VESA the game asks for the VGA mode: 320x200 with 256 colours.
    if (!use_vesa) {
        width = 320;
        height = 200;
        colour_code = COLOUR_CODE_256;
    }
    vidman_mode_record& m = platform_common.vidman_mode_info;
    win_video_state& v = platform_win.video;
    bool keep_surfaces = false;
    if (m.mode_set) {
        // In a palette mode the colours go black before the old page is cleared and its surfaces
        // are released.
        if (m.low_colour)
            show_black_palette();
        vidman_clear_screen(1, 1);
        keep_surfaces = same_mode(width, height, colour_code, page_flip);
        if (!keep_surfaces)
            partial_shutdown();
    }
    if (!keep_surfaces) {
        ++v.mode_serial;
        v.wished_flip = page_flip;
        // The display outlives a mode change, so it is created for the first mode and again after
        // vidman_shutdown.
        if (!v.display)
            create_display(width, page_flip);
        const int bits = colour_code == COLOUR_CODE_256 ? 8 : 16;
        check(surf_set_display_mode(v.display, width, height, bits), "SetDisplayMode Failed (%X)");

        // A mode-X mode always flips.
        v.mode_x = 0;
        v.page_flipping = page_flip ? 1 : 0;
        // This primary is a probe: its capabilities tell whether the mode just set is a mode-X
        // one. It is released below because the final primary may need a back buffer.
        create_plain_primary();
        if (v.primary_description.caps & SURF_CAPS_MODE_X) {
            v.mode_x = 1;
            v.page_flipping = 1;
        }
        surf_release(v.primary);
        v.primary = nullptr;

        surf_caps driver, emulation;
        check(surf_get_caps(v.display, &driver, &emulation), "GetCaps Failed (%X)");
        if (v.page_flipping)
            create_flipping_primary();
        // Not an else: create_flipping_primary may have cleared page_flipping and left no primary,
        // and then this makes the plain one.
        if (!v.page_flipping)
            create_plain_primary();

        surf_description wanted;
        wanted.caps = SURF_CAPS_OFFSCREEN | SURF_CAPS_SYSTEM_MEMORY;
        wanted.width = width;
        wanted.height = height;
        check(surf_create_surface(v.display, wanted, &v.virtual_page), "CreateSurface (Virtual) Failed (%X)");
        check(surf_get_description(v.virtual_page, &v.virtual_description),
              "GetSurfaceDesc (Virtual) Failed (%X)");

        m.red_shift = m.green_shift = m.blue_shift = 0;
        m.red_mask = m.green_mask = m.blue_mask = 0;
        if (bits == 16)
            read_high_colour_layout();
        m.width = width;
        m.height = height;
        m.colours = bits == 8 ? 256 : 65536;
        // The pitch comes from the surface and may exceed width times bytes per pixel, so
        // page_size is built from it. A 640x480 page at 16 bits with a pitch of 1280 gives 614400
        // bytes.
        m.bytes_per_line = v.virtual_description.pitch;
        m.bytes_per_pixel = bits / 8;
        m.page_size = m.bytes_per_line * height;
        m.low_colour = bits == 8;
        m.high_colour = bits == 16;
        // Set once the surfaces and the layout are in place, since vidman_pages_lost and
        // vidman_restore take it as leave to use them.
        m.mode_set = 1;
        hide_cursor();
    }

    // Any lock is given up: whoever draws next locks the page anew.
    if (v.locked_ptr)
        surf_unlock(v.virtual_page);
    v.lock_count = 0;
    v.locked_ptr = nullptr;
    m.target_page_ptr = nullptr;
    vidman_reset_view_state();
    vidman_clear_screen(1, 1);
    // Defaults are stored the first time only; a palette the game has already stored survives the
    // mode change.
    if (!vidman_palette_stored()) {
        const uint8_t black[PALETTE_BYTES] = {};
        vidman_init_palette(black, 255, 255, 255, DEFAULT_SHADE_FLOOR, 1, 1, 0, 1);
    }
    if (m.low_colour)
        show_black_palette();
    return 0;
}

void partial_shutdown()
{
    if (platform_win.video.display)
        release_surfaces();
}

// Can be called with no mode set and again after it has run. The flag makes a call that arrives
// during the shut-down return at once. The lock goes first, then the desktop's mode and the normal
// cooperative level come back, and the surfaces are released before the display that made them.
void vidman_shutdown()
{
    win_video_state& v = platform_win.video;
    if (v.shutting_down)
        return;
    v.shutting_down = 1;
    if (v.display) {
        release_virtual_lock();
        surf_restore_display_mode(v.display);
        surf_flip_to_desktop(v.display);
        surf_set_cooperative_level(v.display, platform_win.main_window, SURF_COOP_NORMAL);
        release_surfaces();
        surf_display_release(v.display);
        v.display = nullptr;
        // Both counts move to the same new value: from a mode_serial of 3 both become 4, so a
        // spare page made under 3 counts as gone with the old display.
        v.display_serial = ++v.mode_serial;
    }
    platform_common.vidman_mode_info.mode_set = 0;
    platform_common.vidman_mode_info.target_page_ptr = nullptr;
    v.shutting_down = 0;
}

// Without a mode the surfaces may be null, so they are not asked. The virtual surface lives in
// system memory and its loss is fatal; loss of the screen's surfaces is reported to the caller,
// who can restore them.
int vidman_pages_lost()
{
    win_video_state& v = platform_win.video;
    if (!platform_common.vidman_mode_info.mode_set)
        return 0;
    if (surf_is_lost(v.virtual_page) == SURF_ERR_LOST)
        FatalErrorMessageBox("vidman_pages_lost", "Virtual Surface Lost!");
    if (surf_is_lost(v.primary) == SURF_ERR_LOST)
        return 1;
    return v.back_buffer && surf_is_lost(v.back_buffer) == SURF_ERR_LOST ? 1 : 0;
}

int restore_screen_surfaces()
{
    const int32_t result = surf_restore(platform_win.video.primary);
    // Another application still has the screen: the surfaces stay lost
    // until it is ours again, and nothing is shown meanwhile.
    if (result == SURF_ERR_NO_EXCLUSIVE)
        return 0;
    if (result != SURF_OK)
        FatalErrorMessageBox("vidman_restore", "Restore (Primary) Failed (%i)", int(result));
    return 1;
}

void vidman_restore()
{
    // The order of the tests matters: with no mode set there may be no primary to restore.
    if (!platform_common.vidman_mode_info.mode_set || !restore_screen_surfaces())
        return;
    vidman_clear_screen(1, 1);
    // WindowProc shows the arrow when the program loses the focus, so the cursor must be hidden
    // again here.
    hide_cursor();
}

void hide_cursor()
{
    win_video_state& v = platform_win.video;
    if (!v.hidden_cursor) {
        uint8_t and_mask[CURSOR_SIZE * CURSOR_SIZE / 8];
        uint8_t xor_mask[CURSOR_SIZE * CURSOR_SIZE / 8];
        // AND bits of one with XOR bits of zero leave the screen's pixels as they are, which makes
        // the cursor transparent. The masks hold one bit per pixel, 128 bytes for 32x32.
        std::memset(and_mask, 0xFF, sizeof and_mask);
        std::memset(xor_mask, 0, sizeof xor_mask);
        v.hidden_cursor = win32_create_cursor(CURSOR_SIZE / 2, CURSOR_SIZE / 2, CURSOR_SIZE, CURSOR_SIZE,
                                              and_mask, xor_mask);
    }
    win32_set_cursor(v.hidden_cursor);
    // The system keeps a count, not a flag, and the call returns the new value. From 0 it gives -1
    // and neither loop runs; from -3 it gives -4 and the first loop climbs three steps; from 2 the
    // second loop goes on down to -1.
    int count = win32_show_cursor(false);
    while (count < -1)
        count = win32_show_cursor(true);
    while (count > -1)
        count = win32_show_cursor(false);
}

void lock_virtual_page(const char* place)
{
    win_video_state& v = platform_win.video;
    // Nested calls just raise the count; the surface is locked when no pointer is held yet. Each
    // call needs its own vidman_end_render.
    ++v.lock_count;
    if (v.locked_ptr)
        return;
    surf_description locked;
    const int32_t result = surf_lock(v.virtual_page, &locked, SURF_LOCK_WAIT);
    if (result != SURF_OK) {
        // Cleared before the report, so a failed lock leaves no count behind.
        v.lock_count = 0;
        FatalErrorMessageBox(place, "Lock (Virtual) Failed (%X)", unsigned(result));
    }
    v.locked_ptr = locked.memory;
    platform_common.vidman_mode_info.target_page_ptr = v.locked_ptr;
}

void vidman_start_render() { lock_virtual_page("vidman_start_render"); }

// The last of the nested calls unlocks and takes the target pointer away; an end without a start
// is ignored, so the count cannot fall below zero.
void vidman_end_render()
{
    win_video_state& v = platform_win.video;
    if (v.lock_count <= 0)
        return;
    if (--v.lock_count == 0 && v.locked_ptr) {
        surf_unlock(v.virtual_page);
        v.locked_ptr = nullptr;
        platform_common.vidman_mode_info.target_page_ptr = nullptr;
    }
}

int release_virtual_lock()
{
    win_video_state& v = platform_win.video;
    if (!v.locked_ptr)
        return 0;
    const int count = v.lock_count;
    // Setting the count to 1 makes a single end unlock the surface however deep the nesting. With
    // a count of 3 this returns 3, and restore_virtual_lock locks once and puts 3 back.
    v.lock_count = 1;
    vidman_end_render();
    return count;
}

void restore_virtual_lock(const char* place, int count)
{
    if (count <= 0)
        return;
    lock_virtual_page(place);
    // The lock has just counted itself as 1; the saved depth replaces that so the callers' pending
    // ends still match.
    platform_win.video.lock_count = count;
}

// The pointer is valid while the lock is held, and a later lock may give another address, so it
// should not be kept past vidman_end_render. No mode gives null; a mode without a lock is fatal.
uint8_t* vidman_get_target_page()
{
    if (!platform_common.vidman_mode_info.mode_set)
        return nullptr;
    if (!platform_common.vidman_mode_info.target_page_ptr)
        FatalErrorMessageBox("vidman_get_target_page",
                             "target_page_ptr == NULL: Cannot derive pointer to unlocked surface!");
    return platform_common.vidman_mode_info.target_page_ptr;
}

int vidman_target_persists() { return 1; }
