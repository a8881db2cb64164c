// The DOS start-up of the input: the language line of vurda.cfg and the
// calibration of an analog joystick on the game port.
#include <cctype>
#include <cstdio>
#include <string>

#include "platform/dos/dos_joystick.h"

#include "base/whole_number.h"
#include "core/resource.h"
#include "host/text_lines.h"
#include "platform/common/actions.h"
#include "platform/common/common_state.h"
#include "platform/pc/bios_calls.h"
#include "platform/pc/machine.h"
#include "platform/pc/ports.h"

namespace {

constexpr uint16_t GAME_PORT = 0x201;
constexpr unsigned MAX_JOYSTICK_LOOPS = 0xFFFF;
constexpr int RELEASE_CHECKS = 1000;

enum calibration_text {
    TEXT_DETECTED,
    TEXT_CENTRE,
    TEXT_UPPER_LEFT,
    TEXT_LOWER_RIGHT,
    TEXT_DONE,
    TEXT_ERROR,
    TEXT_COUNT
};

// English and German (code page 437); languages 2 and 3 use the English
// texts except for language 3's detected line.
const char* const ENGLISH[TEXT_COUNT] = {
    "Joystick detected - SPACE to abort calibration\n",
    "Center joystick and push button\n",
    "Move joystick to upper left and push button\n",
    "Move joystick to lower right and push button\n",
    "Calibration done.\n",
    "***CALIBRATION ERROR***\n",
};
const char* const GERMAN[TEXT_COUNT] = {
    "Joystick gefunden - Leertaste dr\x81"
    "cken um Kalibrierung abzubrechen\n",
    "Joystick zentrieren und Feuerknopf dr\x81"
    "cken\n",
    "Joystick nach links oben bewegen und Feuerknopf dr\x81"
    "cken\n",
    "Joystick nach rechts unten bewegen und Feuerknopf dr\x81"
    "cken\n",
    "Kalibration beendet.\n",
    "****Fehler bei Kalibrierung****\n",
};
const char* const LANGUAGE_3_DETECTED = "joystick detected - SPACE to abort calibration\n";

// Standard output before the log is the screen. In a window that is the
// PC's text screen, written as DOS writes its console (a carriage return
// before each line feed, through the BIOS teletype); headless there is no
// screen to read, and the text goes to standard output itself.
void print_text(calibration_text text)
{
    const char* line = platform_common.game_language == 1 ? GERMAN[text] : ENGLISH[text];
    if (platform_common.game_language == 3 && text == TEXT_DETECTED)
        line = LANGUAGE_3_DETECTED;
    if (pc_host().text_in_window()) {
        bios_write_console(line);
        return;
    }
    std::fputs(line, stdout);
    std::fflush(stdout);  // the prompt shows now, wherever the output goes
}

// The user asked the program to quit (a closed window, Ctrl-C, SIGTERM,
// a hang-up):
// the calibration stops, and the game quits at its first keyboard update.
bool quit_asked() { return pc_host().quit_requested(); }

// While the calibration waits for the player: a key or a quit request cuts
// it short, and a headless run whose input has ended ends here as in any
// other wait for the player.
bool calibration_cut_short()
{
    if (bios_key_waiting() || quit_asked())
        return true;
    pc_end_if_waiting_in_vain();
    return false;
}

// Sums four readings into a position; false when a key aborts.
bool take_position(unsigned& x, unsigned& y)
{
    do {
        unsigned sum_x = 0, sum_y = 0;
        for (int i = 0; i < 4; ++i) {
            if (calibration_cut_short())
                return false;
            input_read_joystick();
            sum_x += platform_common.joystick.x;
            sum_y += platform_common.joystick.y;
        }
        x = sum_x / 4;
        y = sum_y / 4;
    } while (!platform_common.joystick.button1);
    return true;
}

// False when the wait was cut short (a button held for good would
// otherwise hold the program here).
bool wait_for_release()
{
    for (int i = 0; i < RELEASE_CHECKS; ++i) {
        outp(GAME_PORT, 0xFF);
        while (!(inp(GAME_PORT) & 0x10))
            if (calibration_cut_short())
                return false;
    }
    return true;
}

void read_language_line()
{
    if (!input_read_language())
        return;
    while (!bios_key_waiting() && !quit_asked()) {
        const int result = input_calibrate_joystick();
        if (result == -1)
            return;
        joystick_calibration_record& c = platform_common.joystick_calibration;
        if (result == 0 && c.left < c.centre_x && c.centre_x < c.right && c.top < c.centre_y &&
            c.centre_y < c.bottom) {
            print_text(TEXT_DONE);
            input_shrink_limits(c);
            c.calibrated = 1;
            return;
        }
        print_text(TEXT_ERROR);
    }
}

}  // namespace

void input_shrink_limits(joystick_calibration_record& c)
{
    c.left += unsigned(double(c.centre_x - c.left) * 0.05);
    c.right -= unsigned(double(c.right - c.centre_x) * 0.05);
    c.top += unsigned(double(c.centre_y - c.top) * 0.05);
    c.bottom -= unsigned(double(c.bottom - c.centre_y) * 0.05);
}

bool input_read_language()
{
    const file_ptr file(dos_fopen("vurda.cfg", "r"));
    if (!file)
        return false;
    std::string line;
    while (host_read_line(file.get(), line)) {
        if (std::toupper(static_cast<unsigned char>(line[0])) != 'L')
            continue;
        const whole_number_read value =
            whole_number_at(line.c_str() + 1, 0, 3, whole_number_digits::c_prefixed);
        if (value.end)
            platform_common.game_language = value.in_range ? int(value.value) : 0;
    }
    return true;
}

void input_init() { read_language_line(); }

void input_read_joystick()
{
    platform_common.joystick = {};
    outp(GAME_PORT, 0xFF);
    for (unsigned loop = 0; loop < MAX_JOYSTICK_LOOPS; ++loop) {
        const uint8_t bits = inp(GAME_PORT);
        if (bits & 0x01)
            ++platform_common.joystick.x;
        if (bits & 0x02)
            ++platform_common.joystick.y;
        if (!(bits & 0x10))
            platform_common.joystick.button1 = 1;
        if (!(bits & 0x20))
            platform_common.joystick.button2 = 1;
        if (!(bits & 0x03))
            break;
    }
}

int input_calibrate_joystick()
{
    joystick_calibration_record& c = platform_common.joystick_calibration;
    outp(GAME_PORT, 0xFF);
    input_read_joystick();
    if (bios_key_waiting() || platform_common.joystick.x >= MAX_JOYSTICK_LOOPS)
        return -1;
    print_text(TEXT_DETECTED);
    print_text(TEXT_CENTRE);
    if (!take_position(c.centre_x, c.centre_y) || !wait_for_release())
        return -1;
    print_text(TEXT_UPPER_LEFT);
    if (!take_position(c.left, c.top) || !wait_for_release())
        return -1;
    print_text(TEXT_LOWER_RIGHT);
    if (!take_position(c.right, c.bottom) || !wait_for_release())
        return -1;
    return 0;
}
