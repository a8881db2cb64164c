// The program's start, main menu, error box and exit.
#include <cstdio>
#include <string>

#include "kits/sound/ail.h"
#include "setup/config.h"
#include "setup/drivers.h"
#include "setup/form.h"
#include "setup/screen.h"
#include "setup/setup.h"
#include "setup/sound_dialogs.h"
#include "setup/texts.h"
#include "setup/video_modes.h"

// Runs the setup from start to exit status. setup_main resets the shared state, reads the
// configuration, starts sound and screen, reads the driver list and then repeats main_menu until
// something other than entry 1 or 2 comes back. Failed saves are remembered in
// setup.config_save_failed, which decides the exit status. The normal end, a quit request from the
// menu loop and a missing driver list each go through setup_exit_handler.
setup_state setup;
void (*setup_before_exit_hook)() = nullptr;

namespace {

// Exit status when the run could not do its work (no driver list, a
// configuration that could not be saved).
constexpr int SETUP_FAILED = 1;

void write_config_or_report()
{
    // The flag stays set after a later successful save, so the run still ends with SETUP_FAILED.
    if (!setup_write_config()) {
        setup.config_save_failed = true;
        setup_error_box(SETUP_ERROR_SAVE);
    }
}

const std::string& error_message(int kind)
{
    switch (kind) {
    case SETUP_ERROR_NO_DRIVERS: return setup_text(4);
    case SETUP_ERROR_NO_LIST: return setup_text(5);
    case SETUP_ERROR_HARDWARE: return setup_text(8);
    case SETUP_ERROR_SAVE: return setup_text(9);
    case SETUP_ERROR_VALUE_MISSING: return setup_text(1);
    case SETUP_ERROR_BOTH_EMPTY: return setup_text(3);
    default: return setup_text(10);
    }
}

}  // namespace

void setup_error_box(int kind)
{
    int column, row;
    cursor_get(column, row);
    // Keeps the box away from the cursor: with the cursor on row 20 it opens at row 3, with it on
    // row 5 at row 19.
    int box_row = row >= 17 && row <= 24 ? 3 : 19;
    if (kind == SETUP_ERROR_HARDWARE)
        box_row = 10;
    const std::string text = setup_text(0) + error_message(kind);
    form_push();
    form_layout(-1, box_row, text, 1);
    // Keys typed ahead would otherwise close the box before it is read.
    keys_discard();
    const int key = wait_key_or_mouse();
    win_close();
    form_pop();
    // The printable key that closed the box is put back, so it can begin the missing value.
    if (kind == SETUP_ERROR_VALUE_MISSING && key > ' ' && key <= 0x7E)
        key_unread(key);
    if (key == 0)
        key_unread(0);
}

int main_menu()
{
    std::string text = setup_text(55);
    // The FD tag is left open here, so the text that follows has to supply its ']'; form_layout
    // prints nothing until it meets one.
    text += "[LJ][FD01" + setup_text(56);
    text += "[LJ][FD02" + setup_text(57);
    text += "[LJ][FD03" + setup_text(60);
    form_layout(-1, 7, text, 2);
    form.focus = 1;
    // Set after form_layout, which clears it.
    form.escape_field = 3;
    form_run_to_end();
    win_close();
    // Enter on Done names it here although the form counts as cancelled;
    // Esc leaves the slot empty.
    return form.selection_slots[0];
}

void setup_exit_handler()
{
    // The hook runs while sound and screen are still up.
    if (setup_before_exit_hook)
        setup_before_exit_hook();
    AIL_shutdown();
    screen_shutdown();
    std::printf("\n");
}

void setup_reset()
{
    setup = setup_state{};
    screen = screen_state{};
    // Has to follow the assignment to screen, which replaces this pointer too; form layout writes
    // through it.
    screen.current_window = &screen.root_window;
    form = form_state{};
    forms = form_shared_state{};
    drivers = driver_state{};
    vmodes = vmode_state{};
    setup_config = config_state{};
}

int setup_main(int argc, char** argv)
{
    setup_reset();
    // What saves killed before their rename left; the old files are whole.
    setup_remove_unfinished_config_save();
    driver_ini_remove_unfinished_saves();
    const bool config_created = setup_read_config();
    setup.program_path = argc >= 1 && argv && argv[0] && argv[0][0] ? argv[0] : "";
    AIL_startup();
    sound_hardware_install();
    screen_init();
    win_set_cursor(0, 24);
    win_printf(setup_text(85).c_str(), 0x71);
    cell_put(screen.root_window.cursor_column, screen.root_window.cursor_row, ' ', 0x71);
    win_set_cursor(0, 0);
    win_printf(setup_text(86).c_str(), 0x71);
    // Reported only now because the error box needs the screen that screen_init sets up.
    if (!config_created) {
        setup.config_save_failed = true;
        setup_error_box(SETUP_ERROR_SAVE);
    }

    if (!driver_read_list()) {
        setup_exit_handler();
        return SETUP_FAILED;
    }
    int result = 0;
    try {
        for (;;) {
            result = main_menu();
            if (result == 1) {
                vmode_dialog();
                write_config_or_report();
            } else if (result == 2) {
                sound_config_loop();
            } else {
                break;
            }
        }
    } catch (const setup_quit_request&) {
        // The throw unwinds open dialogs to this point, so the shutdown below still runs.
        result = 0;
    }
    setup_exit_handler();
    return setup.config_save_failed ? SETUP_FAILED : result;
}
