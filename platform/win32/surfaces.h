// The display-surface library: the screen taken over full-screen, display
// modes, a primary surface (alone, or with one back buffer that a flip
// brings to the front), off-screen surfaces, lock and unlock, rectangle
// copies and colour fills, palettes, and surfaces that are lost while
// another application has the screen and must be restored.
//
// The primary surface is what the host shows: every change of it (a copy
// or fill into it, a flip, a palette change) presents it. The results are
// this layer's own codes; 0 is success.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct win32_window;
struct surf_display;
struct surf_surface;
struct surf_palette;

enum surf_result : int32_t {
    SURF_OK = 0,
    SURF_ERR_GENERIC = int32_t(0x8A010001),
    SURF_ERR_INVALID_PARAMS = int32_t(0x8A010002),
    SURF_ERR_UNSUPPORTED_MODE = int32_t(0x8A010003),
    SURF_ERR_NO_EXCLUSIVE = int32_t(0x8A010004),  // no exclusive full-screen level
    SURF_ERR_LOST = int32_t(0x8A010005),          // the surface's memory was lost
    SURF_ERR_LOCKED = int32_t(0x8A010006),        // locked: no copy, no second lock
    SURF_ERR_NOT_LOCKED = int32_t(0x8A010007),
    SURF_ERR_INVALID_RECT = int32_t(0x8A010008),
    SURF_ERR_NOT_FLIPPABLE = int32_t(0x8A010009),
    SURF_ERR_NO_PALETTE = int32_t(0x8A01000A),
    SURF_ERR_OUT_OF_MEMORY = int32_t(0x8A01000B),
    SURF_ERR_WRONG_MODE = int32_t(0x8A01000C),  // made for another display mode
};

// Cooperative levels.
constexpr uint32_t SURF_COOP_NORMAL = 0x01;
constexpr uint32_t SURF_COOP_EXCLUSIVE = 0x02;
constexpr uint32_t SURF_COOP_FULLSCREEN = 0x04;
constexpr uint32_t SURF_COOP_ALLOW_MODE_X = 0x08;
constexpr uint32_t SURF_COOP_ALLOW_REBOOT = 0x10;

// Surface capabilities.
constexpr uint32_t SURF_CAPS_PRIMARY = 0x0001;
constexpr uint32_t SURF_CAPS_OFFSCREEN = 0x0002;
constexpr uint32_t SURF_CAPS_FLIP = 0x0004;
constexpr uint32_t SURF_CAPS_COMPLEX = 0x0008;
constexpr uint32_t SURF_CAPS_BACK_BUFFER = 0x0010;
constexpr uint32_t SURF_CAPS_FRONT_BUFFER = 0x0020;
constexpr uint32_t SURF_CAPS_SYSTEM_MEMORY = 0x0040;
constexpr uint32_t SURF_CAPS_VIDEO_MEMORY = 0x0080;
constexpr uint32_t SURF_CAPS_MODE_X = 0x0100;
constexpr uint32_t SURF_CAPS_PALETTE = 0x0200;

// Pixel format flags.
constexpr uint32_t SURF_FORMAT_RGB = 0x01;
constexpr uint32_t SURF_FORMAT_PALETTE_8 = 0x02;

struct surf_pixel_format {
    uint32_t flags = 0;
    int bits = 0;
    uint32_t red_mask = 0;
    uint32_t green_mask = 0;
    uint32_t blue_mask = 0;
};

// What a surface is asked to be (create) and what it is (description).
struct surf_description {
    int width = 0;  // off-screen surfaces: asked; primary: the mode's
    int height = 0;
    int pitch = 0;  // bytes per line
    uint32_t caps = 0;
    int back_buffers = 0;  // complex flipping primary: 1
    surf_pixel_format format;
    uint8_t* memory = nullptr;  // while locked
};

struct surf_rect {
    int left;
    int top;
    int right;   // exclusive
    int bottom;  // exclusive
};

// Copy and fill flags.
constexpr uint32_t SURF_BLT_WAIT = 0x01;
constexpr uint32_t SURF_BLT_COLOUR_FILL = 0x02;
constexpr uint32_t SURF_FLIP_WAIT = 0x01;
constexpr uint32_t SURF_LOCK_WAIT = 0x01;

// Display capabilities.
struct surf_caps {
    uint32_t flags = 0;
    uint32_t video_memory = 0;  // bytes
};

struct surf_palette_entry {
    uint8_t red;
    uint8_t green;
    uint8_t blue;
    uint8_t flags;
};
// Entry flag: the entry keeps its place (the system does not map it
// onto another entry of the same colour).
constexpr uint8_t SURF_ENTRY_NO_COLLAPSE = 0x04;
// Palette capabilities.
constexpr uint32_t SURF_PALETTE_8BIT = 0x04;
constexpr uint32_t SURF_PALETTE_ALLOW_256 = 0x40;

// ---- The display -----------------------------------------------------------------

// The display object of the default display driver.
int32_t surf_display_create(surf_display** display);
void surf_display_release(surf_display* display);
int32_t surf_set_cooperative_level(surf_display* display, win32_window* window, uint32_t flags);
// 8 or 16 bits per pixel, at a size of the mode list.
int32_t surf_set_display_mode(surf_display* display, int width, int height, int bits);
int32_t surf_restore_display_mode(surf_display* display);
// Brings the desktop's own surface to the front.
int32_t surf_flip_to_desktop(surf_display* display);
int32_t surf_get_caps(surf_display* display, surf_caps* driver, surf_caps* emulation);

int32_t surf_create_surface(surf_display* display, const surf_description& wanted, surf_surface** surface);
int32_t surf_create_palette(surf_display* display, uint32_t caps, const surf_palette_entry entries[256],
                            surf_palette** palette);

// ---- Surfaces --------------------------------------------------------------------

// Releasing a flipping primary releases its back buffer too.
void surf_release(surf_surface* surface);
int32_t surf_get_description(surf_surface* surface, surf_description* description);
int32_t surf_get_pixel_format(surf_surface* surface, surf_pixel_format* format);
// The back buffer of a flipping primary.
int32_t surf_get_attached(surf_surface* surface, surf_surface** back_buffer);
// The whole surface; description->memory and pitch are filled.
int32_t surf_lock(surf_surface* surface, surf_description* description, uint32_t flags);
int32_t surf_unlock(surf_surface* surface);
// Copies src_rect of source to dest_rect of dest (the same size), or with
// SURF_BLT_COLOUR_FILL fills dest_rect with the colour (source null). A
// null rectangle is the whole surface.
int32_t surf_blt(surf_surface* dest, const surf_rect* dest_rect, surf_surface* source,
                 const surf_rect* src_rect, uint32_t flags, uint32_t fill_colour);
// Brings the back buffer to the front.
int32_t surf_flip(surf_surface* primary, uint32_t flags);
// SURF_ERR_LOST when the surface's memory was lost, else SURF_OK.
int32_t surf_is_lost(surf_surface* surface);
// Gives a lost surface its memory again (the content is undefined).
int32_t surf_restore(surf_surface* surface);
int32_t surf_set_palette(surf_surface* surface, surf_palette* palette);

// ---- Palettes ----------------------------------------------------------------------

void surf_palette_release(surf_palette* palette);
int32_t surf_palette_set_entries(surf_palette* palette, int first, int count,
                                 const surf_palette_entry* entries);

// ---- Switches and views for tests --------------------------------------------------

struct surf_mode {
    int width;
    int height;
    int bits;
};

struct surf_options {
    // The modes the card offers.
    std::vector<surf_mode> modes;
    // Sizes of 8-bit modes that are mode-X modes (planar, always flipping).
    std::vector<surf_mode> mode_x_modes;
    // A flipping chain's back buffer lands in system memory (a driver
    // without flipping in video memory).
    bool back_buffer_in_system_memory = false;
};
surf_options surf_default_options();
void surf_set_options(const surf_options& options);

// The user switched away: every surface in video memory (the primary and
// its back buffer) is lost. With virtual: the system-memory surfaces too.
void surf_lose_surfaces(bool virtual_too = false);

// What the display holds now.
struct surf_display_view {
    bool exists = false;
    uint32_t cooperative_level = 0;
    int width = 0;
    int height = 0;
    int bits = 0;
    int surfaces = 0;  // alive
    int palettes = 0;  // alive
    bool desktop_shown = true;
    int presents = 0;  // pictures shown since the display was made
};
surf_display_view surf_view();
// The pixels of the front (visible) surface and of its back buffer, line
// after line without padding; empty without them.
std::vector<uint8_t> surf_front_pixels();
std::vector<uint8_t> surf_back_pixels();
// The palette entries of the front surface's palette ({r, g, b} x 256).
std::vector<uint8_t> surf_front_palette();
