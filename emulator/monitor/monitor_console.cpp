// The monitor's console: the PC's keyboard through the BIOS, line by
// line with echo, and the PC's text screen (copied to standard output,
// console_write); or the one a test installs.
#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <string>

#include "emulator/emu_main.h"
#include "emulator/monitor.h"
#include "emulator/monitor/monitor_input.h"
#include "emulator/pc/pc_side.h"
#include "platform/pc/dpmi.h"

namespace emu {

namespace {

std::string typed_line;
size_t typed_position = 0;
int pushed_back = -2;
bool ended = false;

constexpr uint32_t F3_KEY = 0x3D00;  // as the BIOS gives it: scan code, no character

// A line typed on the PC's keyboard (int 16h), echoed, with backspace.
// F3, the quit key, and a quit request of the host (a closed window,
// SIGINT, SIGTERM, SIGHUP) end the input and the emulator, as F3 does
// outside the monitor. The input stays ended: a command that reads on
// after its line (`:`, `a`, `s`) takes the end too, and the monitor
// leaves.
int pc_read_char()
{
    if (!emu_state.emu_running)
        return -1;
    if (typed_position < typed_line.size())
        return uint8_t(typed_line[typed_position++]);
    typed_line.clear();
    typed_position = 0;
    for (;;) {
        pc_real_mode_regs regs;
        regs.eax = 0x0000;
        if (!pc_dpmi_real_mode_interrupt(0x16, regs))
            return -1;
        if (host_quit_requested() || (regs.eax & 0xFFFF) == F3_KEY) {
            emu_state.emu_running = 0;
            return -1;
        }
        const char c = char(regs.eax & 0xFF);
        if (c == '\r') {
            console_write("\n");
            typed_line += '\n';
            break;
        }
        if (c == '\b') {
            if (!typed_line.empty()) {
                typed_line.pop_back();
                console_write("\b \b");
            }
            continue;
        }
        if (c < ' ' || uint8_t(c) > '~')
            continue;
        typed_line += c;
        const char echo[2] = {c, 0};
        console_write(echo);
    }
    return uint8_t(typed_line[typed_position++]);
}

mon_console console = {pc_read_char, console_write};

bool blank(int c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

}  // namespace

mon_console mon_pc_console() { return {pc_read_char, console_write}; }

void mon_set_console(const mon_console& c)
{
    console = c;
    pushed_back = -2;
    ended = false;
}

void mon_printf(const char* format, ...)
{
    char text[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    console.write(text);
}

int mon_getc()
{
    int c = pushed_back;
    if (c != -2)
        pushed_back = -2;
    else
        c = console.read_char();
    ended = c < 0;
    return c;
}

void mon_ungetc(int c) { pushed_back = c; }

bool mon_input_ended() { return ended; }

bool mon_read_hex(unsigned& value)
{
    int c;
    do
        c = mon_getc();
    while (blank(c));
    if (c < 0 || !std::isxdigit(c)) {
        mon_ungetc(c);
        return false;
    }
    unsigned v = 0;
    while (c >= 0 && std::isxdigit(c)) {
        v = v * 16 + unsigned(std::isdigit(c) ? c - '0' : std::tolower(c) - 'a' + 10);
        c = mon_getc();
    }
    mon_ungetc(c);
    value = v;
    return true;
}

std::string mon_read_word()
{
    int c;
    do
        c = mon_getc();
    while (blank(c));
    std::string word;
    while (c >= 0 && !blank(c)) {
        word += char(c);
        c = mon_getc();
    }
    mon_ungetc(c);
    return word;
}

std::string mon_read_line()
{
    std::string line;
    for (int c = mon_getc(); c >= 0 && c != '\n'; c = mon_getc())
        line += char(c);
    return line;
}

}  // namespace emu
