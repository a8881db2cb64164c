// The machine-language monitor: a line-oriented debugger on the PC's
// text screen. It shows and changes memory and registers, traces,
// disassembles with the OS's names, assembles lines, dumps display lists
// and the chip registers, searches and compares memory, loads and saves
// memory and attaches disk images.
#pragma once

#include <string>

namespace emu {

// Where the monitor talks: one character of input at a time (-1 at the
// end of the input), and text out. The program's console reads the PC's
// keyboard through the BIOS with echo and writes to standard output;
// tests install a scripted one.
struct mon_console {
    int (*read_char)();
    void (*write)(const char* text);
};
void mon_set_console(const mon_console& console);
// The console of the program.
mon_console mon_pc_console();

// One visit of the monitor; returns when the user leaves (x, g, or the
// end of the input).
void mon_command_loop();

// Parts of the commands, for the loop and the tests.
void mon_disassemble(int address, int lines);
void mon_assemble(int address);
void mon_dlist(int address);
void mon_chip_status();
void mon_show_registers();
void mon_help();

// Formatted output through the console.
void mon_printf(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace emu
