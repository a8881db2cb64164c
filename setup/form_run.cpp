// The form's keyboard loop: focus moves, field editing, the list, the
// edit area, buttons and the checks that end a form.
#include <cctype>
#include <cstring>
#include <limits>
#include <string>

#include "setup/form.h"
#include "setup/setup.h"

namespace {

// KEY_HOME through KEY_SHIFT_TAB are compared with the second value read after a key of 0, in
// extended_key, while the codes from KEY_BACKSPACE on are compared with the first value, in
// character_key.
constexpr int KEY_HOME = 0x47, KEY_END = 0x4F, KEY_LEFT = 0x4B, KEY_RIGHT = 0x4D, KEY_UP = 0x48,
              KEY_DOWN = 0x50, KEY_PGUP = 0x49, KEY_PGDN = 0x51, KEY_INS = 0x52, KEY_ALT_I = 0x17,
              KEY_DEL = 0x53, KEY_SHIFT_TAB = 0x0F;
constexpr int KEY_BACKSPACE = 8, KEY_TAB = 9, KEY_ENTER = 13, KEY_ESCAPE = 27;

// An index outside the table gives slot 0. Fields are searched from 1 up and 0 elsewhere means no
// field, so slot 0 only serves as a fallback.
form_field& field(int n)
{
    return form.fields[static_cast<std::size_t>(n >= 0 && n < MAX_FORM_FIELDS ? n : 0)];
}

// Relies on the numeric order of the field kinds: a kind placed between FIELD_TEXT and
// FIELD_EDIT_AREA counts as an input field.
bool input_field(const form_field& f) { return f.kind >= FIELD_TEXT && f.kind <= FIELD_EDIT_AREA; }

// Inclusive: a value at column 10 with width 5 ends at column 14.
int last_cell(const form_field& f) { return f.value_column + f.width - 1; }

// The rectangle is filled in the order right, left, top, bottom, so the right edge comes first.
text_rect value_cells(const form_field& f)
{
    if (f.kind == FIELD_EDIT_AREA)
        return {form.edit.right, form.edit.left, form.edit.top, form.edit.bottom};
    return {last_cell(f), f.value_column, f.row, f.row};
}

// The low two bits of the flags hold the radio group, 1 to 3. Group 0 means no group, so whatever
// slot 0 holds never makes a button look selected.
bool selected_in_group(int n)
{
    const int group = field(n).flags & 3;
    return group != 0 && form.selection_slots[static_cast<std::size_t>(group)] == n;
}

// Index 0 means the field has no flag; only 1 to 63 reach the table.
bool flagged(int n)
{
    const int index = field(n).flag_index;
    return index > 0 && index < 64 && forms.flag_states[static_cast<std::size_t>(index)];
}

void paint_button(int n, int attribute) { rect_set_attr(value_cells(field(n)), attribute); }

// Input fields change only their background. A button gets a full attribute, and being selected in
// its group takes precedence over being flagged.
void paint_focused(int n)
{
    const form_field& f = field(n);
    if (input_field(f))
        rect_set_background(value_cells(f), screen.scheme.focus_background);
    else
        paint_button(n, selected_in_group(n) ? screen.scheme.selected_focused
                        : flagged(n)         ? screen.scheme.flagged_focused
                                             : screen.scheme.focused_button);
}

// A field without text storage reads as empty.
std::string value_of(const form_field& f) { return f.text ? std::string(f.text) : std::string(); }

// Cuts the value to the field's width and then copies it with its terminator, so f.text must have
// room for width + 1 bytes.
void store_value(form_field& f, std::string value)
{
    if (!f.text)
        return;
    if (static_cast<int>(value.size()) > f.width)
        value.resize(static_cast<std::size_t>(f.width));
    std::memcpy(f.text, value.c_str(), value.size() + 1);
}

// --- text and number fields ---

void shift_cells_left(const form_field& f, int from)
{
    // Runs left to right so that each cell is read before it is overwritten. The low byte of a
    // cell is its character.
    for (int c = from; c < last_cell(f); ++c)
        cell_put(c, f.row, cell_get(c + 1, f.row) & 0xFF, -1);
    cell_put(last_cell(f), f.row, ' ', -1);
}

// Changes the screen cells and the stored text together. For a number field the cells matter most,
// since failing_field reads the number from them.
void delete_at_cursor(form_field& f)
{
    shift_cells_left(f, f.edit_column);
    std::string value = value_of(f);
    const std::size_t index = static_cast<std::size_t>(f.edit_column - f.value_column);
    // The cursor may stand beyond the end of the text; then there is nothing to erase.
    if (index < value.size())
        value.erase(index, 1);
    store_value(f, value);
}

void delete_before_cursor(form_field& f)
{
    if (f.edit_column == f.value_column)
        return;
    // Typing leaves the cursor on the last cell once the field is full, so the character to remove
    // is under the cursor and not before it. With "ABC" in a field of width 3, the first Backspace
    // clears C in place and the next one steps back to B.
    if (f.edit_column == last_cell(f) && (cell_get(f.edit_column, f.row) & 0xFF) != ' ') {
        cell_put(f.edit_column, f.row, ' ', -1);
        std::string value = value_of(f);
        if (!value.empty())
            value.pop_back();
        store_value(f, value);
        return;
    }
    --f.edit_column;
    // Insert mode closes the gap, overwrite mode leaves a blank: with the cursor on the C of "ABC"
    // in a wider field, the result is "AC" or "A C".
    if (forms.insert_mode) {
        delete_at_cursor(f);
        return;
    }
    cell_put(f.edit_column, f.row, ' ', -1);
    std::string value = value_of(f);
    const std::size_t index = static_cast<std::size_t>(f.edit_column - f.value_column);
    if (index < value.size())
        value[index] = ' ';
    store_value(f, value);
}

// Filters and converts the key first, then updates the cells and the text. A rejected key returns
// before anything has changed.
void type_into_field(form_field& f, int key)
{
    const bool number = f.kind == FIELD_NUMBER;
    const bool is_digit = key >= '0' && key <= '9';
    const bool is_hex = is_digit || (key >= 'A' && key <= 'F') || (key >= 'a' && key <= 'f');
    if (number && !is_digit)
        return;
    if ((f.flags & FIELD_HX) && !is_hex)
        return;
    if (!number && (key < 0x20 || key > 0x7E))
        return;
    // Lower case becomes upper case in text fields flagged FIELD_UC, and in every field that takes
    // letters when the form's style is 5.
    if (((f.flags & FIELD_UC) && f.kind == FIELD_TEXT) || form.style == 5)
        if (key >= 'a' && key <= 'z')
            key -= 32;
    // An apostrophe is stored and shown as a backquote, so typing never puts an apostrophe into a
    // value.
    if (key == '\'')
        key = '`';
    std::string value = value_of(f);
    const std::size_t index = static_cast<std::size_t>(f.edit_column - f.value_column);
    if (forms.insert_mode && f.width > 1) {
        // A character in the last cell means the field is full; the key is dropped so that
        // inserting never pushes text out.
        if ((cell_get(last_cell(f), f.row) & 0xFF) != ' ')
            return;
        // Runs right to left, because the other direction would copy one character across the
        // whole field.
        for (int c = last_cell(f); c > f.edit_column; --c)
            cell_put(c, f.row, cell_get(c - 1, f.row) & 0xFF, -1);
        // Opens a gap that the assignment below fills: typing B on the C of "AC" gives "A C" and
        // then "ABC".
        if (index < value.size())
            value.insert(index, 1, ' ');
    }
    // A FIELD_NE field shows an asterisk, while the real character goes into the stored text.
    cell_put(f.edit_column, f.row, (f.flags & FIELD_NE) ? '*' : key, -1);
    // A number's digits are kept only in the screen cells until failing_field parses them.
    if (!number) {
        // Typing beyond the end fills the space between with blanks: X at index 4 of "AB" gives
        // "AB  X".
        if (value.size() <= index)
            value.resize(index + 1, ' ');
        value[index] = static_cast<char>(key);
        store_value(f, value);
    }
    if (f.edit_column < last_cell(f))
        ++f.edit_column;
}

// --- the edit area ---

int edit_index_at_cursor(const form_field& f)
{
    // The scroll offset counts characters, not lines. With line width 40, scroll 80, the cursor
    // two rows below the top and three columns from the left, the index is 80 + 80 + 3 = 163.
    return (f.edit_row - form.edit.top) * form.edit.line_width + form.edit.scroll + f.edit_column -
           form.edit.left;
}

// Character i of the edit area's text (i < EDIT_BUFFER_ALLOCATED).
char& edit_char(int i) { return screen.edit_buffer[static_cast<std::size_t>(i)]; }

// Counts up to the first zero byte, or to EDIT_BUFFER_SIZE when there is none, independently of
// form.edit.length.
int edit_text_length() { return static_cast<int>(strnlen(screen.edit_buffer.data(), EDIT_BUFFER_SIZE)); }

// Blanks overwrite the terminator and what follows it, so a character placed at the position is
// not cut off from the text. A text that is already long enough stays as it is, but
// form.edit.length is still recounted.
void edit_pad_to(int position)
{
    int length = edit_text_length();
    while (length < position && length < EDIT_BUFFER_SIZE)
        edit_char(length++) = ' ';
    form.edit.length = length;
}

void edit_cursor_left(form_field& f)
{
    if (f.edit_column > form.edit.left)
        --f.edit_column;
}

// Stops at the right edge instead of wrapping, so further typing there lands on the same last
// column.
void edit_cursor_right(form_field& f)
{
    if (f.edit_column < form.edit.right)
        ++f.edit_column;
}

void edit_insert_char(form_field& f, int c, bool insert)
{
    const int position = edit_index_at_cursor(f);
    if (position >= EDIT_BUFFER_SIZE)
        return;
    // The cursor can stand to the right of or below the end of the text, so the space between must
    // become blanks first.
    edit_pad_to(position);
    if (insert) {
        if (form.edit.length >= EDIT_BUFFER_SIZE)
            return;
        // Index of the last character on the cursor's line: position 85 with width 40 gives (2 +
        // 1) * 40 - 1 = 119.
        const int line_end = (position / form.edit.line_width + 1) * form.edit.line_width - 1;
        // Only this line shifts, from its end backwards. Its last character is lost and the
        // following lines keep their places.
        for (int i = line_end < EDIT_BUFFER_SIZE - 1 ? line_end : EDIT_BUFFER_SIZE - 1; i > position; --i)
            edit_char(i) = edit_char(i - 1);
        // The text grows only when it ends on this line; with text further down, the shift is
        // absorbed within the line.
        if (line_end >= form.edit.length && form.edit.length < EDIT_BUFFER_SIZE)
            ++form.edit.length;
    }
    edit_char(position) = static_cast<char>(c);
    if (position >= form.edit.length)
        form.edit.length = position + 1;
    edit_cursor_right(f);
    edit_redraw();
}

// The cursor's line in the text: its first and last index; false when it
// lies past the buffer. The text is made to reach the line's end.
bool edit_cursor_line(const form_field& f, int& line_start, int& line_end)
{
    const int width = form.edit.line_width;
    // The integer division rounds down to the start of the line: index 85 with width 40 gives 80.
    line_start = edit_index_at_cursor(f) / width * width;
    line_end = line_start + width - 1;
    if (line_end >= EDIT_BUFFER_SIZE)
        return false;
    // Replaces zeros within the line by blanks, so that shifting it cannot pull a terminator into
    // the middle of the text. edit_trim_and_redraw removes the surplus blanks afterwards.
    edit_pad_to(line_end + 1);
    return true;
}

// The characters after the cursor up to its line's end move one left;
// the line's last character becomes a blank.
void edit_pull_line_left(const form_field& f, int line_end)
{
    for (int i = edit_index_at_cursor(f); i < line_end; ++i)
        edit_char(i) = edit_char(i + 1);
    edit_char(line_end) = ' ';
}

// Blanks at the text's end are dropped from it.
void edit_trim_and_redraw()
{
    int length = edit_text_length();
    while (length > 0 && edit_char(length - 1) == ' ')
        --length;
    // A full text puts this terminator at index EDIT_BUFFER_SIZE, so the allocation has to be
    // larger than that size.
    edit_char(length) = 0;
    form.edit.length = length;
    edit_redraw();
}

// On a line with text, only the rest of that line moves left. On a blank line the whole line is
// removed and the following lines move up.
void edit_delete_char(form_field& f)
{
    int line_start = 0, line_end = 0;
    if (!edit_cursor_line(f, line_start, line_end))
        return;
    const int width = form.edit.line_width;
    bool blank = true;
    for (int i = line_start; i <= line_end; ++i)
        if (edit_char(i) != ' ')
            blank = false;
    if (!blank) {
        edit_pull_line_left(f, line_end);
    } else if (line_start / width < form.edit.capacity - 1) {
        // Source and destination overlap, which needs memmove. The line freed at the buffer's end
        // is zeroed so that the last line is not left there twice.
        std::memmove(&edit_char(line_start), &edit_char(line_start + width),
                     static_cast<std::size_t>(EDIT_BUFFER_SIZE - line_start - width));
        std::memset(&edit_char(EDIT_BUFFER_SIZE - width), 0, static_cast<std::size_t>(width));
    }
    edit_trim_and_redraw();
}

// Unlike Del, never pulls the following lines up: on a blank line only
// the cursor moves.
void edit_backspace(form_field& f)
{
    // At the left edge nothing happens; the line is not joined to the one above.
    if (f.edit_column == form.edit.left)
        return;
    // The cursor steps back first, because edit_pull_line_left removes the character under it.
    edit_cursor_left(f);
    int line_start = 0, line_end = 0;
    if (!edit_cursor_line(f, line_start, line_end))
        return;
    edit_pull_line_left(f, line_end);
    edit_trim_and_redraw();
}

// Text beyond the given line of the area.
bool edit_text_beyond(int line) { return (line + 1) * form.edit.line_width < form.edit.length; }

// Moves the text from the cursor to the line's end onto a new line below. With width 10 and the
// cursor at index 13, characters 13 to 19 go to 20 to 26 and the old places become blank.
void edit_split_line(form_field& f)
{
    const int width = form.edit.line_width;
    const int position = edit_index_at_cursor(f);
    const int line = position / width;
    // The last line the area can hold has no line below it to take the split text.
    if (line >= form.edit.capacity - 1)
        return;
    const int next = (line + 1) * width;
    edit_pad_to(position);
    if (next + width <= EDIT_BUFFER_SIZE) {
        // Moves the following lines down by one width; what would pass EDIT_BUFFER_SIZE is
        // dropped.
        std::memmove(&edit_char(next + width), &edit_char(next),
                     static_cast<std::size_t>(EDIT_BUFFER_SIZE - next - width));
        std::memset(&edit_char(next), ' ', static_cast<std::size_t>(width));
        for (int i = position; i < next; ++i) {
            edit_char(next + i - position) = edit_char(i);
            edit_char(i) = ' ';
        }
    }
    form.edit.length = edit_text_length();
    f.edit_column = form.edit.left;
    // current_line must change together with the cursor row or the scroll offset, since
    // field_above_or_below uses it to decide whether text remains below.
    if (f.edit_row < form.edit.bottom) {
        ++f.edit_row;
        ++form.edit.current_line;
    } else if (edit_text_beyond(line)) {
        form.edit.scroll += width;
        ++form.edit.current_line;
    }
    edit_redraw();
}

// --- focus moves ---

int field_left_or_right_of(int n, int direction)
{
    const form_field& f = field(n);
    const int target = direction < 0 ? f.left : f.right;
    // A neighbour set in the field itself overrides the search by position; 0 means none is set.
    if (target)
        return target;
    int best = 0, best_distance = 0;
    for (int i = 1; i <= form.last_field; ++i) {
        if (i == n || field(i).row != f.row)
            continue;
        // Multiplying by the direction makes distances the wanted way positive. From column 40
        // going left, fields at 10 and 25 give 30 and 15, so the one at 25 wins.
        const int distance = (field(i).start_column - f.start_column) * direction;
        if (distance > 0 && (best == 0 || distance < best_distance))
            best = i, best_distance = distance;
    }
    return best;
}

bool in_edit_area(const form_field& f) { return form.edit_mode && f.kind == FIELD_EDIT_AREA; }

// Up (direction -1) or down (+1) from field n; 0 when the focus stays.
int field_above_or_below(int n, int direction)
{
    form_field& f = field(n);
    if (form.list_mode) {
        if (direction < 0)
            list_scroll_up();
        else
            list_scroll_down();
        // The list has already scrolled, so the focus stays on this field; up_or_down_key reports
        // the step as moved by itself.
        return n;
    }
    if (in_edit_area(f)) {
        if (direction < 0) {
            if (f.edit_row > form.edit.top)
                --f.edit_row, --form.edit.current_line;
            else if (form.edit.scroll >= form.edit.line_width) {
                // At the top row the view moves back by one line of characters while the cursor
                // stays on its row.
                form.edit.scroll -= form.edit.line_width;
                --form.edit.current_line;
                edit_redraw();
            }
        } else {
            if (f.edit_row < form.edit.bottom)
                ++f.edit_row, ++form.edit.current_line;
            else if (edit_text_beyond(form.edit.current_line)) {
                form.edit.scroll += form.edit.line_width;
                ++form.edit.current_line;
                edit_redraw();
            }
        }
        return 0;
    }
    const int target = direction < 0 ? f.up : f.down;
    if (target)
        return target;
    // A field qualifies when it covers this column: a field from 10 to 20 looks for one spanning
    // column 15.
    const int middle = (f.start_column + f.end_column) / 2;
    for (int distance = 1; distance <= 24; ++distance) {
        const int row = f.row + direction * distance;
        bool any = false;
        int found = 0;
        for (int i = 1; i <= form.last_field; ++i) {
            const form_field& g = field(i);
            if (g.row != row)
                continue;
            any = true;
            if (g.start_column <= middle && middle <= g.end_column)
                found = i;
        }
        // The nearest row holding any field decides. If none of its fields covers the middle
        // column, the focus stays, even when a farther row has a match.
        if (any)
            return found;
    }
    return 0;
}

// Searches from the field after the focus to the last and then from 1 up to the focus, so pressing
// a key shared by several fields goes through them in turn. Letters are compared in upper case,
// and hot keys must be stored that way.
int hot_key_target(int key)
{
    if (key >= 'a' && key <= 'z')
        key -= 32;
    for (int i = form.focus + 1; i <= form.last_field; ++i)
        if (field(i).hot_key == key && key)
            return i;
    for (int i = 1; i < form.focus; ++i)
        if (field(i).hot_key == key && key)
            return i;
    return 0;
}

bool text_empty(int n) { return value_of(field(n)).empty(); }

// 0 when every check passes, else the failing field (its error kind in `kind`).
int failing_field(int& kind)
{
    // Text checks are skipped for style 5, and also when the form names an accept field and
    // another field has the focus.
    const bool checked = form.style != 5 && (form.accept_field == 0 || form.focus == form.accept_field);
    for (int i = 1; i <= form.last_field; ++i) {
        form_field& f = field(i);
        if (f.kind == FIELD_TEXT && text_empty(i) && checked) {
            if (f.flags & FIELD_NN) {
                kind = 10000;
                return i;
            }
            // Of two partnered fields, at least one must be filled in.
            if (f.partner && text_empty(f.partner)) {
                kind = 10001;
                return i;
            }
        } else if (f.kind == FIELD_NUMBER && f.number) {
            // Number fields are not checked but read back from the screen and stored as the loop
            // passes them, so those before a failing field are already updated when it returns.
            std::string cells;
            for (int c = f.value_column; c <= last_cell(f); ++c)
                cells += static_cast<char>(cell_get(c, f.row) & 0xFF);
            while (!cells.empty() && cells.back() == ' ')
                cells.pop_back();
            // A blank field leaves the previous number untouched.
            if (!cells.empty())
                *f.number = parse_number(cells.c_str(), 10);
        }
    }
    return 0;
}

bool in_entry(const form_field& f) { return (f.kind == FIELD_TEXT || f.kind == FIELD_NUMBER) && f.width > 0; }

// --- the ends of a step ---

// What a key handler returns when the step goes on with the next key; any
// other value is the step's result, which form_run keeps as the loop state:
// the focus or the list moved, the form cancelled, the form ended.
constexpr int NEXT_KEY = std::numeric_limits<int>::min();
// form_run_to_end goes on while the result is positive, so a step that continues the form must be
// above zero and one that ends it must not.
constexpr int STEP_MOVED = 2, STEP_CANCELLED = -1, STEP_ENDED = 0;

// Only the old field is repainted here. The new one is painted by field_focus, normally on the
// next pass of form_run.
void shift_focus(int target)
{
    form.previous_focus = form.focus;
    form.focus = target;
    field_unfocus(form.previous_focus);
}

// A move to another field ends the step; no field, or the focus itself,
// leaves it reading keys.
int focus_to(int target)
{
    if (target <= 0 || target == form.focus)
        return NEXT_KEY;
    shift_focus(target);
    return STEP_MOVED;
}

int cancel_form()
{
    field_flash(form.focus);
    return STEP_CANCELLED;
}

// Enter on a button: it ends the form once its radio groups are complete
// and every field check passes; a failing check takes the focus and shows
// its error.
int activate_button(const form_field& f)
{
    // Nonzero means a radio group still lacks a selection, so the form stays open.
    if (button_select() != 0)
        return NEXT_KEY;
    if (form.focus == form.escape_field)
        return cancel_form();
    // A FIELD_NV button skips failing_field, and with it the storing of number fields.
    if (f.flags & FIELD_NV)
        return STEP_ENDED;
    field_flash(form.focus);
    int kind = 0;
    const int failing = failing_field(kind);
    if (failing == 0)
        return STEP_ENDED;
    shift_focus(failing);
    // Painted here because the error box comes up before form_run gets to its own field_focus.
    field_focus(form.focus);
    setup_error_box(kind);
    return NEXT_KEY;
}

// --- the keys ---

void list_to_first_or_last(bool first)
{
    const int rows = form.list.bottom - form.list.top + 1;
    if (first) {
        form.list.selected = form.list.top_index = 0;
    } else {
        form.list.selected = form.list.count > 0 ? form.list.count - 1 : 0;
        // Puts the last item on the bottom row: 30 items in 10 rows give a top index of 20.
        form.list.top_index = form.list.count > rows ? form.list.count - rows : 0;
    }
    list_draw_rows();
}

int home_or_end_key(form_field& f, bool home)
{
    if (form.list_mode) {
        list_to_first_or_last(home);
        return STEP_MOVED;
    }
    if (in_edit_area(f))
        f.edit_column = home ? form.edit.left : form.edit.right;
    else if (in_entry(f))
        f.edit_column = home ? f.value_column : last_cell(f);
    return NEXT_KEY;
}

// Left (direction -1) or Right (+1): the cursor within its field, else
// the focus to the next field that way.
int left_or_right_key(form_field& f, int direction)
{
    const int end_cell = direction < 0 ? f.value_column : last_cell(f);
    // Within the edit area these keys never move the focus, not even at its edges.
    if (in_edit_area(f)) {
        if (direction < 0)
            edit_cursor_left(f);
        else
            edit_cursor_right(f);
    } else if (in_entry(f) && f.edit_column != end_cell) {
        f.edit_column += direction;
    } else {
        return focus_to(field_left_or_right_of(form.focus, direction));
    }
    return NEXT_KEY;
}

int up_or_down_key(int direction)
{
    // Has to run before list mode is tested, since in that mode this call does the scrolling.
    const int target = field_above_or_below(form.focus, direction);
    return form.list_mode ? STEP_MOVED : focus_to(target);
}

int page_key(bool up)
{
    if (!form.list_mode)
        return NEXT_KEY;
    // One step fewer than there are rows: an area from row 5 to row 14 shows ten items and moves
    // the selection by nine, or until the list's end.
    for (int i = 0; i < form.list.bottom - form.list.top; ++i)
        up ? list_scroll_up() : list_scroll_down();
    return STEP_MOVED;
}

void toggle_insert_mode()
{
    forms.insert_mode = !forms.insert_mode;
    // The cursor's start value differs between the modes, so its shape shows which one is active.
    cursor_shape(forms.insert_mode ? 6 : 0, 7);
}

void delete_key(form_field& f)
{
    if (in_edit_area(f))
        edit_delete_char(f);
    else if (in_entry(f))
        delete_at_cursor(f);
}

void backspace_key(form_field& f)
{
    if (in_edit_area(f))
        edit_backspace(f);
    else if (in_entry(f))
        delete_before_cursor(f);
}

int tab_key(form_field& f)
{
    if (!in_edit_area(f))
        return focus_to(form.focus < form.last_field ? form.focus + 1 : 1);
    // In the edit area Tab types five blanks, which replace existing text when insert mode is off.
    for (int i = 0; i < 5; ++i)
        edit_insert_char(f, ' ', forms.insert_mode);
    return NEXT_KEY;
}

// Goes back one field, wrapping from the first to the last. Unlike Tab, it also leaves the edit
// area.
int shift_tab_key() { return focus_to(form.focus > 1 ? form.focus - 1 : form.last_field); }

int enter_key(form_field& f)
{
    if (in_edit_area(f)) {
        if (forms.insert_mode)
            edit_split_line(f);
        return NEXT_KEY;
    }
    if (in_entry(f)) {
        // A target set in the field wins. Otherwise Enter acts like Down, which in list mode
        // scrolls the list and is reported as a move.
        const int target = f.enter ? f.enter : field_above_or_below(form.focus, 1);
        return form.list_mode && !f.enter ? STEP_MOVED : focus_to(target);
    }
    if (f.kind == FIELD_BUTTON)
        return activate_button(f);
    return NEXT_KEY;
}

// The first Escape moves the focus to the escape field and a second one there cancels. With no
// escape field set, focus_to ignores the key.
int escape_key()
{
    if (form.focus == form.escape_field)
        return cancel_form();
    return focus_to(form.escape_field);
}

// A key without a meaning of its own: typed into the edit area or an
// entry field, else a hot key.
int typed_key(form_field& f, int key)
{
    if (in_edit_area(f))
        edit_insert_char(f, std::toupper(key), forms.insert_mode);
    else if (in_entry(f))
        type_into_field(f, key);
    else
        return focus_to(hot_key_target(key));
    return NEXT_KEY;
}

int extended_key(form_field& f, int scan)
{
    switch (scan) {
    case KEY_HOME:
    case KEY_END: return home_or_end_key(f, scan == KEY_HOME);
    case KEY_LEFT: return left_or_right_key(f, -1);
    case KEY_RIGHT: return left_or_right_key(f, 1);
    case KEY_UP: return up_or_down_key(-1);
    case KEY_DOWN: return up_or_down_key(1);
    case KEY_PGUP:
    case KEY_PGDN: return page_key(scan == KEY_PGUP);
    case KEY_INS:
    case KEY_ALT_I: toggle_insert_mode(); return NEXT_KEY;
    case KEY_DEL: delete_key(f); return NEXT_KEY;
    case KEY_SHIFT_TAB: return shift_tab_key();
    default: return NEXT_KEY;
    }
}

int character_key(form_field& f, int key)
{
    switch (key) {
    case KEY_TAB: return tab_key(f);
    case KEY_BACKSPACE: backspace_key(f); return NEXT_KEY;
    case KEY_ENTER: return enter_key(f);
    case KEY_ESCAPE: return escape_key();
    default: return typed_key(f, key);
    }
}

}  // namespace

int form_run()
{
    screen.current_window->attribute = screen.scheme.loop;
    // After a move, the next call only turns the state into 1 and returns without reading a key. A
    // caller thus sees 2, then 1, before the form waits for input again.
    if (form.loop_state == STEP_MOVED) {
        form.loop_state = 1;
        return 1;
    }
    for (;;) {
        // Repaints the field and places the cursor before each key, so the handlers only need to
        // change the field's cursor position.
        field_focus(form.focus);
        const int key = wait_key_or_mouse();
        form_field& f = field(form.focus);
        // A first value of 0 announces an extended key, whose scan code is the next value read.
        const int result = key == 0 ? extended_key(f, wait_key_or_mouse()) : character_key(f, key);
        if (result != NEXT_KEY) {
            form.loop_state = result;
            return result;
        }
    }
}

int form_run_to_end()
{
    // Clears a leftover STEP_MOVED so that the first call reads a key at once. The result is 0 for
    // an ended form and -1 for a cancelled one.
    form.loop_state = 1;
    int result;
    while ((result = form_run()) > 0) {
    }
    return result;
}

// Makes the focused button its group's selection. Returns 1 while one of the form's groups, at
// most three, has none, and 0 when all are set or the button belongs to no group.
int button_select()
{
    const int group = field(form.focus).flags & 3;
    const int previous = form.selection_slots[static_cast<std::size_t>(group)];
    form.selection_slots[static_cast<std::size_t>(group)] = form.focus;
    if (group == 0)
        return 0;
    if (previous && previous != form.focus)
        paint_button(previous, screen.scheme.normal);
    paint_button(form.focus, screen.scheme.selected_focused);
    for (int g = 1; g <= form.group_count && g < 4; ++g)
        if (form.selection_slots[static_cast<std::size_t>(g)] == 0)
            return 1;
    return 0;
}

void field_focus(int n)
{
    if (n <= 0 || n >= MAX_FORM_FIELDS)
        return;
    paint_focused(n);
    const form_field& f = field(n);
    // FIELD_MC fields are painted, but the cursor is left where it is.
    if (f.flags & FIELD_MC)
        return;
    if (input_field(f))
        cursor_set(f.edit_column, f.edit_row);
    else
        cursor_set(0, 55);
}

// Mirrors paint_focused with the unfocused colours and must keep the same precedence of selected
// over flagged.
void field_unfocus(int n)
{
    if (n <= 0 || n >= MAX_FORM_FIELDS)
        return;
    const form_field& f = field(n);
    if (input_field(f))
        rect_set_background(value_cells(f), screen.scheme.background);
    else
        paint_button(n, selected_in_group(n) ? screen.scheme.selected
                        : flagged(n)         ? screen.scheme.flagged
                                             : screen.scheme.normal);
}

// Ends by painting the field as focused, whatever it looked like before, so it suits only the
// field that has the focus.
void field_flash(int n)
{
    if (n <= 0 || n >= MAX_FORM_FIELDS)
        return;
    rect_set_background(value_cells(field(n)), 0x30);
    setup_delay_ticks(8);
    paint_focused(n);
}

void list_draw_rows()
{
    const list_area_state& l = form.list;
    for (int row = l.top; row <= l.bottom; ++row) {
        const int index = row - l.top + l.top_index;
        // The count is kept apart from the item vector, so the index is checked against both; rows
        // without an item are drawn blank.
        const bool item =
            l.items && index >= 0 && index < l.count && index < static_cast<int>(l.items->size());
        const int attribute =
            item && index == l.selected ? screen.scheme.focused_button : screen.scheme.normal;
        const std::string text = item ? (*l.items)[static_cast<std::size_t>(index)] : std::string();
        for (int column = l.left; column <= l.right; ++column) {
            // The extra 1 leaves a blank column at the left edge: with the area starting at column
            // 10, the text starts at 11. Text too long for the area is cut at the right.
            const int i = column - l.left - 1;
            int c = ' ';
            if (item && i >= 0 && i < static_cast<int>(text.size()))
                c = static_cast<unsigned char>(text[static_cast<std::size_t>(i)]);
            cell_put(column, row, c, attribute);
        }
    }
}

int list_scroll_down()
{
    list_area_state& l = form.list;
    int moved = 0;
    if (l.selected < l.count - 1) {
        ++l.selected;
        // The window follows only when the selection passes its bottom row: with ten rows and top
        // index 0, selecting item 10 makes the top index 1.
        if (l.selected > l.top_index + (l.bottom - l.top))
            ++l.top_index;
        moved = 1;
    }
    list_draw_rows();
    keys_discard();
    return moved;
}

int list_scroll_up()
{
    list_area_state& l = form.list;
    int moved = 0;
    if (l.selected > 0) {
        --l.selected;
        if (l.selected < l.top_index)
            --l.top_index;
        moved = 1;
    }
    list_draw_rows();
    keys_discard();
    return moved;
}

// Reads digits up to the first character that is not valid in the radix, which can be at most 16.
// Each minus sign flips the sign wherever it stands, so "--5" gives 5 and "1-2" gives -12.
int parse_number(const char* text, int radix, int* stop)
{
    static const char digits[] = "0123456789ABCDEF";
    int sign = 1, i = 0;
    unsigned value = 0;  // wraps on absurdly long digit runs instead of overflowing
    for (; text[i]; ++i) {
        const char c = text[i];
        if (c == '-') {
            sign = -sign;
            continue;
        }
        // Blanks between digits are skipped, so a number field showing "1 2" is read as 12.
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r')
            continue;
        const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        const char* d = std::strchr(digits, upper);
        if (!d || upper == 0 || d - digits >= radix)
            break;
        value = value * static_cast<unsigned>(radix) + static_cast<unsigned>(d - digits);
    }
    // Receives the index of the character that ended the scan, or the text's length when all of it
    // was read.
    if (stop)
        *stop = i;
    return sign * static_cast<int>(value);
}

void edit_redraw()
{
    const edit_area_state& e = form.edit;
    // Takes the colour from the top left cell before drawing, so the area keeps whatever
    // background the focus painting gave it.
    const int attribute = cell_get(e.left, e.top) >> 8;
    // The index runs on from row to row without a jump, so the area's width in columns must equal
    // line_width for the cursor's index to match what is shown.
    int index = e.scroll;
    for (int row = e.top; row <= e.bottom; ++row)
        for (int column = e.left; column <= e.right; ++column, ++index) {
            char c = index < EDIT_BUFFER_SIZE ? edit_char(index) : 0;
            if (index >= e.length || c == 0)
                c = ' ';
            cell_put(column, row, static_cast<unsigned char>(c), attribute);
        }
}
