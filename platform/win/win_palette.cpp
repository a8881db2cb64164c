// The hardware palette as a palette of the display-surface library, and
// the entries the system keeps for itself.
#include "platform/common/colour_tables.h"
#include "platform/common/error_report.h"
#include "platform/common/vidman.h"
#include "platform/win/win_platform.h"
#include "platform/win/win_video.h"

namespace {

constexpr const char* PLACE = "set_hardware_palette";
constexpr int FIXED_RESERVED = 10;  // entries at each end the game leaves alone

// A null surface is skipped, so the caller can pass every screen surface without checking which
// ones exist.
void attach(surf_surface* surface, const char* message)
{
    if (!surface)
        return;
    const int32_t result = surf_set_palette(surface, platform_win.video.palette);
    if (result != SURF_OK)
        FatalErrorMessageBox(PLACE, message, unsigned(result));
}

// Both ends are inclusive and each entry takes three bytes: entries 0 to 9 are bytes 0 to 29.
bool black(const uint8_t* palette, int first, int last)
{
    for (int i = 3 * first; i < 3 * (last + 1); ++i)
        if (palette[i] != 0)
            return false;
    return true;
}

}  // namespace

// Keeps one palette object between calls. Its entries are overwritten in place until
// keep_system_colours changes; then it is made anew and attached again. Without a display and
// primary surface nothing happens.
void set_hardware_palette(const uint8_t* palette, int keep_system_colours)
{
    win_video_state& v = platform_win.video;
    if (!v.display || !v.primary)
        return;
    const int held = release_virtual_lock();

    surf_palette_entry entries[PALETTE_ENTRIES];
    // Half of the reserved entries lie at each end: with 20 reserved, n is 10 and the game's own
    // entries are 10 to 245.
    const int n = win32_screen_reserved_entries() / 2;
    for (int k = 0; k < PALETTE_ENTRIES; ++k) {
        const bool game_entry = !keep_system_colours || (k >= n && k <= 255 - n);
        entries[k] = {palette[3 * k], palette[3 * k + 1], palette[3 * k + 2],
                      game_entry ? SURF_ENTRY_NO_COLLAPSE : uint8_t(0)};
    }
    // The full 256-entry capability is chosen when a palette is created, so new entries alone
    // cannot switch an existing one over.
    if (v.palette && v.palette_keeps_system_colours != keep_system_colours) {
        surf_palette_release(v.palette);
        v.palette = nullptr;
    }
    if (!v.palette) {
        const uint32_t caps = SURF_PALETTE_8BIT | (keep_system_colours ? 0 : SURF_PALETTE_ALLOW_256);
        const int32_t result = surf_create_palette(v.display, caps, entries, &v.palette);
        if (result != SURF_OK)
            FatalErrorMessageBox(PLACE, "CreatePalette failed (%X)", unsigned(result));
        v.palette_keeps_system_colours = keep_system_colours;
        // A new palette has to be attached to each surface; the other branch changes the palette
        // they already hold.
        attach(v.primary, "SetPalette (Primary) Failed (%X)");
        attach(v.virtual_page, "SetPalette (Virtual) Failed (%X)");
        attach(v.back_buffer, "SetPalette (Attached) Failed (%X)");
    } else {
        const int32_t result = surf_palette_set_entries(v.palette, 0, PALETTE_ENTRIES, entries);
        if (result != SURF_OK)
            FatalErrorMessageBox(PLACE, "SetEntries Failed (%X)", unsigned(result));
    }
    restore_virtual_lock(PLACE, held);
}

// Fills only the two ends of the palette; the entries between them stay as the caller left them.
void read_system_palette(uint8_t* palette)
{
    const int n = win32_screen_reserved_entries() / 2;
    win32_system_palette_entries(0, n, palette);
    win32_system_palette_entries(PALETTE_ENTRIES - n, n, palette + 3 * (PALETTE_ENTRIES - n));
}

// Returns the first and last entry left to the game, both inclusive.
vidman_palette_range vidman_reserve_palette_entries(uint8_t* palette, int keep_system_colours, int storing)
{
    if (!keep_system_colours) {
        palette[0] = palette[1] = palette[2] = 0;
        palette[3 * 255] = palette[3 * 255 + 1] = palette[3 * 255 + 2] = 255;
        return {1, 254};
    }
    // This check must come before read_system_palette, which overwrites the ends it examines.
    if (storing) {
        if (!black(palette, 0, FIXED_RESERVED - 1))
            FatalErrorMessageBox("vidman_init_palette", "First 10 entries of palette are used!");
        if (!black(palette, PALETTE_ENTRIES - FIXED_RESERVED, PALETTE_ENTRIES - 1))
            FatalErrorMessageBox("vidman_init_palette", "Last 10 entries of palette are used!");
    }
    read_system_palette(palette);
    return {FIXED_RESERVED, PALETTE_ENTRIES - 1 - FIXED_RESERVED};
}
