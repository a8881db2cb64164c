// The Windows video back end's state: the display, the primary surface
// (with its back buffer when frames are flipped), the virtual surface the
// game draws into, the palette and the nested lock of the virtual
// surface, held in platform_win.video (platform/win/win_platform.h).
// Shared by the mode set (win_video_modes), the pages (win_pages) and the
// palette (win_palette).
#pragma once

#include <cstdint>

#include "platform/win32/desktop.h"
#include "platform/win32/surfaces.h"

struct win_video_state {
    surf_display* display = nullptr;
    surf_surface* primary = nullptr;
    surf_surface* back_buffer = nullptr;
    surf_surface* virtual_page = nullptr;
    surf_description primary_description;
    surf_description back_description;
    surf_description virtual_description;
    surf_palette* palette = nullptr;
    int palette_keeps_system_colours = 0;  // what the palette was made with
    int page_flipping = 0;
    int mode_x = 0;
    int shutting_down = 0;
    int lock_count = 0;
    uint8_t* locked_ptr = nullptr;
    const win32_cursor* hidden_cursor = nullptr;
    // The flip wish of the mode in force (mode X or the driver may have
    // changed what it got).
    int wished_flip = 0;
    // Counts the mode sets that made the surfaces anew: a spare page made
    // under an earlier count is a surface of another mode (win_pages).
    int mode_serial = 0;
    // The count from which on spare surfaces belong to the display there
    // is now: those made before went with the display before it.
    int display_serial = 0;
};

// The nested lock of the virtual surface; place names the caller in a
// failure report.
void lock_virtual_page(const char* place);
// Releases a held lock for a copy or a palette change and returns the
// count to put back (0 when none was held).
int release_virtual_lock();
// Locks again with the count release_virtual_lock returned.
void restore_virtual_lock(const char* place, int count);

// Releases the palette and the surfaces before a mode change.
void partial_shutdown();
// 1 when the primary or the back buffer was lost.
int vidman_pages_lost();
// Restores them and clears every page.
void vidman_restore();
// Gives the primary surface and its back buffer their memory again (the
// content is undefined): 1 when done, 0 while another application still
// has the screen; any other failure is fatal.
int restore_screen_surfaces();
// Before anything is drawn to the screen, in a frame or outside one:
// lost surfaces are taken back (surface_recovery). False while another
// application still has the screen; restored is set when the screen's
// pages came back without their picture.
bool screen_pages_ready(bool& restored);
// The transparent cursor, hidden (display count exactly -1).
void hide_cursor();
// The system's entries in the first and last half of the reserved count.
void read_system_palette(uint8_t* palette);
