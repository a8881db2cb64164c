// The 80x25 text screen in video memory: cells, boxed windows that open
// with an exploding box and give back what they covered, the colour
// schemes, formatted output through a window's cursor, the hardware
// cursor, saved pages, the date-and-time clock and the key wait.
#pragma once

#include <array>
#include <cstdint>
#include <ctime>
#include <deque>
#include <string>
#include <vector>

constexpr int SCREEN_COLUMNS = 80;
constexpr int SCREEN_ROWS = 25;
constexpr int MAX_WINDOWS = 32;
constexpr int MAX_PAGE_SLOTS = 4;
constexpr int EDIT_BUFFER_SIZE = 8192;
constexpr int EDIT_BUFFER_ALLOCATED = 8448;
constexpr int SCREEN_BYTES = SCREEN_COLUMNS * SCREEN_ROWS * 2;

struct text_window {
    int right = 79, left = 0, top = 0, bottom = 24;
    int cursor_column = 0, cursor_row = 0;
    int attribute = 0x0A;
    int scroll = 1;
};

struct colour_scheme {
    int background = 0x10;
    int normal = 0x1F;
    int title = 0x1B;
    int header = 0x1B;
    int frame = 0x1F;
    int input = 0x1E;
    int flagged = 0x1C;
    int shadow = 0x07;
    int focus_background = 0x70;
    int loop = 0x7E;
    int focused_button = 0x71;
    int selected_focused = 0x3F;
    int selected = 0x31;
    int flagged_focused = 0x74;
};

struct text_rect {
    int right, left, top, bottom;
};

// An open window's frame and what it covered: a header (right + 1, left,
// top, bottom + 1), then the cells row by row.
struct saved_window {
    text_rect frame{};
    std::vector<std::uint8_t> background;
};

// A whole screen kept by screen_save, with its cursor.
struct saved_page {
    std::array<std::uint8_t, SCREEN_BYTES> cells{};
    int column = 0, row = 0;
};

// The screen's state that outlives a window: colours, the two standing
// windows, where text goes, the edit area's text, the open windows and
// saved pages, the clock and the keys given back.
struct screen_state {
    colour_scheme scheme;
    text_window root_window;
    text_window status_window;
    // The window text goes to (almost always the root window). A copied
    // record still points into the original: setup_reset points it anew.
    text_window* current_window = &root_window;
    // The multi-line edit area's text (EDIT_BUFFER_ALLOCATED bytes while the screen is up).
    std::vector<char> edit_buffer;
    // A quit request (closed window, Ctrl-C, SIGTERM, hang-up) is acted on
    // once.
    bool quit_seen = false;
    // Where the cells live: B0000h on a monochrome adapter, else B8000h.
    std::uint32_t base = 0xB8000;
    // The open windows, innermost last.
    std::vector<saved_window> window_stack;
    std::array<saved_page, MAX_PAGE_SLOTS> page_slots{};
    // The cursor's place was read once before it was first hidden.
    bool cursor_remembered = false;
    // The status clock: the time shown last, whether the colon shows, and
    // the wall-clock time at screen_init the default clock counts from.
    std::time_t last_clock_time = -1;
    bool clock_colon = true;
    std::time_t clock_start = 0;
    // Keys given back, then scan codes of extended keys.
    std::deque<int> keys_back;
};
extern screen_state screen;

void screen_init();
void screen_shutdown();

// -1 leaves that part of the cell.
void cell_put(int column, int row, int character, int attribute);
void cell_put_attr(int column, int row, int attribute);
// Character in the low byte, attribute in the high byte.
int cell_get(int column, int row);

int win_open(int x, int y, int width, int height, int separator);
int win_open_blue(int x, int y, int width, int height, int separator);
int win_open_magenta(int x, int y, int width, int height, int separator);
int win_open_red(int x, int y, int width, int height, int separator);
void win_close();
void win_close_all();

void win_set_cursor(int column, int row);
void win_putc(text_window& window, int character);
void win_puts(const std::string& text);
// %F attribute, %X column, %Y row, %d %D %u %U decimal, %x upper-case
// hexadecimal, %s, %c; any other character after % stands for itself.
void win_printf(const char* format, ...);
void win_scroll_up(text_window& window);

void rect_set_attr(const text_rect& rect, int attribute);
// High four bits from the argument, low four kept.
void rect_set_background(const text_rect& rect, int attribute);

void cursor_get(int& column, int& row);
void cursor_set(int column, int row);
void cursor_shape(int start, int end);
void cursor_hide();

void screen_save(int slot);
void screen_restore(int slot);

// Shows the calendar time (screen_hooks.time_source) on the status line.
void status_clock_update();

// --- keyboard (the run-time library's console keys) ---
// Thrown by the key reads when the user closes the window or the program
// gets Ctrl-C, SIGTERM or a hang-up; setup_main leaves as Esc does.
struct setup_quit_request {};
bool key_waiting();
// The next key: its character, or 0 for an extended key whose scan
// code the next call returns. Waits.
int key_read();
void key_unread(int key);
void keys_discard();
int wait_key_or_mouse();

// Seams for tests; the program leaves both empty.
struct screen_test_hooks {
    // Called each time the program starts waiting for a key; null: nothing.
    void (*key_wait)() = nullptr;
    // The calendar time the clock shows; null: the wall clock at
    // screen_init, advanced by the machine's clock.
    std::time_t (*time_source)() = nullptr;
};
extern screen_test_hooks screen_hooks;

// --- the kit's clock, on the machine's time ---
// Ticks of 1/60 s.
void setup_delay_ticks(int ticks);
std::uint32_t setup_ms_count();
