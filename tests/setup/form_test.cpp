// Forms: layouts of the program's own texts, and the keyboard loop driven
// by key scripts.
#include <cstring>

#include "setup/config.h"
#include "setup/form.h"
#include "setup/setup.h"
#include "setup/texts.h"
#include "setup_fixture.h"

namespace {

// Joins the title, text 55, with three items; each [FDnn] makes the text after it field nn, so the
// layout is checked on the texts the program shows, not on copies of them.
std::string main_menu_text()
{
    return setup_text(55) + "[LJ][FD01" + setup_text(56) + "[LJ][FD02" + setup_text(57) + "[LJ][FD03" +
           setup_text(60);
}

// Takes its start and stop from SetupScreen, so each layout test begins with a fresh screen and an
// empty key script.
class SetupForm : public SetupScreen {};

// A machine whose keys are given; a table test starts one per case.
class SetupKeys : public ::testing::Test {
protected:
    void TearDown() override
    {
        if (running)
            setup_stop();
    }
    void keys(const std::string& script)
    {
        // A table test calls this once per case. Stopping the last machine first gives each case a
        // new virtual clock, and the script's times count from that clock's start.
        if (running)
            setup_stop();
        setup_start({pc_card_default(), script});
        running = true;
    }

private:
    // Stays false until keys() has started a machine, so TearDown stops only what was started.
    bool running = false;
};

// A key script and the text it leaves.
struct key_case {
    const char* name;
    const char* script;
    const char* text;
};

}  // namespace

TEST_F(SetupForm, MainMenuLayout)
{
    // An x of -1 asks for centring. Row 7 holds the title and row 8 the separator, so the three
    // items fall on rows 9 to 11. The nine letters of the title leave 34 of the 43 columns, 17 on
    // each side, and it starts at column 18 + 17 = 35.
    form_layout(-1, 7, main_menu_text(), 2);
    // Widest line 43: x = 41 - 47 / 2 = 18; the window's frame starts two columns left.
    EXPECT_EQ(form.x, 18);
    EXPECT_EQ(form.widest, 43);
    EXPECT_EQ(form.lines, 4);
    EXPECT_EQ(character_at(16, 6), 0xC9);
    EXPECT_EQ(character_at(16, 8), 0xCC);  // separator under the title row
    // The title is centred over the widest line in the title attribute.
    EXPECT_EQ(screen_row(7).substr(18, 43), std::string(17, ' ') + "Main Menu" + std::string(17, ' '));
    EXPECT_EQ(attribute_at(35, 7), 0x1B);
    // ET leaves the separator row between the title and the first item.
    const form_field& video = form.fields[1];
    EXPECT_EQ(video.row, 9);
    EXPECT_EQ(video.kind, FIELD_BUTTON);
    EXPECT_EQ(video.start_column, 18);
    EXPECT_EQ(video.width, 43);
    // The button covers the whole widest line: 18 + 43 - 1 = 60.
    EXPECT_EQ(video.end_column, 60);
    EXPECT_EQ(video.hot_key, 'V');
    EXPECT_EQ(form.fields[3].row, 11);
    EXPECT_EQ(form.fields[3].hot_key, 'D');
    EXPECT_EQ(form.last_field, 3);
    EXPECT_EQ(screen_row(9).substr(18, 21), " Video Configuration ");
}

TEST_F(SetupForm, TextFieldWithFlagsTargetsAndInputCells)
{
    char value[5] = "220";
    // The text pointer is set before the layout because the layout draws the value into the input
    // cells; the row checked below already holds 220.
    form.fields[1].text = value;
    form_layout(10, 5, "[LJ][FD01][NN][UC][HX][MD02][CR02]`I/O Address: [CH04]____H\n[LJ][FD02][BT04] `OK",
                3);
    const form_field& f = form.fields[1];
    EXPECT_EQ(f.kind, FIELD_TEXT);
    EXPECT_EQ(f.width, 4);
    // The label "I/O Address: " takes 13 columns from x = 10, so the four cells are columns 23 to
    // 26 and the H stands at 27. The tags and the backtick before the hot key take no column.
    EXPECT_EQ(f.value_column, 23);
    EXPECT_EQ(f.flags, FIELD_NN | FIELD_UC | FIELD_HX);
    EXPECT_EQ(f.down, 2);
    EXPECT_EQ(f.enter, 2);
    EXPECT_EQ(f.hot_key, 'I');
    // The cursor starts behind the three characters of the value: 23 + 3 = 26.
    EXPECT_EQ(f.edit_column, 26);
    EXPECT_EQ(f.end_column, 27);
    EXPECT_EQ(screen_row(5).substr(10, 18), "I/O Address: 220 H");
    for (int column = 23; column <= 26; ++column)
        EXPECT_EQ(attribute_at(column, 5), 0x1E) << column;
    EXPECT_EQ(attribute_at(27, 5), 0x1F);
    // Style 3 given y = 5: the frame's top row is 4, with no separator.
    EXPECT_EQ(character_at(8, 4), 0xC9);
    EXPECT_EQ(character_at(8, 6), 0xBA);
}

TEST_F(SetupForm, UnknownTagsAreHiddenAndDoNothing)
{
    form_layout(10, 5, "a[XY]b[ZZ99]c", 4);
    EXPECT_EQ(screen_row(5).substr(10, 3), "abc");
    EXPECT_EQ(form.last_field, 0);
}

TEST_F(SetupForm, ListBoxAreaIsTheRowsBetweenSeparatorAndBottom)
{
    // The box text follows nine newlines from row 3, so it begins on row 12. The area for items is
    // then rows 15 to 19, five items high, which the list test further down relies on.
    form_layout(
        -1, 3, "[ES02]" + std::string(9, '\n') + form_list_box("Title") + setup_text(40) + setup_text(41), 3);
    EXPECT_TRUE(form.list_mode);
    EXPECT_EQ(form.x, 2);
    EXPECT_EQ(form.list.left, 3);
    EXPECT_EQ(form.list.right, 71);
    EXPECT_EQ(form.list.top, 15);
    EXPECT_EQ(form.list.bottom, 19);
    EXPECT_EQ(form.escape_field, 2);
    EXPECT_EQ(form.fields[1].row, 21);
    EXPECT_EQ(form.fields[2].start_column, form.fields[1].start_column + 33);
    // The report box: seven rows, the "├───┤" pieces do not move the area.
    form_layout(-1, 3, "[ES01]\n" + form_report_box() + setup_text(84), 3);
    EXPECT_EQ(form.list.top, 5);
    EXPECT_EQ(form.list.bottom, 11);
}

TEST_F(SetupForm, PushAndPopKeepTheOuterForm)
{
    form_layout(-1, 7, main_menu_text(), 2);
    form.focus = 2;
    // The outer form goes on a stack before the next layout overwrites the shared record. Windows
    // have a stack of their own, so the inner window is closed separately before form_pop brings
    // the record back.
    form_push();
    form_layout(-1, 3, setup_text(0) + setup_text(1), 1);
    EXPECT_EQ(form.last_field, 0);
    win_close();
    form_pop();
    EXPECT_EQ(form.focus, 2);
    EXPECT_EQ(form.last_field, 3);
    EXPECT_EQ(form.fields[1].hot_key, 'V');
}

TEST(SetupParse, NumbersInARadix)
{
    int stop = 0;
    EXPECT_EQ(parse_number("220", 16, &stop), 0x220);
    EXPECT_EQ(stop, 3);
    // Blanks are skipped before the sign and also between digits, so the number is -15. The stop
    // index is that of the x, the first character that cannot belong to it.
    EXPECT_EQ(parse_number(" -1 5x", 10, &stop), -15);
    EXPECT_EQ(stop, 5);
    EXPECT_EQ(parse_number("ab", 16), 0xAB);
    // A digit outside the radix ends the number; with no digit before it the result is 0.
    EXPECT_EQ(parse_number("9", 8), 0);
    parse_number("99999999999999999999999999", 10);  // wraps, no overflow
}

TEST_F(SetupKeys, MainMenuChoiceByKeys)
{
    struct main_menu_case {
        const char* name;
        const char* script;
        int choice;
    };
    // The menu opens with the focus on button 1. Two Downs reach 3, the letter A reaches 2 without
    // choosing it, and only Enter returns the number of the focused button. Cancelling returns 0.
    const main_menu_case cases[] = {
        {"escape moves to done, then cancels", "tap Esc\ntap Esc", 0},
        {"enter on done names done", "tap Down\ntap Down\ntap Enter", 3},
        {"hot keys move the focus and never activate", "tap A\ntap Enter", 2},
        {"up from the first button stays", "tap Up\ntap Enter", 1},
    };
    for (const main_menu_case& c : cases) {
        SCOPED_TRACE(c.name);
        keys(c.script);
        EXPECT_EQ(main_menu(), c.choice);
    }
}

TEST_F(SetupKeys, RequiredFieldShowsTheErrorAndTakesTheDismissingLetter)
{
    // Tab goes to the button and Enter there meets the empty NN field. The A closes the error box
    // and is also typed into the field. The next Enter moves to field 2 by CR02, and the last one
    // ends the form.
    keys("tap Tab\ntap Enter\ntap A\ntap Enter\ntap Enter");
    char value[5] = "";
    form.fields[1].text = value;
    form_layout(-1, 5, "[LJ][FD01][NN][UC][HX][CR02]`I/O Address: [CH04]____H\n[LJ][FD02][BT04] `OK", 3);
    form.focus = 1;
    EXPECT_EQ(form_run_to_end(), 0);
    EXPECT_STREQ(value, "A");
    // Only the form's own window is left; the error box has closed.
    EXPECT_EQ(screen.window_stack.size(), 1u);
}

TEST_F(SetupKeys, TypingRulesOfTextFields)
{
    // HX takes a..f (UC upper-cases them) and refuses G; insert mode
    // refuses a fifth character in a four-cell field; overwrite replaces.
    keys("tap 1\ntap b\ntap G\ntap 2\ntap 3\ntap 4\ntap Home\ntap Ins\ntap 9\ntap Tab\ntap Enter");
    char value[5] = "";
    form.fields[1].text = value;
    form_layout(-1, 5, "[LJ][FD01][UC][HX]`Port: [CH04]____\n[LJ][FD02][BT04] `OK", 3);
    form.focus = 1;
    EXPECT_EQ(form_run_to_end(), 0);
    EXPECT_STREQ(value, "9B23");
    // The mode is kept in forms, not in the form's own record, and Ins has left it switched off.
    EXPECT_FALSE(forms.insert_mode);
}

TEST_F(SetupKeys, CursorKeysOfTextFields)
{
    // In the first case B goes in before the a, End stands behind "ba" at cell 2, and Right moves
    // on to cell 3. The C typed there leaves cell 2 blank, hence "ba c".
    const key_case cases[] = {
        {"left and right at the field's ends keep the focus",
         "tap A\ntap Left\ntap Left\ntap B\ntap End\ntap Right\ntap C", "ba c"},
        {"del takes the character under the cursor", "tap A\ntap B\ntap C\ntap Home\ntap Right\ntap Del",
         "ac"},
        {"backspace in insert mode pulls the rest left", "tap A\ntap B\ntap C\ntap Left\ntap Backspace",
         "ac"},
        {"backspace after alt-i blanks the character",
         "tap A\ntap B\ntap C\ntap Left\ndown LAlt\ntap I\nup LAlt\ntap Backspace", "a c"},
        {"backspace on a filled last cell blanks it", "tap A\ntap B\ntap C\ntap D\ntap Backspace\ntap E",
         "abce"},
    };
    for (const key_case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case ends by the button, since Tab leaves the text field and Enter on field 2
        // makes form_run_to_end return 0.
        keys(std::string(c.script) + "\ntap Tab\ntap Enter");
        char value[5] = "";
        form.fields[1].text = value;
        form_layout(-1, 5, "[LJ][FD01]`Port: [CH04]____\n[LJ][FD02][BT04] `OK", 3);
        form.focus = 1;
        EXPECT_EQ(form_run_to_end(), 0);
        EXPECT_STREQ(value, c.text);
        // The value lives for one pass of the loop only, so the field must not go on pointing to
        // it.
        form.fields[1].text = nullptr;
    }
}

TEST_F(SetupKeys, KeysOfTheEditArea)
{
    // A two-row area six cells wide; Esc moves to field 2, the escape
    // field, and Esc there cancels.
    const key_case cases[] = {
        {"letters go in upper-cased", "tap A\ntap B", "AB"},
        {"tab inserts five blanks", "tap Tab\ntap X", "     X"},
        {"home and end go to the area's edges", "tap Y\ntap Home\ntap X\ntap End\ntap Z", "XY   Z"},
        {"enter in insert mode splits the line", "tap A\ntap B\ntap Left\ntap Enter\ntap C", "A     CB"},
        {"enter in overwrite mode does nothing", "tap A\ntap Ins\ntap Enter\ntap B", "AB"},
        {"del and backspace take characters",
         "tap A\ntap B\ntap C\ntap Home\ntap Del\ntap Right\ntap Right\ntap Backspace", "B"},
        {"down and up move between the rows", "tap Down\ntap X\ntap Up\ntap Y", " Y    X"},
        {"backspace on a blank line leaves the lines below", "tap Down\ntap C\ntap Up\ntap Backspace\ntap B",
         "B     C"},
        {"enter on the bottom row with nothing beyond stays on it", "tap Down\ntap X\ntap Enter\ntap Y",
         "      YX    "},
        {"enter on the bottom row with text beyond scrolls to it",
         "tap Down\ntap X\ntap Z\ntap Left\ntap Enter\ntap Y", "      X     YZ"},
    };
    for (const key_case& c : cases) {
        SCOPED_TRACE(c.name);
        // The first Esc goes to the escape field named by ES02 and the second cancels, which gives
        // -1. The typed text is still in the edit buffer afterwards.
        keys(std::string(c.script) + "\ntap Esc\ntap Esc");
        form_layout(-1, 5, "[ES02][LJ][FD01][LO]______\n______\n\n[LJ][FD02][BT04] `OK", 3);
        form.focus = 1;
        EXPECT_EQ(form_run_to_end(), -1);
        // The buffer holds the rows one after another without line ends, six characters each, so
        // an X at the start of the second row is character 6. Text split off the bottom row goes
        // on at character 12, beyond the two visible rows.
        EXPECT_EQ(std::string(screen.edit_buffer.data()), c.text);
    }
}

TEST_F(SetupKeys, NumberFieldReadsItsCellsWhenAButtonEnds)
{
    // The same edit of N, typed with the focus on N, or on M and brought
    // back to N by Shift-Tab.
    const struct {
        const char* name;
        const char* script;
        int focus;
    } cases[] = {
        {"from N", "tap Backspace\ntap Backspace\ntap 8\ntap Tab\ntap Tab\ntap Enter", 1},
        {"back from M by Shift-Tab",
         "down LShift\ntap Tab\nup LShift\ntap Backspace\ntap Backspace\ntap 8\ntap Tab\ntap Tab\ntap Enter",
         2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // On both ways the cursor stands behind 220 when the edit begins. Two Backspaces leave 2,
        // the 8 makes it 28, and two Tabs pass M to reach the button.
        keys(c.script);
        int number = 220;
        int blank = -1;
        form.fields[1].number = &number;
        form.fields[2].number = &blank;
        form_layout(-1, 5, "[LJ][FD01]`N: [NU05]_____\n[LJ][FD02]`M: [NU03]___\n[LJ][FD03][BT04] `OK", 3);
        form.focus = c.focus;
        EXPECT_EQ(form_run_to_end(), 0);
        EXPECT_EQ(number, 28);
        EXPECT_EQ(blank, -1);  // an all-blank number field keeps its integer
        // Both integers are locals of this pass, so the fields let go of them before the next one.
        form.fields[1].number = form.fields[2].number = nullptr;
    }
}

TEST_F(SetupKeys, ListMovesEndTheStepWithStateTwo)
{
    // Each key gives one form_run that returns 2, or 0 for the closing Enter. The calls between
    // them return 1, so the seven keys take thirteen calls.
    keys("tap Down\ntap Down\ntap PgDn\ntap Down\ntap Home\ntap End\ntap Enter");
    std::vector<std::string> items;
    for (int i = 0; i < 12; ++i)
        items.push_back("item " + std::to_string(i));
    form_layout(
        -1, 3, "[ES02]" + std::string(9, '\n') + form_list_box("Title") + setup_text(40) + setup_text(41), 3);
    form.focus = 1;
    // The list is attached after the layout, which has set the area's edges by then;
    // list_draw_rows needs both the items and those edges.
    form.list.items = &items;
    form.list.count = 12;
    list_draw_rows();
    form.loop_state = 1;
    EXPECT_EQ(form_run(), 2);
    EXPECT_EQ(form.list.selected, 1);
    EXPECT_EQ(form_run(), 1);
    EXPECT_EQ(form_run(), 2);
    EXPECT_EQ(form_run(), 1);
    EXPECT_EQ(form_run(), 2);  // PgDn in a five-row list: four items
    // The selection was 2, and 2 + 4 = 6. The list scrolls just far enough to show it on the fifth
    // row: 6 - 4 = 2 becomes the top item.
    EXPECT_EQ(form.list.selected, 6);
    EXPECT_EQ(form.list.top_index, 2);
    form_run();
    EXPECT_EQ(form_run(), 2);
    form_run();
    EXPECT_EQ(form_run(), 2);  // Home
    EXPECT_EQ(form.list.selected, 0);
    form_run();
    EXPECT_EQ(form_run(), 2);  // End
    EXPECT_EQ(form.list.selected, 11);
    // The last item, 11, stands on the bottom row, screen row 19, so the top one is 11 - 4 = 7.
    EXPECT_EQ(form.list.top_index, 7);
    EXPECT_EQ(screen_row(19).substr(3, 9), " item 11 ");
    EXPECT_EQ(attribute_at(4, 19), 0x71);
    form_run();
    EXPECT_EQ(form_run(), 0);
    form.list.items = nullptr;
}

namespace {

// Holds -1 until a box has been found; the test sets it back before each box.
int box_top_seen = -1;

// The top row of the red box on the screen while it waits for its key.
void note_box_top()
{
    // The search ends at the first match, the upper left corner of a frame in the red scheme's
    // attribute. Further calls during the same wait find the row set and do nothing.
    for (int row = 0; row < SCREEN_ROWS && box_top_seen < 0; ++row)
        for (int column = 0; column < SCREEN_COLUMNS; ++column)
            if (character_at(column, row) == 0xC9 && attribute_at(column, row) == 0x4C) {
                box_top_seen = row;
                break;
            }
}

}  // namespace

TEST_F(SetupKeys, ErrorBoxStandsAwayFromTheCursor)
{
    // One Enter for each of the three boxes, as every box waits for a key before it closes.
    keys("tap Enter\ntap Enter\ntap Enter");
    struct row {
        int kind, cursor_row, box_top;
    } rows[] = {{SETUP_ERROR_BOTH_EMPTY, 20, 2}, {SETUP_ERROR_SAVE, 5, 18}, {SETUP_ERROR_HARDWARE, 5, 9}};
    screen_hooks.key_wait = note_box_top;
    for (const row& r : rows) {
        // The box's place depends on the cursor's row and on the kind of error: with the cursor on
        // row 5, one kind starts at row 18 and another at row 9.
        cursor_set(0, r.cursor_row);
        box_top_seen = -1;
        setup_error_box(r.kind);
        EXPECT_EQ(box_top_seen, r.box_top) << r.kind;
    }
    // The hook is global, so it is taken out before other tests wait for keys.
    screen_hooks.key_wait = nullptr;
    EXPECT_EQ(screen.window_stack.size(), 0u);
}
