// The monitor's line assembler: one instruction a line, straight into
// memory, until an empty line.
#include <algorithm>
#include <cctype>
#include <string>

#include "emulator/memory_map.h"
#include "emulator/monitor.h"
#include "emulator/monitor/monitor_input.h"
#include "emulator/monitor/monitor_tables.h"

namespace emu {

namespace {

// Turns typed lines into 6502 code, written straight to memory.mem without the attribute test, so
// ROM areas change too. mon_assemble reads the lines and passes each to assemble_line, which
// splits off a three-letter mnemonic, reads the operand as hexadecimal, works out the addressing
// mode and looks the pair up in mnemonic_table. The value must be known before the mode, because a
// value below 256 selects the zero-page forms.
constexpr size_t MAX_LINE = 79;
constexpr size_t MAX_OPERAND = 19;

bool is_shift(const std::string& m) { return m == "ASL" || m == "LSR" || m == "ROL" || m == "ROR"; }

mon_mode operand_mode(const std::string& mnemonic, const std::string& operand, unsigned value)
{
    const auto has = [&](char c) { return operand.find(c) != std::string::npos; };
    mon_mode mode = operand.size() <= 1 ? MODE_IMP : MODE_ABS;
    if (has('#'))
        mode = MODE_IMM;
    // Parentheses override the choices above; X is looked for before Y.
    if (has('('))
        mode = has('X') ? MODE_IZX : has('Y') ? MODE_IZY : MODE_IND;
    if (mode == MODE_ABS && has(',')) {
        if (has('X'))
            mode = MODE_ABX;
        else if (has('Y'))
            mode = MODE_ABY;
    }
    if (value < 256) {
        if (mode == MODE_ABS)
            mode = MODE_ZP;
        if (mode == MODE_ABX)
            mode = MODE_ZPX;
        if (mode == MODE_ABY)
            mode = MODE_ZPY;
    }
    // A branch is typed with its target address, as in BNE 0610, so it looks absolute up to here.
    // BIT really is absolute.
    if (mode == MODE_ABS && mnemonic[0] == 'B' && mnemonic != "BIT")
        mode = MODE_REL;
    if (is_shift(mnemonic)) {
        // "ASL" alone and "ASL A" both name the accumulator form.
        std::string trimmed = operand;
        // The operand " A" also reads as the hexadecimal number 10 and has become zero page by
        // now; this test overrides that. "0A" still means address 10.
        trimmed.erase(std::remove(trimmed.begin(), trimmed.end(), ' '), trimmed.end());
        if (mode == MODE_IMP || trimmed == "A")
            mode = MODE_ACC;
    }
    return mode;
}

// Skips leading signs and stops at the first character that is no hex digit: " ($80),Y" gives 128.
// Without digits the result is 0. Letters must be upper case already.
unsigned operand_value(const std::string& operand)
{
    size_t i = 0;
    while (i < operand.size() && !std::isalnum(uint8_t(operand[i])))
        ++i;
    unsigned value = 0;
    for (; i < operand.size() && std::isxdigit(uint8_t(operand[i])); ++i)
        value = value * 16 +
                unsigned(std::isdigit(uint8_t(operand[i])) ? operand[i] - '0' : operand[i] - 'A' + 10);
    return value;
}

// Assembles one line at the address; returns the next address.
int assemble_line(int address, std::string line)
{
    line.resize(std::min(line.size(), MAX_LINE));
    for (char& c : line)
        c = char(std::toupper(uint8_t(c)));
    const std::string mnemonic = line.substr(0, 3);
    const std::string operand = line.size() > 3 ? line.substr(3, MAX_OPERAND) : "";
    const unsigned value = operand_value(operand);
    const mon_mode mode = operand_mode(mnemonic, operand, value);

    int opcode = -1;
    // The table index is the opcode itself, and the lowest match wins.
    for (int o = 0; o < 256 && opcode < 0; ++o)
        if (mnemonic == mnemonic_table[size_t(o)].name && mnemonic_table[size_t(o)].mode == mode)
            opcode = o;
    if (opcode < 0) {
        mon_printf("Error\n");
        return address;
    }
    memory.mem[address & 0xFFFF] = uint8_t(opcode);
    switch (mode) {
    case MODE_ABS:
    case MODE_ABX:
    case MODE_ABY:
    case MODE_IND:
        memory.mem[(address + 1) & 0xFFFF] = uint8_t(value);
        memory.mem[(address + 2) & 0xFFFF] = uint8_t(value >> 8);
        return (address + 3) & 0xFFFF;
    case MODE_REL:
        // The offset counts from the next instruction: at $0600 a branch to $0610 stores $0E, and
        // one to $0600 stores $FE.
        memory.mem[(address + 1) & 0xFFFF] = uint8_t(value - unsigned(address + 1) - 1);
        return (address + 2) & 0xFFFF;
    case MODE_ACC:
    case MODE_IMP: return (address + 1) & 0xFFFF;
    default: memory.mem[(address + 1) & 0xFFFF] = uint8_t(value); return (address + 2) & 0xFFFF;
    }
}

}  // namespace

void mon_assemble(int address)
{
    mon_printf("You have entered the line-assembler\nAn empty line exits this mode.\n");
    address &= 0xFFFF;
    mon_printf("%04x: ", address);
    // This line is dropped; otherwise it would be taken as the first instruction.
    mon_read_line();
    for (;;) {
        const int c = mon_getc();
        if (c < 0)
            return;
        // The character was read only to detect the end of the input, and belongs to the line.
        mon_ungetc(c);
        const std::string line = mon_read_line();
        if (line.size() <= 1)
            return;
        address = assemble_line(address, line);
        mon_printf("%04x: ", address);
    }
}

}  // namespace emu
