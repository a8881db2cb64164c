// The monitor's command loop: one character selects a command, which
// reads its arguments from the same input.
#include "emulator/monitor.h"

#include <cstdio>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "emulator/cpu/cpu.h"
#include "emulator/disk_drives.h"
#include "emulator/emu_main.h"
#include "emulator/images.h"
#include "emulator/memory_map.h"
#include "emulator/monitor/monitor_input.h"
#include "emulator/os/host_device.h"
#include "emulator/pc/pc_side.h"
#include "host/data_files.h"

namespace emu {

namespace {

// Runs the monitor as a loop that reads one character, picks a command and lets its handler read
// the arguments from the same input. Handlers act directly on the shared cpu_regs, memory and
// emu_state. Those with arguments read them all first and then ask whether the input ended, so a
// command cut off by the quit key changes nothing. The loop returns on x, on g or at the end of
// the input, each time through leave, which restarts the speed measurement.
constexpr int MAX_PATTERN = 80;

// An address argument. F3 pressed while a command waits for its
// arguments ends the input for good, so a command asks mon_input_ended
// once, after its last argument, and runs nothing when it ended.
int read_address()
{
    unsigned value = 0;
    // With no hexadecimal digit next, value stays 0 and the refused character remains in the input
    // for the next read. Larger numbers keep their low 16 bits: 12345 becomes $2345.
    mon_read_hex(value);
    return int(value & 0xFFFF);
}

// Hexadecimal bytes separated by blanks on the rest of the line.
std::vector<uint8_t> read_byte_list(size_t limit)
{
    std::istringstream line(mon_read_line());
    std::vector<uint8_t> bytes;
    unsigned value;
    // Stops at the limit, the end of the line or the first item that is not hexadecimal; what was
    // read up to there counts. Each item keeps its low byte, so 1A9 is stored as $A9.
    while (bytes.size() < limit && line >> std::hex >> value)
        bytes.push_back(uint8_t(value));
    return bytes;
}

// Shows 64 bytes in 8 rows. Only the uses of the address are masked, so a row starting at $FFFC
// continues with $0000 to $0003.
void hexdump(int address)
{
    for (int row = 0; row < 8; ++row, address += 8) {
        const auto b = [&](int i) { return memory.mem[(address + i) & 0xFFFF]; };
        mon_printf("%04x: %02x %02x %02x %02x %02x %02x %02x %02x  \n", address & 0xFFFF, b(0), b(1), b(2),
                   b(3), b(4), b(5), b(6), b(7));
    }
}

void store_bytes()
{
    int address = read_address();
    const std::vector<uint8_t> bytes = read_byte_list(size_t(MEM_SIZE));
    if (mon_input_ended())
        return;
    // Bytes that run past $FFFF continue at $0000.
    for (uint8_t b : bytes)
        memory.mem[address++ & 0xFFFF] = b;
}

// Every position from start where the pattern fits before end (end
// included), so the search covers its whole range.
void search()
{
    const int start = read_address();
    const int end = read_address();
    const std::vector<uint8_t> pattern = read_byte_list(MAX_PATTERN);
    if (mon_input_ended())
        return;
    mon_printf("Scanning $%04x - $%04x\n", start, end);
    const int n = int(pattern.size());
    // Number of start positions, with end as the last byte a match may cover. From $0600 to $0603
    // with two bytes this is 3 + 2 - 2 = 3: $0600, $0601 and $0602.
    const int count = end - start + 2 - n;
    // Catches an empty pattern, an end before the start and a pattern longer than the range.
    if (n == 0 || count <= 0) {
        mon_printf("ERROR:Given start or end doesn't fit!\n");
        return;
    }
    for (int a = start; a < start + count; ++a) {
        bool found = true;
        for (int i = 0; i < n && found; ++i)
            found = memory.mem[(a + i) & 0xFFFF] == pattern[size_t(i)];
        if (found)
            mon_printf("Found at %04x\n", a);
    }
}

void set_register()
{
    const std::string name = mon_read_word();
    unsigned value = 0;
    mon_read_hex(value);
    if (mon_input_ended())
        return;
    // Only the first letter of the word counts. Setting a register leaves the flags as they are.
    switch (name.empty() ? 0 : name[0]) {
    case 'a':
    case 'A': cpu_regs.A = uint8_t(value); break;
    case 'x':
    case 'X': cpu_regs.X = uint8_t(value); break;
    case 'y':
    case 'Y': cpu_regs.Y = uint8_t(value); break;
    case 's':
    case 'S': cpu_regs.S = uint8_t(value); break;
    default: mon_printf("Only X,Y,A,S allowed.\n"); break;
    }
    mon_show_registers();
}

void trace()
{
    // Kept before the run, which moves PC, so that the line printed is the instruction just
    // executed and the registers below it show its result.
    const int pc = cpu_regs.PC;
    emu_state.cpu_budget = 1;
    cpu_run();
    mon_disassemble(pc, 1);
    mon_show_registers();
}

void train()
{
    unsigned new_value = 0, old_value = 0;
    mon_read_hex(new_value);
    mon_read_hex(old_value);
    if (mon_input_ended())
        return;
    mon_printf("Comparing %02x (new) and %02x (old)\nResult:\n", new_value & 0xFF, old_value & 0xFF);
    for (int a = 0; a < MEM_SIZE; ++a) {
        // Lists addresses that hold the new value now and held the old one in the snapshot. For a
        // counter that fell from 5 to 4 since the last T, "T 4 5" lists its address among the
        // matches.
        if (memory.mem[a] == uint8_t(new_value) && emu_state.mem_snapshot[size_t(a)] == uint8_t(old_value))
            mon_printf("$%04x   ", a);
        // Refreshed for every address, matching or not, so the next T compares with memory as of
        // this one.
        emu_state.mem_snapshot[size_t(a)] = memory.mem[a];
    }
    mon_printf("\nDone.\n");
}

void load_file()
{
    const std::string name = mon_read_word();
    const int address = read_address();
    if (mon_input_ended())
        return;
    std::FILE* f = host_fopen(name, "rb");
    if (!f) {
        mon_printf("File not found.\n");
        return;
    }
    // Must come before the read: it closes any H: handle still writing this file, which flushes
    // its buffered bytes, and keeps the guest from opening the file for writing later. The read
    // then stops at the end of memory, however long the file is.
    hdev_protect(f);
    (void)std::fread(memory.mem + address, 1, size_t(MEM_SIZE - address), f);
    std::fclose(f);
}

// The RAM image of the next start, whole or not at all.
void save_ram_image()
{
    // A view of the live memory from address 0, not a copy.
    const std::string_view image(reinterpret_cast<const char*>(memory.mem), RAM_IMAGE_SIZE);
    if (!hdev_save_image(RAM_IMAGE_FILE, image))
        mon_printf("ERROR:Cannot write %s!\n", RAM_IMAGE_FILE);
}

void speed_line()
{
    // Less than a second since the start counts as one.
    long seconds = clock_seconds() - emu_state.start_time;
    // This also keeps the division below from dividing by zero.
    if (seconds < 1)
        seconds = 1;
    mon_printf("\nFrames/sec.: %3.2f  (Real PAL-Atari: 50)\n\n",
               double(emu_state.frame_count) / double(seconds));
}

// Restarts the count on the way out, so time spent in the monitor does not lower the next frame
// rate shown.
void leave()
{
    emu_state.start_time = clock_seconds();
    emu_state.frame_count = 0;
}

// The commands that take one address.
void address_command(int command)
{
    const int address = read_address();
    if (mon_input_ended())
        return;
    switch (command) {
    case 'd': mon_disassemble(address, 15); break;
    case 'm': hexdump(address); break;
    case 'a': mon_assemble(address); break;
    case 'p': cpu_regs.PC = address; break;
    // Lasts until the monitor is next entered, when mon_command_loop puts $FFFF back.
    case 'g': emu_state.emu_options.break_address = address; break;
    case 'D': mon_dlist(address); break;
    default: break;
    }
}

void attach_disk(int drive)
{
    // Reading a word skips line ends, so the command waits until a name is typed; the word is
    // empty only when the input ended.
    const std::string name = mon_read_word();
    if (mon_input_ended())
        return;
    drive_attach(name.c_str(), drive);
}

}  // namespace

void mon_show_registers()
{
    const cpu_register_block& r = cpu_regs;
    mon_printf("PC: %04x  A: %02x  X: %02x  Y: %02x  S: %02x\n", r.PC & 0xFFFF, r.A, r.X, r.Y, r.S);
    // N and Z are not stored as 0 or 1: N is taken from bit 7 upwards, and Z is set when its field
    // is 0, so a field of 0 prints Z:1.
    mon_printf("N:%d Z:%d C:%d I:%d D:%d V:%d B:%d\n", r.N >> 7, r.Z == 0 ? 1 : 0, r.C, r.I, r.D, r.V, r.B);
}

void mon_help()
{
    // This text is separate from the switch in mon_command_loop; a changed command needs its line
    // changed here too.
    static const char* const lines[] = {
        "Help:",
        "   d xxxx        Disassemble        | m xxxx            Hexdump",
        "   : xxxx xx...  Set Byte(s)        | s xxxx xxxx xx... Search for Byte(s)",
        "   r reg  xx     Set 6502-register  | a xxxx            Start assembler",
        "   t             Trace              | p xxxx            Set PC to new address",
        "   g xxxx        go until PC==xxxx  | x                 Leave monitor",
        "   D xxxx        Dis. DisplayList   | T xx xx           Train newvalue oldvalue",
        "   L name xxxx   Loads name at $xxxx|",
        "   c             Custom-chip status | ?                 This page",
        "   1 name        Set D1:'s diskfile | 2 name            Set D2:'s diskfile",
        "   3 name        Set D3:'s diskfile | 4 name            Set D4:'s diskfile",
    };
    for (const char* line : lines)
        mon_printf("%s\n", line);
}

void mon_command_loop()
{
    random_publish();  // the commands show and change memory as it stands
    mon_printf("                 Vantu!  Monitor\n");
    // Has to run before any leave, which clears the frame count it reports.
    speed_line();
    mon_show_registers();
    emu_state.emu_options.break_address = 0xFFFF;
    for (;;) {
        mon_printf(">");
        const int c = mon_getc();
        switch (c) {
        case -1: leave(); return;
        case 'd':
        case 'm':
        case 'a':
        case 'p':
        case 'D': address_command(c); break;
        case ':': store_bytes(); break;
        case 's': search(); break;
        case 'r': set_register(); break;
        case 't': trace(); break;
        case 'g':
            // If the input ends before the address, the breakpoint stays at $FFFF and the monitor
            // is left all the same.
            address_command(c);
            leave();
            return;
        case 'x': leave(); return;
        case 'T': train(); break;
        case 'L': load_file(); break;
        case 'c': mon_chip_status(); break;
        case '?': mon_help(); break;
        case '1':
        case '2':
        case '3':
        // Keys 1 to 4 become drive numbers 0 to 3.
        case '4': attach_disk(c - '1'); break;
        case '9': load_binary_file(); break;
        case 'S': save_ram_image(); break;
        // Blanks and the line ends that argument reading leaves behind arrive here as well as
        // unknown letters, so this case must stay silent.
        default: break;
        }
    }
}

}  // namespace emu
