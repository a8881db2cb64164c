// The desktop's services: screen metrics, message boxes, the mouse
// cursor and the screen's system palette.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct win32_window;

// ---- Metrics -------------------------------------------------------------------

enum class win32_metric { screen_width, screen_height };
int win32_get_system_metric(win32_metric metric);

// ---- Message boxes -----------------------------------------------------------

constexpr uint32_t BOX_OK = 0x0000;
constexpr uint32_t BOX_TASK_MODAL = 0x2000;
constexpr uint32_t BOX_SET_FOREGROUND = 0x10000;
constexpr int BOX_RESULT_OK = 1;

// Shows the text under the caption until the user closes it: in the
// host's message box (a quit request takes it down, and the program sees
// the request at its next poll), or, where the host shows none (headless)
// or cannot show it, on standard error ("[caption] text"), closed at once.
int win32_message_box(win32_window* owner, const char* text, const char* caption, uint32_t flags);

struct win32_message_box_record {
    std::string caption;
    std::string text;
    uint32_t flags;
};
// Every box shown since the system started.
const std::vector<win32_message_box_record>& win32_message_boxes();

// ---- Cursor ------------------------------------------------------------------------

struct win32_cursor;

const win32_cursor* win32_arrow_cursor();
// A cursor of width x height pixels from its AND and XOR masks (one bit
// per pixel, rows of width / 8 bytes); null for a size that is not a
// multiple of 8.
const win32_cursor* win32_create_cursor(int hot_x, int hot_y, int width, int height, const uint8_t* and_mask,
                                        const uint8_t* xor_mask);
// Returns the cursor set before.
const win32_cursor* win32_set_cursor(const win32_cursor* cursor);
// Raises (show) or lowers the display count and returns the new count;
// the cursor shows while the count is 0 or more.
int win32_show_cursor(bool show);

// ---- Screen palette --------------------------------------------------------------

// Palette entries the system reserves for itself (half at each end).
constexpr int SCREEN_RESERVED_ENTRIES = 20;
int win32_screen_reserved_entries();
// The screen's system palette entries [first, first + count) as
// {red, green, blue} triples.
void win32_system_palette_entries(int first, int count, uint8_t* out);
