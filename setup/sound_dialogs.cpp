// The Audio Configuration dialogs: the sound menu, the driver list, the
// detection and manual settings of a driver, and the DIG.INI and MDI.INI files.
#include "setup/sound_dialogs.h"

#include <strings.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "host/data_files.h"
#include "host/file_replace.h"
#include "host/text_lines.h"
#include "kits/sound/ail.h"
#include "setup/drivers.h"
#include "setup/form.h"
#include "setup/setup.h"
#include "setup/texts.h"

namespace {

// A file that names no driver (the user's choice of none over an installed
// game's file) reads as no file: "None".
void read_ini(driver_ini_state& ini, const char* name)
{
    // The tests run in order: a path was found, the file could be read, and it names a driver. The
    // record may be filled even when the last one fails, so users of it must look at ini.read
    // first.
    const std::string path = setup_find_file(name);
    ini.read =
        !path.empty() && AIL_API_read_INI(&ini.record, path.c_str()) != 0 && ini.record.driver_name[0] != 0;
}

// "No MIDI music", "No digital audio": the settings file goes. An
// installed game's own file beneath the folder would apply again, so
// there a file that names no driver takes its place.
void remove_ini(const char* name)
{
    if (!host_found_beneath(name)) {
        // The result is ignored: a file that is already gone is what was asked for.
        std::remove(host_local_path(name).c_str());
        return;
    }
    driver_choice none;
    // With -1 for address, IRQ and both DMA channels, driver_write_ini writes -1 in each of those
    // lines.
    none.detected_io = {-1, -1, -1, -1, {0, 0, 0, 0}};
    driver_write_ini(none, name);
}

// The new file a save of a settings file writes before it replaces the
// old one: its DOS name with the ending ".$$$".
std::string ini_new_name(const std::string& name) { return name.substr(0, name.find('.')) + ".$$$"; }

std::string title_of(const driver_choice& choice) { return "[CJ][TT]" + choice.display_name + "[ET]\n"; }

// Field number n as the forms write it ("%u").
std::string field_tag(int n) { return "[LJ][FD0" + std::to_string(n); }

void help_repaint(const driver_choice& choice)
{
    // Centres the help in its area: four lines get 4 - 4 / 2 = 2 blank rows above them. From eight
    // lines on there are none.
    const int k = static_cast<int>(choice.help.size());
    // Takes the paper from the present scheme and puts a fixed ink on it, so the help follows the
    // window's colours.
    const int attribute = screen.scheme.background | 0x0E;
    int row = 3;
    auto paint = [&](const std::string& line) {
        // Each row is written over its full width and the unused rows are blanked too, so nothing
        // of the help shown before remains. Text beyond HELP_LINE_WIDTH is cut off.
        for (int i = 0; i < HELP_LINE_WIDTH; ++i)
            cell_put(1 + i, row,
                     i < static_cast<int>(line.size())
                         ? static_cast<unsigned char>(line[static_cast<std::size_t>(i)])
                         : ' ',
                     attribute);
        ++row;
    };
    for (int i = 0; i < 4 - k / 2; ++i)
        paint("");
    for (const std::string& line : choice.help)
        paint(line);
    while (row < 3 + MAX_HELP_LINES)
        paint("");
}

// Runs a form of buttons 1..n and returns the activated one, 0 when cancelled.
int run_choice_form(const std::string& text, int focus)
{
    // The form is a shared global record. Its text and focus are set up here, it runs to its end,
    // and the window that form_layout opened is closed again.
    form_layout(-1, -1, text, 2);
    form.focus = focus;
    form_run_to_end();
    win_close();
    // Closing the window touches the screen alone, so the selection can still be read here.
    return form.selection_slots[0];
}

// One choice of a manual setting. The second number counts when entry_of is asked to compare
// pairs; the other tables leave it 0.
struct manual_entry {
    int first, second;
};

// Gives the button number, counted from 1, that stands for a setting, so the form opens on the
// present value. IRQ 7 is the fourth entry of the IRQ table and gives 4. A value not in the table
// gives the first button.
int entry_of(const std::vector<manual_entry>& entries, int first, int second, bool pairs)
{
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (entries[i].first == first && (!pairs || entries[i].second == second))
            return static_cast<int>(i) + 1;
    return 1;
}

// Builds consecutive button fields, each naming its neighbours n + 1 and n - 1. For indent 27,
// first field 2 and {3, "1"} the line is 27 blanks between [LJ] and "[FD02][MD03][MU01][BT03] `1".
// The last button's n + 1 equals the number in the form's [ES..] tag, so the two must change
// together.
std::string manual_lines(int indent, int first_field, const std::vector<std::pair<int, std::string>>& buttons)
{
    std::string text;
    int n = first_field;
    for (std::size_t i = 0; i < buttons.size(); ++i, ++n) {
        char line[160];
        std::snprintf(line, sizeof line, "[LJ]%*s[FD%02d][MD%02d][MU%02d][BT%02d] `%s\n", indent, "", n,
                      n + 1, n - 1, buttons[i].first, buttons[i].second.c_str());
        text += line;
    }
    return text;
}

// Tries the driver out: installs it, notes the settings it came up with and removes it at once. A
// null io leaves the settings to the driver; the caller sets the detection preference first. On
// failure detected_io keeps its old value. choice.file must be set, which holds for choices from
// driver_list_dialog.
bool install_and_keep(driver_choice& choice, bool midi, const ail_io_parms* io)
{
    const std::vector<std::uint8_t>& image = choice.file->image;
    const auto size = static_cast<std::int32_t>(image.size());
    if (midi) {
        HMDIDRIVER driver = AIL_install_MDI_driver_image(image.data(), size, io);
        if (!driver)
            return false;
        choice.detected_io = AIL_MDI_driver_io(driver);
        AIL_uninstall_MDI_driver(driver);
    } else {
        HDIGDRIVER driver = AIL_install_DIG_driver_image(image.data(), size, io);
        if (!driver)
            return false;
        choice.detected_io = AIL_DIG_driver_io(driver);
        AIL_uninstall_DIG_driver(driver);
    }
    return true;
}

// Common end of detected and manual setup. What is written is detected_io, so install_and_keep
// must have succeeded before.
void succeed(driver_choice& choice, bool midi)
{
    driver_success_box(choice);
    driver_write_ini(choice, midi ? "MDI.INI" : "DIG.INI");
}

// The outer loop shows the driver list, the inner one the menu for the chosen driver. A success or
// a cancelled list ends both; a failure shows the error box and lets the user try again. index and
// top belong to the caller, so the list opens at the last choice.
void configure_driver(const std::string& title, int mask, int& index, int& top)
{
    const bool midi = mask == DRIVER_TYPE_MIDI;
    for (;;) {
        driver_choice* choice = driver_list_dialog(title, mask, index, top);
        if (!choice)
            return;
        // Such a driver has no settings to ask for, so the menu is passed over and a failure leads
        // straight back to the list.
        if (choice->flags & CHOICE_NO_IO) {
            AIL_set_preference(AIL_PREF_DETECT_HARDWARE, 1);
            if (install_and_keep(*choice, midi, nullptr))
                return succeed(*choice, midi);
            setup_error_box(SETUP_ERROR_HARDWARE);
            continue;
        }
        for (;;) {
            const int action = driver_detect_menu(*choice);
            if (action == 4) {
                driver_help_box();
            } else if (action == 2) {
                // Cancelling the manual settings returns to the driver's menu without touching the
                // hardware.
                if (!driver_manual_dialog(*choice))
                    continue;
                AIL_set_preference(AIL_PREF_DETECT_HARDWARE, 0);
                // The values typed in live in the choice's default_io, so after a failure the
                // dialog shows them again for correction.
                if (install_and_keep(*choice, midi, &choice->default_io))
                    return succeed(*choice, midi);
                setup_error_box(SETUP_ERROR_HARDWARE);
            } else if (action == 1) {
                AIL_set_preference(AIL_PREF_DETECT_HARDWARE, 1);
                if (install_and_keep(*choice, midi, nullptr))
                    return succeed(*choice, midi);
                setup_error_box(SETUP_ERROR_HARDWARE);
            } else if (action == 3) {
                // Leaves the inner loop and so goes back to the driver list.
                break;
            }
        }
    }
}

}  // namespace

int sound_menu()
{
    // Read again on each visit, because the actions chosen from this menu may have written or
    // removed the files.
    read_ini(drivers.mdi_ini, "MDI.INI");
    read_ini(drivers.dig_ini, "DIG.INI");
    const bool midi = drivers.mdi_file_count > 0, digital = drivers.dig_file_count > 0;
    std::string current = setup_text(61);
    // Indent and line break are added when both kinds are present; a single kind stands on one
    // line by itself.
    if (midi) {
        if (digital)
            current += "   ";
        current += setup_text(62) +
                   (drivers.mdi_ini.read ? std::string(drivers.mdi_ini.record.device_name) : setup_text(63));
        if (digital)
            current += "\n";
    }
    if (digital)
        current += setup_text(64) +
                   (drivers.dig_ini.read ? std::string(drivers.dig_ini.record.device_name) : setup_text(63));
    form_layout(-1, 3, current, 6);

    // Entry 0 is a filler, so a button's number is also its index here.
    std::vector<int> actions{0};
    std::string options = setup_text(65);
    auto item = [&](bool present, int text, int action) {
        if (!present)
            return;
        actions.push_back(action);
        // Buttons are numbered as they are added, so missing kinds leave no gap. With MIDI drivers
        // alone and no Windows 95 entry, buttons 1 to 4 stand for actions 1, 3, 5 and 7.
        options += field_tag(static_cast<int>(actions.size()) - 1) + setup_text(text);
    };
    item(midi, 66, 1);
    item(digital, 67, 2);
    item(midi, 68, 3);
    item(digital, 69, 4);
    item(midi, 70, 5);
    item(digital, 71, 6);
    item(win95_available(), 72, 9);
    actions.push_back(7);
    const int done = static_cast<int>(actions.size()) - 1;
    // At most eight buttons arise, so one digit after the 0 is enough for the field number.
    options += field_tag(done) + "][ES0" + std::to_string(done) + setup_text(73);
    form_layout(-1, 11, options, 2);
    // The set of buttons may differ from the last visit; a remembered focus beyond the last button
    // falls back to the first.
    form.focus = setup.sound_menu_focus >= 1 && setup.sound_menu_focus <= done ? setup.sound_menu_focus : 1;
    form_run_to_end();
    setup.sound_menu_focus = form.focus;
    const int activated = form.selection_slots[0];
    // Two forms were laid out, the current settings and the options, so two windows are closed.
    win_close();
    win_close();
    if (activated < 1 || activated > done)
        return 8;
    return actions[static_cast<std::size_t>(activated)];
}

int sound_config_loop()
{
    // -1 tells driver_list_dialog that nothing was chosen yet, so it picks the starting entry
    // itself.
    drivers.midi_index = drivers.digital_index = -1;
    drivers.midi_top = drivers.digital_top = 0;
    for (;;) {
        switch (sound_menu()) {
        case 1:
            configure_driver(setup_text(87), DRIVER_TYPE_MIDI, drivers.midi_index, drivers.midi_top);
            break;
        case 2:
            configure_driver(setup_text(88), DRIVER_TYPE_DIGITAL, drivers.digital_index, drivers.digital_top);
            break;
        case 3: audio_test("vurd.xmi"); break;
        case 4: audio_test("ow.wav"); break;
        case 5: remove_ini("MDI.INI"); break;
        case 6: remove_ini("DIG.INI"); break;
        // The Done button gives 0, while leaving by cancel gives 1 through the default case.
        case 7: return 0;
        case 9: win95_view(); break;
        default: return 1;
        }
    }
}

driver_choice* driver_list_dialog(const std::string& title, int mask, int& index, int& top)
{
    // Holds pointers into drivers.choices, one of which is returned, so that container must not be
    // rebuilt while the caller uses the choice.
    std::vector<driver_choice*> collected;
    for (driver_choice& c : drivers.choices)
        if (c.file && (c.file->type & mask))
            collected.push_back(&c);
    // First visit: the driver named in the settings file is preferred, otherwise the first one not
    // marked CHOICE_NOT_SUGGESTED. If neither exists, index stays -1 and the list starts at its
    // first entry.
    if (index == -1) {
        const driver_ini_state& ini = mask == DRIVER_TYPE_MIDI ? drivers.mdi_ini : drivers.dig_ini;
        int selected = -1;
        for (std::size_t i = 0; i < collected.size() && selected < 0; ++i)
            if (ini.read && strcasecmp(collected[i]->display_name.c_str(), ini.record.device_name) == 0) {
                selected = static_cast<int>(i);
                // Settings from the file become the starting values of the manual dialog.
                collected[i]->default_io = ini.record.io;
            }
        for (std::size_t i = 0; i < collected.size() && selected < 0; ++i)
            if (!(collected[i]->flags & CHOICE_NOT_SUGGESTED))
                selected = static_cast<int>(i);
        if (selected >= 0)
            index = top = selected;
    }
    // An empty list looks like a cancelled one to the caller.
    if (collected.empty())
        return nullptr;

    std::vector<std::string> items;
    for (const driver_choice* c : collected)
        items.push_back(c->display_name);
    // The nine line breaks keep room at the top of the box, where help_repaint writes straight to
    // the screen.
    const std::string text =
        "[ES02]" + std::string(9, '\n') + form_list_box(title) + setup_text(40) + setup_text(41);
    form_layout(-1, 3, text, 3);
    form.focus = 1;
    // The form keeps a pointer to this local vector, so it is cleared below before the function
    // returns.
    form.list.items = &items;
    form.list.count = static_cast<int>(items.size());
    // The remembered choice comes back selected, at the top of the list.
    form.list.selected = index >= 0 && index < form.list.count ? index : 0;
    form.list.top_index = form.list.selected;
    list_draw_rows();
    form.loop_state = 1;
    int result;
    // form_run gives control back with a positive result while the form goes on. Repainting on
    // each pass makes the help follow the selected driver.
    do {
        help_repaint(*collected[static_cast<std::size_t>(form.list.selected)]);
        screen.current_window->attribute = screen.scheme.normal;
    } while ((result = form_run()) > 0);
    win_close();
    form.list.items = nullptr;
    // On cancel, index and top keep the values of the last accepted choice.
    if (result != 0)
        return nullptr;
    index = form.list.selected;
    top = form.list.top_index;
    return collected[static_cast<std::size_t>(form.list.selected)];
}

int driver_detect_menu(const driver_choice& choice)
{
    const std::string text =
        "[ES03]" + title_of(choice) + setup_text(51) + setup_text(52) + setup_text(53) + setup_text(54);
    const int result = run_choice_form(text, 1);
    // Cancelling counts as button 3, which takes configure_driver back to the list.
    return result == 0 ? 3 : result;
}

void driver_help_box()
{
    std::string text = "[ES01]" + setup_text(26) + "\n";
    // Texts 27 to 33 and 35 to 38 make two blocks with a line break between them; 34 is not used
    // here.
    for (int n = 27; n <= 33; ++n)
        text += setup_text(n);
    text += "\n";
    for (int n = 35; n <= 38; ++n)
        text += setup_text(n);
    text += " \n\n" + setup_text(39);
    run_choice_form(text, 1);
}

// Asks for address, IRQ, 8-bit and 16-bit DMA in four steps. Accepting goes forward, cancelling
// goes back one question. Returns 1 once past the last step and 0 when backed out of the first.
// Answers go straight into default_io, so those given before backing out remain.
int driver_manual_dialog(driver_choice& choice)
{
    ail_io_parms& io = choice.default_io;
    const bool pairs = (choice.flags & CHOICE_HIGH_DMA_PAIRS) != 0;
    const std::string title = title_of(choice);
    static const std::vector<manual_entry> irq_entries{{3, 0},  {4, 0},  {5, 0},  {7, 0}, {9, 0},
                                                       {10, 0}, {11, 0}, {12, 0}, {15, 0}};
    // In the order of the buttons; a second value of -1 means that no second channel is used.
    // Button 4 is 5/6, button 6 is 5/7.
    static const std::vector<manual_entry> pair_entries{{5, -1}, {6, -1}, {7, -1}, {5, 6}, {6, 7}, {5, 7}};
    static const std::vector<manual_entry> dma_entries{{0, 0}, {1, 0}, {3, 0}};
    static const std::vector<manual_entry> high_entries{{5, 0}, {6, 0}, {7, 0}};
    int step = 1, direction = 1;
    while (step >= 1 && step <= 4) {
        const int value = step == 1   ? io.io_address
                          : step == 2 ? io.irq
                          : step == 3 ? io.dma_8_bit
                                      : io.dma_16_bit;
        // A value of -1 marks a setting the driver does not use, and with pairs step 3 has already
        // set both channels. Skipping keeps the direction of travel: if step 3 is skipped,
        // cancelling at step 4 leads back to step 2. With all four at -1 the dialog returns 1
        // without a question.
        if (value == -1 || (step == 4 && pairs)) {
            step += direction;
            continue;
        }
        int chosen = 0;
        if (step == 1) {
            // Room for four hexadecimal digits and the end mark. An address not yet set leaves the
            // field blank.
            char address[5] = "";
            if (io.io_address != IO_NOT_SET)
                std::snprintf(address, sizeof address, "%x",
                              static_cast<unsigned>(static_cast<std::uint16_t>(io.io_address)) & 0xFFFF);
            // The form edits this local buffer in place, so the pointer is taken away again before
            // the buffer goes out of scope.
            form.fields[1].text = address;
            const std::string text = "[ES03]" + title +
                                     "[LJ][FD01][NN][UC][HX][MD02][CR02]`I/O Address: [CH04]____H\n\n" +
                                     setup_text(42);
            form_layout(-1, -1, text, 2);
            form.focus = 1;
            const int result = form_run_to_end();
            win_close();
            form.fields[1].text = nullptr;
            // Here 0 means accepted, unlike run_choice_form, where 0 means cancelled. The text
            // "220" becomes 0x220.
            if (result == 0) {
                io.io_address = static_cast<std::int16_t>(parse_number(address, 16));
                chosen = 1;
            }
        } else if (step == 2) {
            const std::string text =
                "[ES10]" + title + setup_text(43) +
                manual_lines(
                    13, 2,
                    {{3, "4"}, {3, "5"}, {3, "7"}, {5, "9/2"}, {4, "10"}, {4, "11"}, {4, "12"}, {4, "15"}}) +
                "\n" + setup_text(44);
            // IRQ 2 and 9 share the button "9/2"; accepting it stores 9.
            const int irq = io.irq == 2 ? 9 : io.irq;
            chosen = run_choice_form(text, entry_of(irq_entries, irq, 0, false));
            // Button numbers count from 1 and the table from 0, so button 4 takes entry 3, IRQ 7.
            // Anything outside the table counts as cancelled.
            if (chosen >= 1 && chosen <= 9)
                io.irq = static_cast<std::int16_t>(irq_entries[static_cast<std::size_t>(chosen - 1)].first);
            else
                chosen = 0;
        } else if (step == 3 && pairs) {
            std::string lines = manual_lines(29, 2, {{3, "6"}, {3, "7"}}) +
                                manual_lines(28, 4, {{5, "5/6"}, {5, "6/7"}, {5, "5/7"}});
            const std::string text = title + "[ES07]" + setup_text(47) + lines + "\n" + setup_text(48);
            // Both channels must match for the focus: 5 with 6 gives button 4, while 5 with -1
            // gives button 1.
            chosen = run_choice_form(text, entry_of(pair_entries, io.dma_8_bit, io.dma_16_bit, true));
            if (chosen >= 1 && chosen <= 6) {
                io.dma_8_bit =
                    static_cast<std::int16_t>(pair_entries[static_cast<std::size_t>(chosen - 1)].first);
                io.dma_16_bit =
                    static_cast<std::int16_t>(pair_entries[static_cast<std::size_t>(chosen - 1)].second);
            } else {
                chosen = 0;
            }
        } else if (step == 3) {
            const std::string text = title + "[ES04]" + setup_text(45) +
                                     manual_lines(27, 2, {{3, "1"}, {3, "3"}}) + "\n" + setup_text(46);
            chosen = run_choice_form(text, entry_of(dma_entries, io.dma_8_bit, 0, false));
            if (chosen >= 1 && chosen <= 3)
                io.dma_8_bit =
                    static_cast<std::int16_t>(dma_entries[static_cast<std::size_t>(chosen - 1)].first);
            else
                chosen = 0;
        } else {
            const std::string text = "[ES04]" + title + setup_text(49) +
                                     manual_lines(28, 2, {{3, "6"}, {3, "7"}}) + "\n" + setup_text(50);
            chosen = run_choice_form(text, entry_of(high_entries, io.dma_16_bit, 0, false));
            if (chosen >= 1 && chosen <= 3)
                io.dma_16_bit =
                    static_cast<std::int16_t>(high_entries[static_cast<std::size_t>(chosen - 1)].first);
            else
                chosen = 0;
        }
        direction = chosen ? 1 : -1;
        step += direction;
    }
    return step > 4 ? 1 : 0;
}

void driver_success_box(const driver_choice& choice)
{
    const bool midi = choice.file && choice.file->type == DRIVER_TYPE_MIDI;
    const std::string text = "[CJ][TT]" + choice.display_name + "[ET]\n\n" + setup_text(11) + setup_text(12) +
                             setup_text(midi ? 13 : 14) + setup_text(15) + setup_text(16) + setup_text(17);
    // The box has a single way on, so its result is not used.
    run_choice_form(text, 1);
}

void driver_ini_remove_unfinished_saves()
{
    // The names must match those that succeed and remove_ini pass to driver_write_ini, because the
    // temporary name is derived from them: MDI.INI gives "MDI.$$$".
    for (const char* name : {"MDI.INI", "DIG.INI"})
        host_remove_new_file(name, ini_new_name(name));
}

int driver_write_ini(const driver_choice& choice, const std::string& name)
{
    // The settings the driver really came up with are saved, not the default_io typed in or
    // suggested.
    const ail_io_parms& io = choice.detected_io;
    char address[16] = "-1";
    // Written in hexadecimal with an h, so 0x220 becomes "220h". The cast through 16 unsigned bits
    // stops an address from 0x8000 up from growing leading Fs.
    if (io.io_address != -1)
        std::snprintf(address, sizeof address, "%Xh",
                      static_cast<unsigned>(static_cast<std::uint16_t>(io.io_address)));
    const std::string lines[] = {
        ";",
        ";Miles Sound System V3.50F of 22-Oct-96",
        ";",
        "",
        "DEVICE      " + choice.display_name,
        "DRIVER      " + (choice.file ? choice.file->name : std::string()),
        "IO_ADDR     " + std::string(address),
        "IRQ         " + std::to_string(io.irq),
        "DMA_8_BIT   " + std::to_string(io.dma_8_bit),
        "DMA_16_BIT  " + std::to_string(io.dma_16_bit),
    };
    // DOS text: every line ends in CR LF on disk.
    std::string text;
    for (const std::string& line : lines)
        text += line + DOS_LINE_END;
    // The file the name stands for, found without regard to case (so that
    // no file of another case shadows the new one), is replaced; a link
    // to it stays.
    if (!host_replace_file(host_linked_file(name), ini_new_name(name), text)) {
        // Callers here ignore the return value; this flag carries the failure to the end of the
        // run.
        setup.config_save_failed = true;
        setup_error_box(SETUP_ERROR_SAVE);
        return 0;
    }
    return 1;
}
