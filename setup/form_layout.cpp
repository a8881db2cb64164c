// Laying a marked-up form out: measuring, centring, the window, the tags.
#include <cstdio>
#include <cstring>

#include "setup/form.h"

// Turns a marked-up string into a window with fields. form_layout has measure work out the size,
// opens the window, resets the form and walks the text again, printing plain characters and
// handing each '[' tag to apply_tag. Tags take their positions from the current window's cursor
// and mostly act on form.open_field, so their order in the text matters: FD opens a field, and BT,
// the next FD or a line end closes it. Edit areas are the exception, growing line by line in
// line_feed. form_push and form_pop save and restore the whole form around a nested one.
form_state form;
form_shared_state forms;

namespace {

constexpr int tag_code(char a, char b)
{
    // Packs two letters into a number counted from "AF", so AF is 0 and BT is 0x4254 - 0x4146 =
    // 0x10E. Being constexpr, it can serve as a case label.
    return (static_cast<unsigned char>(a) * 256 + static_cast<unsigned char>(b)) - 0x4146;
}

// Past the end of the text a digit reads as 0. A character that is no digit still yields a number
// (']' gives 45), which does not matter to tags such as LJ that take none.
int digit(const std::string& text, std::size_t i) { return i < text.size() ? text[i] - '0' : 0; }

// The two digits after a tag's code; a number outside 1..63 names no field.
int tag_number(const std::string& text, std::size_t at) { return digit(text, at) * 10 + digit(text, at + 1); }

// Number 0 means no field, so the first array slot is not used.
bool valid_field(int n) { return n >= 1 && n < MAX_FORM_FIELDS; }

text_window& cursor_window() { return *screen.current_window; }

form_field* open()
{
    return form.open_field ? &form.fields[static_cast<std::size_t>(form.open_field)] : nullptr;
}

// Tags and '`' take no cells. "[SH]Ab`c\nde" gives widths 3 and 2, widest 3 and 2 lines.
void measure()
{
    form.widest = 1;
    form.lines = 1;
    form.line_width.fill(0);
    bool hidden = false;
    int width = 0, line = 0;
    for (char c : form.text) {
        if (hidden) {
            if (c == ']')
                hidden = false;
            continue;
        }
        if (c == '`')
            continue;
        if (c == '[') {
            hidden = true;
        } else if (c == '\n') {
            // Lines past MAX_FORM_LINES still count towards the height, but their width is not
            // kept and apply_tag takes it as 0.
            if (line < MAX_FORM_LINES)
                form.line_width[static_cast<std::size_t>(line)] = width;
            ++line;
            ++form.lines;
            width = 0;
        } else {
            ++width;
            if (width > form.widest)
                form.widest = width;
        }
    }
    // The last line has no line end to store its width.
    if (line < MAX_FORM_LINES)
        form.line_width[static_cast<std::size_t>(line)] = width;
}

// Shows at most f.width characters and blanks the remaining cells. FIELD_NE is looked at here, so
// an NE tag has to stand before the CH tag in the text.
void print_value_cells(form_field& f, const std::string& value)
{
    text_window& w = cursor_window();
    const int row = w.cursor_row;
    const int length = static_cast<int>(value.size()) < f.width ? static_cast<int>(value.size()) : f.width;
    for (int i = 0; i < f.width; ++i) {
        if (i < length)
            cell_put(f.value_column + i, row,
                     (f.flags & FIELD_NE) ? '*'
                                          : static_cast<unsigned char>(value[static_cast<std::size_t>(i)]),
                     screen.scheme.input);
        else
            cell_put(f.value_column + i, row, ' ', -1);
    }
    // Editing goes on behind the value, or on the last cell when it is full: from column 20 with
    // width 8, three characters give 23 and eight give 27.
    f.edit_column = f.value_column + (length >= f.width ? f.width - 1 : length);
    f.edit_row = row;
}

// Tags that set a flag of the open field.
struct flag_tag {
    int code;
    std::uint16_t flag;
};
// These act on the open field, so for a button they belong between its FD and its BT, which closes
// it.
constexpr flag_tag flag_tags[] = {
    {tag_code('D', 'T'), FIELD_DT}, {tag_code('H', 'X'), FIELD_HX}, {tag_code('M', 'C'), FIELD_MC},
    {tag_code('N', 'E'), FIELD_NE}, {tag_code('N', 'N'), FIELD_NN}, {tag_code('N', 'V'), FIELD_NV},
    {tag_code('U', 'C'), FIELD_UC},
};

// Tags that give the open field their number: the fields the cursor keys
// and Enter move to, and its partner.
struct number_tag {
    int code;
    int form_field::*member;
};
// Member pointers let one loop store the number for these six tags.
constexpr number_tag number_tags[] = {
    {tag_code('C', 'R'), &form_field::enter}, {tag_code('M', 'D'), &form_field::down},
    {tag_code('M', 'L'), &form_field::left},  {tag_code('M', 'R'), &form_field::right},
    {tag_code('M', 'U'), &form_field::up},    {tag_code('O', 'R'), &form_field::partner},
};

// Applies the tag whose code starts at text[at].
void apply_tag(std::size_t at, int line_index)
{
    const std::string& text = form.text;
    // A tag cut off by the end of the text is ignored.
    if (at + 1 >= text.size())
        return;
    const int code = tag_code(text[at], text[at + 1]);
    // 0x13FD is UC, the highest code handled; AF, the lowest, is 0.
    if (code < 0 || code > 0x13FD)
        return;
    const int nn = tag_number(text, at + 2);
    // A field is never wider than the screen.
    const int width = nn < 0 ? 0 : nn > SCREEN_COLUMNS ? SCREEN_COLUMNS : nn;
    text_window& w = cursor_window();
    form_field* f = open();
    const int this_line =
        line_index < MAX_FORM_LINES ? form.line_width[static_cast<std::size_t>(line_index)] : 0;
    for (const flag_tag& t : flag_tags)
        if (code == t.code) {
            if (f)
                f->flags |= t.flag;
            return;
        }
    for (const number_tag& t : number_tags)
        if (code == t.code) {
            if (f)
                f->*t.member = nn;
            return;
        }
    switch (code) {
    case tag_code('A', 'F'): form.accept_field = nn; break;
    case tag_code('B', 'T'):
        if (f) {
            // A button is closed at once and its label printed afterwards, so last_button
            // remembers it for a '`' in the label. From column 10 with width 20 it ends at 29.
            f->kind = FIELD_BUTTON;
            f->start_column = f->value_column = w.cursor_column;
            f->width = width;
            f->end_column = w.cursor_column + width - 1;
            form.last_button = form.open_field;
            form.open_field = 0;
        }
        break;
    case tag_code('C', 'H'):
        if (f) {
            f->kind = FIELD_TEXT;
            f->value_column = w.cursor_column;
            f->width = width;
            // The text pointer has to be set before form_layout is called, as the value is printed
            // during the walk.
            print_value_cells(*f, f->text ? std::string(f->text) : std::string());
        }
        break;
    // With x 5, widest 40 and a line of 10, the cursor goes to column 20.
    case tag_code('C', 'J'): w.cursor_column = form.x + (form.widest - this_line) / 2; break;
    case tag_code('D', 'S'): {
        // Skips the code, the two digits and a separator. "[DS01,02,03]" puts group 1 into the low
        // byte of the flags of fields 2 and 3, clear of the FIELD_ bits, which start at 0x0200.
        // The fields may be declared later, since FD leaves the flags alone.
        std::size_t i = at + 5;
        while (i + 1 < text.size() && text[i] != ']') {
            const int member = tag_number(text, i);
            if (valid_field(member))
                form.fields[static_cast<std::size_t>(member)].flags |= static_cast<std::uint16_t>(nn & 0xFF);
            i += 2;
            if (i < text.size() && text[i] == ',')
                ++i;
        }
        if (nn > form.group_count)
            form.group_count = nn;
        break;
    }
    case tag_code('E', 'H'): w.attribute = screen.scheme.normal; break;
    case tag_code('E', 'S'): form.escape_field = nn; break;
    case tag_code('E', 'T'):
        w.cursor_column = form.x;
        ++w.cursor_row;
        w.attribute = screen.scheme.normal;
        break;
    case tag_code('F', 'D'):
        if (!valid_field(nn))
            break;
        // A field still open ends on the cell before the new one.
        if (form.open_field) {
            form.fields[static_cast<std::size_t>(form.open_field)].end_column = w.cursor_column - 1;
            form.edit_open = false;
        }
        form.last_field = nn;
        form.open_field = nn;
        form.fields[static_cast<std::size_t>(nn)].start_column = w.cursor_column;
        form.fields[static_cast<std::size_t>(nn)].row = w.cursor_row;
        w.attribute = screen.scheme.normal;
        break;
    case tag_code('F', 'L'):
        if (f && form.style != 5 && nn >= 0 && nn < 64) {
            f->flag_index = nn;
            if (forms.flag_states[static_cast<std::size_t>(nn)])
                w.attribute = screen.scheme.flagged;
        }
        break;
    case tag_code('L', 'J'): w.cursor_column = form.x; break;
    case tag_code('L', 'O'):
        if (f && form.style != 5) {
            f->kind = FIELD_EDIT_AREA;
            f->width = 0x2001;
            f->value_column = f->edit_column = w.cursor_column;
            f->edit_row = w.cursor_row;
            form.edit = edit_area_state{};
            // The area starts as a single cell; line_feed sets its right and bottom edges as the
            // lines below are printed.
            form.edit.left = w.cursor_column;
            form.edit.top = w.cursor_row;
            form.edit.right = w.cursor_column;
            form.edit.bottom = w.cursor_row;
            form.edit_mode = true;
            form.edit_open = true;
            // The bound matters when the buffer is full and holds no NUL.
            form.edit.length = static_cast<int>(strnlen(screen.edit_buffer.data(), EDIT_BUFFER_SIZE));
        }
        break;
    case tag_code('N', 'U'):
        if (f) {
            f->kind = FIELD_NUMBER;
            f->value_column = f->edit_column = w.cursor_column;
            f->edit_row = w.cursor_row;
            f->width = width;
            // -1 stands for an empty number: nothing is printed and editing starts at the first
            // cell.
            if (f->number && *f->number != -1) {
                char buffer[16];
                std::snprintf(buffer, sizeof buffer, "%d", *f->number);
                print_value_cells(*f, buffer);
            }
        }
        break;
    // With x 5, widest 40 and a line of 10, the text starts at 35 and ends flush with the widest
    // line.
    case tag_code('R', 'J'): w.cursor_column = form.x + form.widest - this_line; break;
    case tag_code('S', 'H'): w.attribute = screen.scheme.header; break;
    case tag_code('T', 'T'): w.attribute = screen.scheme.title; break;
    default: break;
    }
}

void line_feed(int& line_index)
{
    text_window& w = cursor_window();
    ++line_index;
    if (form.open_field && form.edit_open) {
        // A line that leaves the cursor at the left edge ends the edit area; other lines extend it
        // down to their row.
        if (w.cursor_column == form.x) {
            form.edit_open = false;
            form.fields[static_cast<std::size_t>(form.open_field)].end_column = form.edit.right;
            form.open_field = 0;
        } else {
            form.edit.right = w.cursor_column - 1;
            form.edit.bottom = w.cursor_row;
            form.edit.line_width = form.edit.right - form.edit.left + 1;
            // Keeps the division for the capacity from dividing by zero. An area from column 5
            // with the cursor at 65 has right edge 64 and width 60.
            if (form.edit.line_width < 1)
                form.edit.line_width = 1;
            form.edit.capacity = EDIT_BUFFER_SIZE / form.edit.line_width;
        }
    } else if (form.open_field) {
        form.fields[static_cast<std::size_t>(form.open_field)].end_column = w.cursor_column - 1;
        form.open_field = 0;
        w.attribute = screen.scheme.normal;
    } else {
        w.attribute = screen.scheme.normal;
    }
    w.cursor_column = form.x;
    ++w.cursor_row;
}

}  // namespace

void form_layout(int x, int y, const std::string& text, int style)
{
    form.x = x, form.y = y, form.text = text, form.style = style;
    // Style 4 measures nothing and opens no window: the form goes into the current window, with
    // the sizes form already holds.
    if (style != 4)
        measure();
    const int separator = style == 3 ? 0 : 1;
    // A widest line of 40 gives 41 - 22 = column 19.
    if (form.x == -1)
        form.x = 41 - (form.widest + 4) / 2;
    // Ten lines give 12 - 6 = row 6, or 12 - 5 = row 7 for style 3, which has no separator.
    if (form.y == -1)
        form.y = 12 - (form.lines + 2 * separator) / 2;
    switch (style) {
    case 1: win_open_red(form.x, form.y, form.widest, form.lines, 1); break;
    case 2:
    case 5: win_open_blue(form.x, form.y, form.widest, form.lines, 1); break;
    case 3: win_open_blue(form.x, form.y, form.widest, form.lines, 0); break;
    case 6: win_open_magenta(form.x, form.y, form.widest, form.lines, 1); break;
    default: break;
    }
    // Copied once the window is open, so that form_pop can put this form's colours back.
    form.colours = screen.scheme;
    form.open_field = 0;
    form.last_field = 0;
    form.last_button = 0;
    form.list_mode = false;
    form.group_count = 0;
    form.escape_field = 0;
    form.accept_field = 0;
    form.edit_mode = false;
    form.edit_open = false;
    for (int n = 1; n < MAX_FORM_FIELDS; ++n) {
        form_field& f = form.fields[static_cast<std::size_t>(n)];
        // The text and number pointers are not reset: the caller sets them beforehand and the CH
        // and NU tags read them during the walk.
        f.hot_key = 0;
        f.flags = 0;
        f.enter = f.up = f.down = f.left = f.right = 0;
        f.partner = 0;
        f.flag_index = 0;
    }
    form.selection_slots.fill(0);
    text_window& w = cursor_window();
    w.cursor_column = form.x;
    w.cursor_row = form.y;
    w.attribute = screen.scheme.normal;

    bool hidden = false;
    int line_index = 0;
    const std::string& t = form.text;
    for (std::size_t i = 0; i < t.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(t[i]);
        if (hidden) {
            if (c == ']')
                hidden = false;
            continue;
        }
        if (c == '[') {
            apply_tag(i + 1, line_index);
            // The tag has been carried out already; its remaining characters are passed over up to
            // the ']'.
            hidden = true;
            continue;
        }
        if (c == ']')
            continue;
        if (c == '`') {
            if (i + 1 < t.size()) {
                // The marked character is only looked at here and gets printed on the next turn.
                // 'd' (100) becomes 'D' (68). An open field takes the key, otherwise the last
                // button does.
                int key = static_cast<unsigned char>(t[i + 1]);
                if (key >= 'a' && key <= 'z')
                    key -= 32;
                if (form.open_field)
                    form.fields[static_cast<std::size_t>(form.open_field)].hot_key = key;
                else if (form.last_button)
                    form.fields[static_cast<std::size_t>(form.last_button)].hot_key = key;
            }
            continue;
        }
        if (c == '_') {
            // Colours an input cell without printing a character, so the cursor is moved by hand.
            cell_put_attr(w.cursor_column, w.cursor_row, screen.scheme.input);
            ++w.cursor_column;
            continue;
        }
        if (c == '\n') {
            line_feed(line_index);
            continue;
        }
        // A frame corner or divider marks the list's top left, and a later one replaces it, so
        // rows begin below a header's divider. The short divider in the arrow column has 0xB4 four
        // characters on and is left out.
        if ((c == 0xDA || c == 0xC3) && !(i + 4 < t.size() && static_cast<unsigned char>(t[i + 4]) == 0xB4)) {
            form.list.left = w.cursor_column + 1;
            form.list.top = w.cursor_row + 1;
            form.list_mode = true;
        } else if (c == 0xD9) {
            // From the bottom right corner, three line characters and the junction lead back to
            // the list's last column.
            form.list.right = w.cursor_column - 5;
            form.list.bottom = w.cursor_row - 1;
        } else if (c == 0x18) {
            // The area round the arrow is five columns by three rows.
            form.list.up_arrow = {w.cursor_column + 2, w.cursor_column - 2, w.cursor_row - 1,
                                  w.cursor_row + 1};
        } else if (c == 0x19) {
            form.list.down_arrow = {w.cursor_column + 2, w.cursor_column - 2, w.cursor_row - 1,
                                    w.cursor_row + 1};
        }
        win_putc(w, c);
    }
    // Text without a final line end leaves its last field open, so it is closed here.
    if (form.open_field && !form.edit_open) {
        form.fields[static_cast<std::size_t>(form.open_field)].end_column = w.cursor_column - 1;
        form.open_field = 0;
    }
    if (form.edit_mode)
        edit_redraw();
}

void form_push()
{
    if (static_cast<int>(forms.stack.size()) >= MAX_FORM_STACK)
        return;
    // Copies the whole form, but pointers inside it still lead to the caller's values, which must
    // outlive the saved copy.
    forms.stack.push_back(form);
}

void form_pop()
{
    if (forms.stack.empty())
        return;
    form = forms.stack.back();
    forms.stack.pop_back();
    // The nested form may have changed the scheme, so the colours are put back too. Nothing is
    // redrawn here.
    screen.scheme.background = form.colours.background;
    screen.scheme.normal = form.colours.normal;
    screen.scheme.title = form.colours.title;
    screen.scheme.header = form.colours.header;
    screen.scheme.frame = form.colours.frame;
    screen.scheme.input = form.colours.input;
    screen.scheme.flagged = form.colours.flagged;
}

std::string form_list_box(const std::string& title)
{
    const std::string v(1, '\xB3');
    const std::string h69(69, '\xC4'), h3(3, '\xC4');
    const std::string blanks69(69, ' ');
    std::string box;
    box += '\xDA' + h69 + '\xC2' + h3 + '\xBF' + '\n';
    // A title of 20 characters gets (68 - 20) / 2 = 24 blanks before it; a title too long to
    // centre gets none.
    std::string centred(static_cast<std::size_t>((68 - static_cast<int>(title.size())) / 2 > 0
                                                     ? (68 - static_cast<int>(title.size())) / 2
                                                     : 0),
                        ' ');
    centred += title;
    // The 67 cells and the two blanks after [EH] make the 69 between the frame lines; the tags
    // take no cells.
    if (centred.size() < 67)
        centred.resize(67, ' ');
    box += v + "[SH]" + centred + "[EH]  " + v + " \x18 " + v + '\n';
    box += '\xC3' + h69 + '\xC5' + h3 + '\xB4' + '\n';
    for (int i = 0; i < 3; ++i)
        box += v + blanks69 + v + "   " + v + '\n';
    // This row and the arrow row below belong to the list as well, which makes five rows with the
    // three above.
    box += v + blanks69 + '\xC3' + h3 + '\xB4' + '\n';
    box += v + blanks69 + v + " \x19 " + v + '\n';
    box += '\xC0' + h69 + '\xC1' + h3 + '\xD9' + '\n';
    return box;
}

std::string form_report_box()
{
    const std::string v(1, '\xB3');
    const std::string h69(69, '\xC4'), h3(3, '\xC4');
    const std::string blanks69(69, ' ');
    std::string box;
    box += '\xDA' + h69 + '\xC2' + h3 + '\xBF' + '\n';
    box += v + blanks69 + v + " \x18 " + v + '\n';
    // The short divider does not count as a list corner in form_layout, so the list keeps the top
    // set by the frame's corner and has seven rows.
    box += v + blanks69 + '\xC3' + h3 + '\xB4' + '\n';
    for (int i = 0; i < 3; ++i)
        box += v + blanks69 + v + "   " + v + '\n';
    box += v + blanks69 + '\xC3' + h3 + '\xB4' + '\n';
    box += v + blanks69 + v + " \x19 " + v + '\n';
    box += '\xC0' + h69 + '\xC1' + h3 + '\xD9' + '\n';
    return box;
}
