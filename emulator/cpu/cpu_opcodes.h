// The opcode table: every opcode value bound to its operation, its
// addressing mode and the cycles it is charged. The interpreter, the
// timing and (later) the disassembler all read this one table.
// Tables here are laid out by hand; the formatter leaves this file alone.
// clang-format off
#pragma once

#include <array>
#include <cstdint>

namespace emu {

// Binds each of the 256 opcode bytes to an operation, an addressing mode and a base cycle count
// while the program is being compiled. Two lists hold the rows; build_opcode_table first fills the
// whole table with the undefined entry and then lays the rows over it, so no slot is left empty.
// The finished opcode_table is indexed directly by the opcode byte. cycle_table copies the cycle
// counts out of it, and the interpreter's execute template reads an entry as a constant, so a
// changed row changes both the charge and the generated code.
enum class cpu_mode : uint8_t {
    implied, accumulator, immediate, zero_page, zero_page_x, zero_page_y,
    // Only opcode 0x6C uses indirect. The relative rows name no address to resolve: the
    // interpreter's branch helper fetches the signed offset byte itself, and JSR likewise fetches
    // its own target word although its row says absolute.
    absolute, absolute_x, absolute_y, indirect_x, indirect_y, indirect, relative,
};

// Each enumerator needs its own branch in the interpreter's execute template. One that is used in
// a row but has no branch there reaches the final static_assert and stops the build, so a new
// operation has to be added in both places.
enum class cpu_op : uint8_t {
    ADC, AND, ASL, BCC, BCS, BEQ, BIT, BMI, BNE, BPL, BRK, BVC, BVS, CLC,
    CLD, CLI, CLV, CMP, CPX, CPY, DEC, DEX, DEY, EOR, INC, INX, INY, JMP,
    JSR, LDA, LDX, LDY, LSR, NOP, ORA, PHA, PHP, PLA, PLP, ROL, ROR, RTI,
    RTS, SBC, SEC, SED, SEI, STA, STX, STY, TAX, TAY, TSX, TXA, TXS, TYA,
    // Undocumented opcodes with a fixed behaviour of this system.
    SKB,        // skips one operand byte
    // The row is marked immediate, but the operand byte is stepped over without being read, so its
    // value has no influence on the result.
    ANZ,        // $AB: A = X = 0, Z set, N unchanged, skips one byte
    ESC,        // $FF: trap into the emulator (os_trap)
    // Fills every slot that no row claims. The program counter handed over for the hook is already
    // past the opcode byte, and execution goes on from there.
    UND,        // undefined: 1-byte no-op calling cpu_undefined_hook
};

// One slot of the finished table. The opcode value is not stored because it is the index. The
// cycles are a fixed charge taken before the instruction runs; no extra is added for a taken
// branch or a crossed page.
struct opcode_entry {
    cpu_op op;
    cpu_mode mode;
    uint8_t cycles;
};

namespace detail {

// A row of the source lists, which is an opcode_entry plus the slot it belongs to. Because the
// slot is named explicitly, rows can be grouped by operation and stand in any order. The special
// list below uses the same row type.
struct documented {
    uint8_t code;
    cpu_op op;
    cpu_mode mode;
    uint8_t cycles;
};

using M = cpu_mode;
using O = cpu_op;

// Base cycles of the published timing, without page-crossing or
// taken-branch extras.
inline constexpr documented documented_opcodes[] = {
    {0x69, O::ADC, M::immediate, 2}, {0x65, O::ADC, M::zero_page, 3}, {0x75, O::ADC, M::zero_page_x, 4},
    {0x6D, O::ADC, M::absolute, 4}, {0x7D, O::ADC, M::absolute_x, 4}, {0x79, O::ADC, M::absolute_y, 4},
    {0x61, O::ADC, M::indirect_x, 6}, {0x71, O::ADC, M::indirect_y, 5},
    {0x29, O::AND, M::immediate, 2}, {0x25, O::AND, M::zero_page, 3}, {0x35, O::AND, M::zero_page_x, 4},
    {0x2D, O::AND, M::absolute, 4}, {0x3D, O::AND, M::absolute_x, 4}, {0x39, O::AND, M::absolute_y, 4},
    {0x21, O::AND, M::indirect_x, 6}, {0x31, O::AND, M::indirect_y, 5},
    {0x0A, O::ASL, M::accumulator, 2}, {0x06, O::ASL, M::zero_page, 5}, {0x16, O::ASL, M::zero_page_x, 6},
    {0x0E, O::ASL, M::absolute, 6}, {0x1E, O::ASL, M::absolute_x, 7},
    {0x90, O::BCC, M::relative, 2}, {0xB0, O::BCS, M::relative, 2}, {0xF0, O::BEQ, M::relative, 2},
    {0x30, O::BMI, M::relative, 2}, {0xD0, O::BNE, M::relative, 2}, {0x10, O::BPL, M::relative, 2},
    {0x50, O::BVC, M::relative, 2}, {0x70, O::BVS, M::relative, 2},
    {0x24, O::BIT, M::zero_page, 3}, {0x2C, O::BIT, M::absolute, 4},
    {0x00, O::BRK, M::implied, 7},
    {0x18, O::CLC, M::implied, 2}, {0xD8, O::CLD, M::implied, 2}, {0x58, O::CLI, M::implied, 2},
    {0xB8, O::CLV, M::implied, 2},
    {0xC9, O::CMP, M::immediate, 2}, {0xC5, O::CMP, M::zero_page, 3}, {0xD5, O::CMP, M::zero_page_x, 4},
    {0xCD, O::CMP, M::absolute, 4}, {0xDD, O::CMP, M::absolute_x, 4}, {0xD9, O::CMP, M::absolute_y, 4},
    {0xC1, O::CMP, M::indirect_x, 6}, {0xD1, O::CMP, M::indirect_y, 5},
    {0xE0, O::CPX, M::immediate, 2}, {0xE4, O::CPX, M::zero_page, 3}, {0xEC, O::CPX, M::absolute, 4},
    {0xC0, O::CPY, M::immediate, 2}, {0xC4, O::CPY, M::zero_page, 3}, {0xCC, O::CPY, M::absolute, 4},
    {0xC6, O::DEC, M::zero_page, 5}, {0xD6, O::DEC, M::zero_page_x, 6}, {0xCE, O::DEC, M::absolute, 6},
    {0xDE, O::DEC, M::absolute_x, 7},
    {0xCA, O::DEX, M::implied, 2}, {0x88, O::DEY, M::implied, 2},
    {0x49, O::EOR, M::immediate, 2}, {0x45, O::EOR, M::zero_page, 3}, {0x55, O::EOR, M::zero_page_x, 4},
    {0x4D, O::EOR, M::absolute, 4}, {0x5D, O::EOR, M::absolute_x, 4}, {0x59, O::EOR, M::absolute_y, 4},
    {0x41, O::EOR, M::indirect_x, 6}, {0x51, O::EOR, M::indirect_y, 5},
    {0xE6, O::INC, M::zero_page, 5}, {0xF6, O::INC, M::zero_page_x, 6}, {0xEE, O::INC, M::absolute, 6},
    {0xFE, O::INC, M::absolute_x, 7},
    {0xE8, O::INX, M::implied, 2}, {0xC8, O::INY, M::implied, 2},
    {0x4C, O::JMP, M::absolute, 3}, {0x6C, O::JMP, M::indirect, 5},
    {0x20, O::JSR, M::absolute, 6},
    {0xA9, O::LDA, M::immediate, 2}, {0xA5, O::LDA, M::zero_page, 3}, {0xB5, O::LDA, M::zero_page_x, 4},
    {0xAD, O::LDA, M::absolute, 4}, {0xBD, O::LDA, M::absolute_x, 4}, {0xB9, O::LDA, M::absolute_y, 4},
    {0xA1, O::LDA, M::indirect_x, 6}, {0xB1, O::LDA, M::indirect_y, 5},
    {0xA2, O::LDX, M::immediate, 2}, {0xA6, O::LDX, M::zero_page, 3}, {0xB6, O::LDX, M::zero_page_y, 4},
    {0xAE, O::LDX, M::absolute, 4}, {0xBE, O::LDX, M::absolute_y, 4},
    {0xA0, O::LDY, M::immediate, 2}, {0xA4, O::LDY, M::zero_page, 3}, {0xB4, O::LDY, M::zero_page_x, 4},
    {0xAC, O::LDY, M::absolute, 4}, {0xBC, O::LDY, M::absolute_x, 4},
    {0x4A, O::LSR, M::accumulator, 2}, {0x46, O::LSR, M::zero_page, 5}, {0x56, O::LSR, M::zero_page_x, 6},
    {0x4E, O::LSR, M::absolute, 6}, {0x5E, O::LSR, M::absolute_x, 7},
    {0xEA, O::NOP, M::implied, 2},
    {0x09, O::ORA, M::immediate, 2}, {0x05, O::ORA, M::zero_page, 3}, {0x15, O::ORA, M::zero_page_x, 4},
    {0x0D, O::ORA, M::absolute, 4}, {0x1D, O::ORA, M::absolute_x, 4}, {0x19, O::ORA, M::absolute_y, 4},
    {0x01, O::ORA, M::indirect_x, 6}, {0x11, O::ORA, M::indirect_y, 5},
    {0x48, O::PHA, M::implied, 3}, {0x08, O::PHP, M::implied, 3}, {0x68, O::PLA, M::implied, 4},
    {0x28, O::PLP, M::implied, 4},
    {0x2A, O::ROL, M::accumulator, 2}, {0x26, O::ROL, M::zero_page, 5}, {0x36, O::ROL, M::zero_page_x, 6},
    {0x2E, O::ROL, M::absolute, 6}, {0x3E, O::ROL, M::absolute_x, 7},
    {0x6A, O::ROR, M::accumulator, 2}, {0x66, O::ROR, M::zero_page, 5}, {0x76, O::ROR, M::zero_page_x, 6},
    {0x6E, O::ROR, M::absolute, 6}, {0x7E, O::ROR, M::absolute_x, 7},
    {0x40, O::RTI, M::implied, 6}, {0x60, O::RTS, M::implied, 6},
    {0xE9, O::SBC, M::immediate, 2}, {0xE5, O::SBC, M::zero_page, 3}, {0xF5, O::SBC, M::zero_page_x, 4},
    {0xED, O::SBC, M::absolute, 4}, {0xFD, O::SBC, M::absolute_x, 4}, {0xF9, O::SBC, M::absolute_y, 4},
    {0xE1, O::SBC, M::indirect_x, 6}, {0xF1, O::SBC, M::indirect_y, 5},
    {0x38, O::SEC, M::implied, 2}, {0xF8, O::SED, M::implied, 2}, {0x78, O::SEI, M::implied, 2},
    {0x85, O::STA, M::zero_page, 3}, {0x95, O::STA, M::zero_page_x, 4}, {0x8D, O::STA, M::absolute, 4},
    {0x9D, O::STA, M::absolute_x, 5}, {0x99, O::STA, M::absolute_y, 5}, {0x81, O::STA, M::indirect_x, 6},
    {0x91, O::STA, M::indirect_y, 6},
    {0x86, O::STX, M::zero_page, 3}, {0x96, O::STX, M::zero_page_y, 4}, {0x8E, O::STX, M::absolute, 4},
    {0x84, O::STY, M::zero_page, 3}, {0x94, O::STY, M::zero_page_x, 4}, {0x8C, O::STY, M::absolute, 4},
    {0xAA, O::TAX, M::implied, 2}, {0xA8, O::TAY, M::implied, 2}, {0xBA, O::TSX, M::implied, 2},
    {0x8A, O::TXA, M::implied, 2}, {0x9A, O::TXS, M::implied, 2}, {0x98, O::TYA, M::implied, 2},
};

// Undocumented opcodes that are not plain undefined no-ops.
inline constexpr documented special_opcodes[] = {
    {0x1A, O::NOP, M::implied, 2}, {0x3A, O::NOP, M::implied, 2}, {0xFA, O::NOP, M::implied, 2},
    {0x82, O::SKB, M::immediate, 2}, {0xC2, O::SKB, M::immediate, 2}, {0xE2, O::SKB, M::immediate, 2},
    {0x0B, O::AND, M::immediate, 2}, {0x2B, O::AND, M::immediate, 2},
    {0xAB, O::ANZ, M::immediate, 3},
    {0xFF, O::ESC, M::implied, 2},
};

// The default fill has to come first, since the later loops overwrite whole entries. A code listed
// twice raises no error: the later row wins, and a special row beats a documented one. At present
// the two lists share no code.
constexpr std::array<opcode_entry, 256> build_opcode_table()
{
    std::array<opcode_entry, 256> table{};
    // With this default every byte a program can fetch has a defined operation, so the dispatch
    // needs no range or validity test.
    for (auto& e : table) e = {O::UND, M::implied, 2};
    // Neither list has a row for 0x02, so this entry stays undefined and differs from the other
    // undefined ones only in costing 3 cycles instead of 2.
    table[0x02].cycles = 3;
    for (const auto& d : documented_opcodes) table[d.code] = {d.op, d.mode, d.cycles};
    // Some rows reuse a documented operation: 0x0B and 0x2B become AND immediate and so run the
    // same code as 0x29, while 0x1A, 0x3A and 0xFA behave as 0xEA.
    for (const auto& d : special_opcodes) table[d.code] = {d.op, d.mode, d.cycles};
    return table;
}

} // namespace detail

// Being constexpr, an entry can serve as a template constant, which execute relies on. For example
// opcode_table[0xBD] is LDA, absolute_x, 4 cycles.
inline constexpr std::array<opcode_entry, 256> opcode_table = detail::build_opcode_table();

} // namespace emu
