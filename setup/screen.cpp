// The text screen: cells, boxed windows, formatted output, the cursor, the
// saved pages, the status line's clock, the keyboard and the machine's clock.
#include "setup/screen.h"

#include <array>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "platform/pc/dpmi.h"
#include "setup/form.h"
#include "platform/pc/interrupts.h"
#include "platform/pc/machine.h"

// The one record that drawing, windows, keyboard and clock share. screen_init sets its base
// address, windows and edit buffer before the first text goes out. current_window points into the
// record itself, so the record has to stay where it is.
screen_state screen;
screen_test_hooks screen_hooks;

namespace {

constexpr int BACKGROUND_CHARACTER = 0xB0;
constexpr int BACKGROUND_ATTRIBUTE = 0x78;

// The pointer is worked out from screen.base on each call, so the address screen_init picks takes
// effect at once.
std::uint8_t* cells() { return pc_linear_ptr(screen.base, SCREEN_BYTES); }

// A saved page holds a character other than a blank.
bool page_shows_something(const saved_page& page)
{
    // Cells are pairs of character and attribute. Stepping by two skips the attributes, so a page
    // of coloured blanks still counts as empty.
    for (std::size_t i = 0; i < page.cells.size(); i += 2)
        if (page.cells[i] != ' ' && page.cells[i] != 0)
            return true;
    return false;
}

// Boxes may hang over the edge of the screen. This test lets cell_put drop such cells and cell_get
// answer 0 for them, so callers need not clip.
bool on_screen(int column, int row)
{
    return column >= 0 && column < SCREEN_COLUMNS && row >= 0 && row < SCREEN_ROWS;
}

// Runs video interrupt 10h and hands back the registers as the BIOS left them, since that is where
// the answers are.
pc_real_mode_regs video_bios(std::uint32_t eax, std::uint32_t ebx = 0, std::uint32_t ecx = 0,
                             std::uint32_t edx = 0)
{
    pc_real_mode_regs regs;
    regs.eax = eax, regs.ebx = ebx, regs.ecx = ecx, regs.edx = edx;
    pc_dpmi_real_mode_interrupt(0x10, regs);
    return regs;
}

// BIOS function 0Fh returns the active page in BH, bits 8 to 15 of ebx. The cursor calls pass it
// back in the same place.
int active_page() { return static_cast<int>((video_bios(0x0F00).ebx >> 8) & 0xFF); }

std::time_t default_time() { return screen.clock_start + static_cast<std::time_t>(pc_time_ns() / 1'000'000'000u); }

// Moves the four sides of the growing box toward the frame like a line
// drawing: every side steps in proportion to its distance.
struct box_stepper {
    // False before the first step and again after the last one, so the next call measures the
    // distances anew and one stepper can serve several moves.
    bool started = false;
    int steps = 0, done = 0;
    std::array<int, 4> distance{}, direction{}, accumulator{};

    // sides: right, left, top, bottom
    int step(std::array<int, 4>& box, const std::array<int, 4>& target)
    {
        if (!started) {
            started = true;
            done = 0;
            steps = 0;
            for (int i = 0; i < 4; ++i) {
                int d = target[i] - box[i];
                direction[i] = d < 0 ? -1 : 1;
                distance[i] = d < 0 ? -d : d;
                // The side with the longest way to go sets the number of steps; the others are
                // spread over them.
                if (distance[i] > steps)
                    steps = distance[i];
            }
            // Starting at half spaces the moves of the shorter sides evenly. With distances 6 and
            // 3 there are 6 steps and both accumulators start at 3: the first side moves on each
            // call, the second on calls 2, 4 and 6.
            for (int& a : accumulator)
                a = steps / 2;
        }
        // Reached when the box already equals its target: no distance means no steps, and nothing
        // moves.
        if (done >= steps) {
            started = false;
            return 0;
        }
        for (int i = 0; i < 4; ++i) {
            accumulator[i] += distance[i];
            if (accumulator[i] > steps) {
                accumulator[i] -= steps;
                box[i] += direction[i];
            }
        }
        ++done;
        if (done >= steps) {
            started = false;
            // Lands exactly on the target, which win_open's loop needs in order to end. With a
            // longest distance of 1 the accumulators start at 0 and the sum 1 is not above 1, so
            // this assignment makes the whole move.
            box = target;
            return 0;
        }
        return 1;
    }
};

// The single-lined form also blanks the interior, which wipes the smaller frame of the step
// before. The double-lined form leaves the interior alone, so it must follow a single-lined pass
// over the same box.
void draw_box(const std::array<int, 4>& box, bool double_lines, int separator)
{
    const int right = box[0], left = box[1], top = box[2], bottom = box[3];
    const int tl = double_lines ? 0xC9 : 0xDA, tr = double_lines ? 0xBB : 0xBF;
    const int bl = double_lines ? 0xC8 : 0xC0, br = double_lines ? 0xBC : 0xD9;
    const int h = double_lines ? 0xCD : 0xC4, v = double_lines ? 0xBA : 0xB3;
    for (int row = top; row <= bottom; ++row) {
        for (int column = left; column <= right; ++column) {
            int c = ' ', a = screen.scheme.normal;
            bool edge_row = row == top || row == bottom;
            bool edge_column = column == left || column == right;
            if (edge_row || edge_column)
                a = screen.scheme.frame;
            if (row == top)
                c = column == left ? tl : column == right ? tr : h;
            else if (row == bottom)
                c = column == left ? bl : column == right ? br : h;
            else if (edge_column)
                c = v;
            // The separator leaves one title row under the top line, and is dropped when it would
            // fall on or below the bottom line. With top 4 and bottom 10 it is drawn on row 6.
            if (double_lines && separator && row == top + 2 && top + 2 < bottom) {
                c = column == left ? 0xCC : column == right ? 0xB9 : 0xCD;
                a = screen.scheme.frame;
            } else if (!edge_row && !edge_column && double_lines) {
                continue;  // the interior was blanked by the animation
            }
            cell_put(column, row, c, a);
        }
    }
}

// Changes attributes alone, so the covered text shows through. It reaches one column right of the
// box and one row below it, which is why win_open saves that much more than the frame.
void draw_shadow(const std::array<int, 4>& box)
{
    const int right = box[0], left = box[1], top = box[2], bottom = box[3];
    for (int row = top + 1; row <= bottom; ++row)
        cell_put_attr(right + 1, row, screen.scheme.shadow);
    for (int column = left + 1; column <= right + 1; ++column)
        cell_put_attr(column, bottom + 1, screen.scheme.shadow);
}

const colour_scheme blue_scheme{};
// The values follow the order of colour_scheme's first seven members, background to flagged. The
// members after them keep their defaults, which use_scheme does not copy.
const colour_scheme magenta_scheme{0x50, 0x5F, 0x5F, 0x5B, 0x5F, 0x5E, 0x5C};
const colour_scheme red_scheme{0x40, 0x4F, 0x4E, 0x4E, 0x4C, 0x4E, 0x4C};

// Copies the window colours and leaves shadow, focus and selection colours as they are. The choice
// outlasts the window: win_close does not bring the former scheme back.
void use_scheme(const colour_scheme& s)
{
    screen.scheme.background = s.background;
    screen.scheme.normal = s.normal;
    screen.scheme.title = s.title;
    screen.scheme.header = s.header;
    screen.scheme.frame = s.frame;
    screen.scheme.input = s.input;
    screen.scheme.flagged = s.flagged;
}

}  // namespace

void screen_init()
{
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    screen.scheme = colour_scheme{};
    // The BIOS data area holds the display controller's port at 463h, low byte first. 3B4h means a
    // monochrome adapter, whose cells lie at B0000h.
    const std::uint8_t* crtc = pc_linear_ptr(0x463, 2);
    screen.base = crtc && (crtc[0] | (crtc[1] << 8)) == 0x3B4 ? 0xB0000 : 0xB8000;
    // Slot 0 keeps the screen found at start for screen_shutdown. The save needs the base address
    // from the line above and must come before the background is painted.
    screen_save(0);
    screen.root_window = text_window{};
    // Read before cursor_hide below moves the cursor away, so text in the root window begins where
    // the cursor stood.
    cursor_get(screen.root_window.cursor_column, screen.root_window.cursor_row);
    screen.current_window = &screen.root_window;
    screen.cursor_remembered = false;
    cursor_hide();
    // Emptied without win_close, which would paint old backgrounds over the screen.
    screen.window_stack.clear();
    forms.stack.clear();
    // Columns 40 to 79 of the top two rows, with scrolling off so that clock text cannot shift the
    // lines.
    screen.status_window = text_window{79, 40, 0, 1, 0, 0, 0x71, 0};
    // No current time equals -1, so the first status_clock_update draws at once.
    screen.last_clock_time = -1;
    screen.clock_colon = true;
    screen.clock_start = std::time(nullptr);
    screen.keys_back.clear();
    for (int row = 0; row < SCREEN_ROWS; ++row)
        for (int column = 0; column < SCREEN_COLUMNS; ++column)
            cell_put(column, row, BACKGROUND_CHARACTER, BACKGROUND_ATTRIBUTE);
    screen.edit_buffer.assign(EDIT_BUFFER_ALLOCATED, 0);
}

void screen_shutdown()
{
    // The screen found at start comes back, its windows closed first, when
    // it showed something. On this PC it is blank (the user's own screen,
    // the terminal, comes back through the host): the last screen the
    // setup showed stays, and a headless run keeps that one.
    const saved_page& found = screen.page_slots[0];
    if (page_shows_something(found)) {
        win_close_all();
        // Comes after the windows are closed, since each win_close repaints cells and would
        // otherwise overwrite the restored page.
        screen_restore(0);
    } else {
        screen.window_stack.clear();
        // cursor_hide parked the cursor below the screen; this brings it back to where it was
        // found.
        cursor_set(found.column, found.row);
    }
    screen.edit_buffer.clear();
    screen.edit_buffer.shrink_to_fit();
    cursor_shape(6, 7);
}

void cell_put(int column, int row, int character, int attribute)
{
    // Cells outside the screen are dropped silently, which keeps the write below within video
    // memory.
    if (!on_screen(column, row))
        return;
    // Two bytes per cell, row after row: column 10 in row 2 lies at (2 * 80 + 10) * 2 = 340.
    std::uint8_t* cell = cells() + (row * SCREEN_COLUMNS + column) * 2;
    if (character != -1)
        cell[0] = static_cast<std::uint8_t>(character);
    if (attribute != -1)
        cell[1] = static_cast<std::uint8_t>(attribute);
}

void cell_put_attr(int column, int row, int attribute) { cell_put(column, row, -1, attribute); }

int cell_get(int column, int row)
{
    if (!on_screen(column, row))
        return 0;
    const std::uint8_t* cell = cells() + (row * SCREEN_COLUMNS + column) * 2;
    return cell[0] | (cell[1] << 8);
}

int win_open(int x, int y, int width, int height, int separator)
{
    // What lies beyond the screen is neither drawn nor saved.
    auto clamp = [](int v, int low, int high) { return v < low ? low : v > high ? high : v; };
    // The frame leaves a blank column on either side of the text. For x 10, y 5, width 20, height
    // 4 and no separator it is right 31, left 8, top 4, bottom 9. Clamping to one cell past the
    // screen hides an edge that lies outside.
    const std::array<int, 4> frame{clamp(x + width + 1, -1, SCREEN_COLUMNS), clamp(x - 2, -1, SCREEN_COLUMNS),
                                   clamp(y - 1, -1, SCREEN_ROWS),
                                   clamp(y + height + separator, -1, SCREEN_ROWS)};
    saved_window saved;
    saved.frame = {frame[0], frame[1], frame[2], frame[3]};
    // win_close skips these four bytes and goes by saved.frame, whose ints can hold a -1 that a
    // byte turns into 255.
    saved.background = {static_cast<std::uint8_t>(frame[0] + 1), static_cast<std::uint8_t>(frame[1]),
                        static_cast<std::uint8_t>(frame[2]), static_cast<std::uint8_t>(frame[3] + 1)};
    // The extra row and column take in the shadow. Cells off the screen read as 0 and are dropped
    // again by cell_put on closing, so the byte count stays regular.
    for (int row = frame[2]; row <= frame[3] + 1; ++row)
        for (int column = frame[1]; column <= frame[0] + 1; ++column) {
            int cell = cell_get(column, row);
            saved.background.push_back(static_cast<std::uint8_t>(cell));
            saved.background.push_back(static_cast<std::uint8_t>(cell >> 8));
        }
    // A 33rd window ends the program with code 1.
    if (static_cast<int>(screen.window_stack.size()) >= MAX_WINDOWS) {
        std::fprintf(stderr, "setup: more than %d windows open\n", MAX_WINDOWS);
        pc_machine_exit(1);
    }
    // Pushed before the first box is drawn, so win_close_all can undo the window even if the key
    // check in the animation throws.
    screen.window_stack.push_back(std::move(saved));

    // Starts as a box of three by three cells near the middle. In the example above it is right
    // 21, left 19, top 6, bottom 8; the left side has 11 columns to go, so there are 11 steps and
    // 12 drawings.
    std::array<int, 4> box{
        clamp(x + width / 2 + 1, -1, SCREEN_COLUMNS), clamp(x + width / 2 - 1, -1, SCREEN_COLUMNS),
        clamp(y + height / 2 - 1, -1, SCREEN_ROWS), clamp(y + height / 2 + 1, -1, SCREEN_ROWS)};
    box_stepper stepper;
    for (;;) {
        draw_box(box, false, 0);
        draw_shadow(box);
        status_clock_update();
        const std::uint32_t start = setup_ms_count();
        // Waits 6 ms per drawing by moving the machine's clock on 1 ms at a time. The unsigned
        // difference stays right when the counter wraps.
        while (setup_ms_count() - start < 6)
            pc_advance_time(1'000'000);
        // Keys typed during the animation are thrown away, so they do not act on the new window.
        keys_discard();
        // Tested after drawing, so the full-size box is drawn once in single lines and its
        // interior is blank before the double frame goes on.
        if (box == frame)
            break;
        stepper.step(box, frame);
    }
    draw_box(frame, true, separator);
    return static_cast<int>(screen.window_stack.size()) - 1;
}

int win_open_blue(int x, int y, int width, int height, int separator)
{
    use_scheme(blue_scheme);
    // The scheme has to be set first, because win_open reads it while drawing.
    return win_open(x, y, width, height, separator);
}

int win_open_magenta(int x, int y, int width, int height, int separator)
{
    use_scheme(magenta_scheme);
    return win_open(x, y, width, height, separator);
}

int win_open_red(int x, int y, int width, int height, int separator)
{
    use_scheme(red_scheme);
    return win_open(x, y, width, height, separator);
}

void win_close()
{
    if (screen.window_stack.empty())
        return;
    const saved_window& saved = screen.window_stack.back();
    // Skips the four header bytes. The loops then run in the order in which win_open saved the
    // cells.
    std::size_t i = 4;
    // Windows must close in reverse order of opening: a saved background holds whatever the
    // windows below showed at the time.
    for (int row = saved.frame.top; row <= saved.frame.bottom + 1; ++row)
        for (int column = saved.frame.left; column <= saved.frame.right + 1; ++column, i += 2)
            cell_put(column, row, saved.background[i], saved.background[i + 1]);
    screen.window_stack.pop_back();
    setup_delay_ticks(2);
}

void win_close_all()
{
    while (!screen.window_stack.empty())
        win_close();
}


void win_set_cursor(int column, int row)
{
    // These are screen positions, not offsets from the window's corner; win_putc passes them to
    // cell_put unchanged.
    screen.current_window->cursor_column = column;
    screen.current_window->cursor_row = row;
}

void win_scroll_up(text_window& w)
{
    // Runs from the top down, so each row is read before the next copy overwrites it.
    for (int row = w.top + 1; row <= w.bottom; ++row)
        for (int column = w.left; column <= w.right; ++column) {
            int cell = cell_get(column, row);
            cell_put(column, row - 1, cell & 0xFF, cell >> 8);
        }
    // The freed bottom row gets blanks but keeps its attributes.
    for (int column = w.left; column <= w.right; ++column)
        cell_put(column, w.bottom, ' ', -1);
}

void win_putc(text_window& w, int c)
{
    if (c == '\n') {
        w.cursor_column = w.left;
    } else {
        cell_put(w.cursor_column, w.cursor_row, c & 0xFF, w.attribute);
        if (++w.cursor_column <= w.right)
            return;
        // Past the right edge the text wraps just as a newline would.
        w.cursor_column = w.left;
    }
    // On the bottom row a window without scrolling stays there, and further text overwrites that
    // row.
    if (w.cursor_row < w.bottom)
        ++w.cursor_row;
    else if (w.scroll)
        win_scroll_up(w);
}

void win_puts(const std::string& text)
{
    for (char c : text)
        win_putc(*screen.current_window, static_cast<unsigned char>(c));
}

void win_printf(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    text_window& w = *screen.current_window;
    for (const char* p = format; *p; ++p) {
        // A lone % at the end of the format is printed as it is.
        if (*p != '%' || !p[1]) {
            win_putc(w, static_cast<unsigned char>(*p));
            continue;
        }
        char buffer[32];
        switch (*++p) {
        // Attribute and cursor changes stay in the window after the call, so later text goes on
        // with them.
        case 'F': w.attribute = va_arg(args, int); break;
        case 'X': w.cursor_column = va_arg(args, int); break;
        case 'Y': w.cursor_row = va_arg(args, int); break;
        case 'D':
        case 'd':
        case 'U':
        case 'u':
            std::snprintf(buffer, sizeof buffer, "%d", va_arg(args, int));
            win_puts(buffer);
            break;
        case 'x':
            std::snprintf(buffer, sizeof buffer, "%X", va_arg(args, unsigned));
            win_puts(buffer);
            break;
        case 's': {
            const char* s = va_arg(args, const char*);
            win_puts(s ? s : "");
            break;
        }
        case 'c': win_putc(w, va_arg(args, int) & 0xFF); break;
        default: win_putc(w, static_cast<unsigned char>(*p)); break;
        }
    }
    va_end(args);
}

void rect_set_attr(const text_rect& r, int attribute)
{
    for (int row = r.top; row <= r.bottom; ++row)
        for (int column = r.left; column <= r.right; ++column)
            cell_put_attr(column, row, attribute);
}

void rect_set_background(const text_rect& r, int attribute)
{
    for (int row = r.top; row <= r.bottom; ++row)
        for (int column = r.left; column <= r.right; ++column)
            cell_put_attr(column, row, (attribute & 0xF0) | ((cell_get(column, row) >> 8) & 0x0F));
}

void cursor_get(int& column, int& row)
{
    const int page_number = active_page();
    // Function 03h answers with the row in DH and the column in DL.
    pc_real_mode_regs regs = video_bios(0x0300, static_cast<std::uint32_t>(page_number << 8));
    column = static_cast<int>(regs.edx & 0xFF);
    row = static_cast<int>((regs.edx >> 8) & 0xFF);
}

void cursor_set(int column, int row)
{
    int old_column, old_row;
    cursor_get(old_column, old_row);
    // -1 keeps that coordinate, which is why the present position is read first.
    if (column == -1)
        column = old_column;
    if (row == -1)
        row = old_row;
    const int page_number = active_page();
    video_bios(0x0200, static_cast<std::uint32_t>(page_number << 8), 0,
               static_cast<std::uint32_t>(((row & 0xFF) << 8) | (column & 0xFF)));
}

void cursor_shape(int start, int end)
{
    video_bios(0x0100, 0, static_cast<std::uint32_t>(((start & 0xFF) << 8) | (end & 0xFF)));
}

void cursor_hide()
{
    if (!screen.cursor_remembered) {
        int column, row;
        cursor_get(column, row);
        screen.cursor_remembered = true;
    }
    // Row 55 lies below the 25 visible rows, so the cursor is out of sight without a change of
    // shape.
    cursor_set(0, 55);
}

void screen_save(int slot)
{
    if (slot < 0 || slot >= MAX_PAGE_SLOTS)
        return;
    saved_page& p = screen.page_slots[static_cast<std::size_t>(slot)];
    std::memcpy(p.cells.data(), cells(), SCREEN_BYTES);
    cursor_get(p.column, p.row);
}

void screen_restore(int slot)
{
    if (slot < 0 || slot >= MAX_PAGE_SLOTS)
        return;
    // A slot that was not saved since the program started holds zeros: restoring it blanks the
    // screen and puts the cursor at 0, 0.
    const saved_page& p = screen.page_slots[static_cast<std::size_t>(slot)];
    std::memcpy(cells(), p.cells.data(), SCREEN_BYTES);
    cursor_set(p.column, p.row);
}

void status_clock_update()
{
    const std::time_t now = screen_hooks.time_source ? screen_hooks.time_source() : default_time();
    // Waiting loops call this over and over; within the same second it returns without drawing.
    if (now == screen.last_clock_time)
        return;
    screen.last_clock_time = now;
    std::tm local{};
    localtime_r(&now, &local);
    char text[64];
    std::strftime(text, sizeof text, "%a %b %e %H:%M:%S %Y", &local);
    std::string whole(text);
    if (whole.size() < 24)
        whole.resize(24, ' ');
    // The text has fixed places, as in "Thu Jan  1 00:00:00 1970": ten characters of date, then
    // hours and minutes from position 11. The padding above keeps substr in range.
    std::string date = whole.substr(0, 10);
    std::string time = whole.substr(11, 5);
    if (!screen.clock_colon)
        time[2] = ' ';
    screen.clock_colon = !screen.clock_colon;
    // win_puts writes to the current window, so the status window takes its place for the two
    // texts and the former one is put back below.
    text_window* previous = screen.current_window;
    screen.current_window = &screen.status_window;
    screen.status_window.attribute = 0x71;
    screen.status_window.cursor_column = 62, screen.status_window.cursor_row = 0;
    win_puts(date);
    screen.status_window.cursor_column = 74, screen.status_window.cursor_row = 0;
    win_puts(time);
    screen.current_window = previous;
}

namespace {

// A closed window, Ctrl-C, SIGTERM or a hang-up ends the setup as Esc in
// its main menu does; asked once, since the way out reads the keyboard
// again.
void setup_quit_if_asked()
{
    if (!screen.quit_seen && pc_host().quit_requested()) {
        // Set before the throw, so key reads on the way out do not throw again.
        screen.quit_seen = true;
        throw setup_quit_request{};
    }
}

}  // namespace

bool key_waiting()
{
    if (!screen.keys_back.empty())
        return true;
    pc_real_mode_regs regs;
    regs.eax = 0x0100;
    pc_dpmi_real_mode_interrupt(0x16, regs);
    setup_quit_if_asked();
    // Function 01h sets the zero flag when no key is ready and leaves a ready key in the queue.
    return (regs.flags & PC_FLAG_ZERO) == 0;
}

int key_read()
{
    if (!screen.keys_back.empty()) {
        int key = screen.keys_back.front();
        screen.keys_back.pop_front();
        return key;
    }
    pc_real_mode_regs regs;
    regs.eax = 0x0000;
    pc_dpmi_real_mode_interrupt(0x16, regs);
    setup_quit_if_asked();
    const int character = static_cast<int>(regs.eax & 0xFF);
    const int scan = static_cast<int>((regs.eax >> 8) & 0xFF);
    // An extended key takes two calls: the up arrow gives 0 first, then its scan code 48h, which
    // waits in keys_back.
    if (character == 0 || character == 0xE0) {
        screen.keys_back.push_front(scan);
        return 0;
    }
    return character;
}

// The key given back last is read first.
void key_unread(int key) { screen.keys_back.push_front(key); }

void keys_discard()
{
    // The scan code that key_read puts back for an extended key counts as waiting too, so the loop
    // takes both halves.
    while (key_waiting())
        key_read();
}

int wait_key_or_mouse()
{
    if (screen_hooks.key_wait)
        screen_hooks.key_wait();
    while (!key_waiting()) {
        // Every key typed so far is taken, and the screen waits for the
        // next: a key script's "wait menu" goes on from here.
        pc_host().menu_shown();
        status_clock_update();
        // A script that has ended, or holds at a wait line that this
        // screen does not end ("wait level"): the BIOS read reports the
        // wait in vain.
        if (pc_host().input_stopped())
            break;
        pc_idle();
    }
    // After the break no key is waiting, so this call does the waiting in the BIOS.
    return key_read();
}

void setup_delay_ticks(int ticks)
{
    // One tick is 16,666,666 ns. The widening comes before the multiplication, which would
    // overflow 32 bits from 3 ticks on.
    if (ticks > 0)
        pc_advance_time(static_cast<std::uint64_t>(ticks) * 1'000'000'000u / 60u);
}

// Wraps after about 49.7 days, so compare two readings by their unsigned difference.
std::uint32_t setup_ms_count() { return static_cast<std::uint32_t>(pc_time_ns() / 1'000'000u); }
