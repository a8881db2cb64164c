// The 6502 on small assembled programs: one table of cases per
// instruction group, each run from its label to `halt`.
// Tables here are laid out by hand; the formatter leaves this file alone.
// clang-format off
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "emulator/chips/chip_regs.h"
#include "emulator/cpu/cpu.h"
#include "emulator/cpu/cpu_opcodes.h"
#include "emulator/cpu/cpu_timing.h"
#include "emulator/emu_main.h"
#include "emulator/memory_map.h"
#include "tests/emulator/emu_test_support.h"

using namespace emu;
using emu_test::cpu_run_from;
using emu_test::cpu_status;

namespace {

// The flags at their bit positions in the pushed status byte. Bit 5 has no flag, but it reads as 1
// in the pushed values below.
constexpr uint8_t N = 0x80, V = 0x40, B = 0x10, D = 0x08, I = 0x04, Z = 0x02, C = 0x01;
// Registers hold 0 to 255, so -1 can't be mistaken for an expected value.
constexpr int ANY = -1;

// One run and the state expected at `halt`. A mask of 0 leaves the flags unchecked, `memory` lists
// pairs of address and expected byte, and `s` is the stack pointer.
struct cpu_case {
    const char* label;
    int a, x, y;
    uint8_t flags;     // expected flags among `mask`
    uint8_t mask;
    std::vector<std::pair<int, int>> memory = {};
    int s = ANY;
};

// Loads the program anew for each case, so no case depends on what an earlier one left in
// registers or memory. `flags` must lie within `mask`, or the case can't pass.
void run_table(const char* program, const std::vector<cpu_case>& cases)
{
    for (const auto& c : cases) {
        auto labels = emu_test::machine_with_program(program);
        // Looking up an absent name with [] would add it with address 0, so the label is checked
        // first. A failure here leaves run_table and skips the remaining cases.
        ASSERT_TRUE(labels.count(c.label)) << c.label;
        cpu_run_from(labels[c.label], labels["halt"]);
        SCOPED_TRACE(c.label);
        // Shows that the case reached its end and didn't merely run out of cycles.
        EXPECT_EQ(cpu_regs.PC, labels["halt"]);
        if (c.a != ANY) {
            EXPECT_EQ(cpu_regs.A, c.a);
        }
        if (c.x != ANY) {
            EXPECT_EQ(cpu_regs.X, c.x);
        }
        if (c.y != ANY) {
            EXPECT_EQ(cpu_regs.Y, c.y);
        }
        if (c.s != ANY) {
            EXPECT_EQ(cpu_regs.S, c.s);
        }
        EXPECT_EQ(cpu_status() & c.mask, c.flags) << std::hex << int(cpu_status());
        for (auto [address, value] : c.memory) EXPECT_EQ(memory.mem[address], value) << std::hex << address;
    }
}

constexpr uint8_t NVZC = N | V | Z | C;
constexpr uint8_t NZC = N | Z | C;
constexpr uint8_t NZ = N | Z;

} // namespace

// V marks a signed result of the wrong sign: adc_overflow ends at $A0 with N and V but no carry,
// adc_negative_overflow at $20 with V and C. For subtractions and compares C set means no borrow,
// so sbc_borrow expects it clear. The decimal cases leave V out of their masks.
TEST(Cpu, Arithmetic)
{
    run_table("arithmetic", {
        {"adc_overflow", 0xA0, ANY, ANY, N | V, NVZC},
        {"adc_carry_out", 0x00, ANY, ANY, Z | C, NVZC},
        {"adc_negative_overflow", 0x20, ANY, ANY, V | C, NVZC},
        {"adc_decimal_listed", 0x05, ANY, ANY, C | D, C | D},
        {"adc_decimal_plain", 0x42, ANY, ANY, 0, NZC},
        // N and Z come from the binary sum $9A.
        {"adc_decimal_wrap", 0x00, ANY, ANY, N | C, NZC},
        {"sbc_borrow", 0x60, ANY, ANY, 0, NVZC},
        {"sbc_overflow", 0xA0, ANY, ANY, N | V, NVZC},
        {"sbc_no_carry_in", 0x02, ANY, ANY, C, NVZC},
        {"sbc_decimal_plain", 0x27, ANY, ANY, C, NZC},
        {"sbc_decimal_borrow", 0x90, ANY, ANY, N, NZC},
        {"cmp_listed", 0x01, ANY, ANY, 0, NZC},
        {"cmp_equal", 0x40, ANY, ANY, Z | C, NZC},
        {"cpx_greater", ANY, 0x80, ANY, C, NZC},
        {"cpy_less", ANY, ANY, 0x00, N, NZC},
        {"bit_flags", 0x01, ANY, ANY, N | V | Z, N | V | Z},
        {"bit_absolute", 0x01, ANY, ANY, V, N | V | Z},
        {"and_zero", 0x00, ANY, ANY, Z, NZ},
        {"ora_negative", 0xFF, ANY, ANY, N, NZ},
        {"eor_zero", 0x00, ANY, ANY, Z, NZ},
        {"asl_carry", 0x02, ANY, ANY, C, NZC},
        {"lsr_to_zero", 0x00, ANY, ANY, Z | C, NZC},
        {"rol_carry_in", 0x01, ANY, ANY, C, NZC},
        {"ror_carry_in", 0x80, ANY, ANY, N | C, NZC},
        {"asl_memory", ANY, ANY, ANY, N, NZC, {{0x20, 0x80}}},
        {"rol_absolute_x", ANY, ANY, ANY, C, NZC, {{0x1010, 0x02}}},
        {"inc_wrap", ANY, ANY, ANY, Z, NZ, {{0x21, 0x00}}},
        {"dec_wrap", ANY, ANY, ANY, N, NZ, {{0x22, 0xFF}}},
        {"inx_wrap", ANY, 0x00, ANY, Z, NZ},
        {"dey_negative", ANY, ANY, 0xFF, N, NZ},
        {"txs_no_flags", 0x01, 0x80, ANY, 0, NZ, {}, 0x80},
        {"tsx_flags", 0x01, 0x00, ANY, Z, NZ, {}, 0x00},
        {"tay_tya", 0x85, ANY, 0x85, N, NZ},
        {"clv_clears", 0x80, ANY, ANY, N, N | V},
    });
}

// The loads end with a different value for each mode, so a wrong effective address shows as a
// wrong byte. The stores case checks memory alone.
TEST(Cpu, AddressingModes)
{
    run_table("addressing", {
        {"zero_page", 0x11, ANY, ANY, 0, 0},
        {"zero_page_x_wraps", 0x22, ANY, ANY, 0, 0},
        {"zero_page_y", ANY, 0x10, ANY, 0, 0},
        {"absolute", 0x33, ANY, ANY, 0, 0},
        {"absolute_x_wraps", 0x44, ANY, ANY, 0, 0},
        {"absolute_y", 0x55, ANY, ANY, 0, 0},
        {"indirect_x_at_ff", 0x66, ANY, ANY, 0, 0},
        {"indirect_x", 0x77, ANY, ANY, 0, 0},
        {"indirect_y", 0x88, ANY, ANY, N, NZ},
        {"indirect_y_at_ff", 0x99, ANY, ANY, 0, 0},
        {"jump_indirect_page_end", 0xAA, ANY, ANY, 0, 0},
        {"stores", ANY, ANY, ANY, 0, 0,
         {{0x0400, 1}, {0x0402, 2}, {0x0403, 3}, {0x0408, 4}, {0x0409, 5}, {0x76, 6},
          {0x0410, 7}, {0x0411, 9}}},
    });
}

TEST(Cpu, StackAndFlow)
{
    // This first load only supplies the addresses for the expected stack bytes; run_table loads
    // the same program again for each case.
    auto labels = emu_test::machine_with_program("stack_flow");
    const int brk_site = labels["brk_site"];
    const int jsr_site = labels["jsr_site"];
    run_table("stack_flow", {
        {"jsr_rts", 5, ANY, ANY, 0, 0, {}, 0xFF},
        // JSR pushes the address of its own last byte.
        {"jsr_pushes_last_byte", ANY, ANY, ANY, 0, 0,
         {{0x40, (jsr_site + 2) & 0xFF}, {0x41, (jsr_site + 2) >> 8}}},
        {"php_pushes", 0x80 | 0x20 | 0x01, ANY, ANY, 0, 0},
        {"plp_loads", 0xCF, ANY, ANY, N | V | D | I | Z | C, 0xDF},
        {"pha_pla", 0x7E, ANY, ANY, 0, NZ},
        {"branch_loop", ANY, 0, ANY, Z, Z},
        {"branch_forward_skip", 0x80, 0x42, ANY, 0, 0},
        {"branch_carry_overflow", 0x33, ANY, ANY, 0, 0},
        // With I set BRK does nothing and takes one byte.
        {"brk_with_i_set", 0x42, ANY, ANY, I, I, {}, 0xFF},
        // BRK pushes the PC after its padding byte and P with B set; PHP
        // in the handler still sees B set; RTI returns past the padding.
        {"brk_taken", 0x99, ANY, ANY, 0, 0,
         {{0x01FF, (brk_site + 2) >> 8}, {0x01FE, (brk_site + 2) & 0xFF}, {0x60, 0x34}, {0x61, 0xFC}},
         0xFF},
        {"rti_restores", 0x00, ANY, ANY, N | V | Z | C, NVZC | B, {}, 0xFF},
    });
}

TEST(Cpu, UndocumentedOpcodes)
{
    // zero_a_and_x expects N and Z together, which no ordinary load can give, since a zero result
    // has bit 7 clear.
    run_table("undocumented", {
        {"one_byte_nops", 0x01, ANY, ANY, 0, 0},
        {"skip_byte", 0x00, 0x02, ANY, 0, 0},
        {"and_immediate", 0x03, 0xFF, ANY, 0, 0},
        {"zero_a_and_x", 0x00, 0x00, ANY, N | Z, NZ},
        {"escape_continues", 0x12, 0x00, ANY, Z, Z},
    });
}

TEST(Cpu, UndefinedOpcodeCallsHookAndChangesNothing)
{
    // The counters are static so that the lambda can use them without capturing anything. Their
    // values outlive the test body, hence the reset of calls.
    static int calls;
    static int pc_seen;
    calls = 0;
    auto labels = emu_test::machine_with_program("undocumented");
    cpu_undefined_hook = [] {
        ++calls;
        pc_seen = cpu_regs.PC;
    };
    // The three immediate loads take two bytes each, which puts the undefined opcode 6 bytes after
    // the label.
    const int site = labels["undefined_site"] + 6; // after LDA, LDX, LDY immediate
    ASSERT_EQ(memory.mem[site], 0x02);
    cpu_run_from(labels["undefined_site"], site + 1);
    // The hook is global, so an empty one replaces it before later tests run.
    cpu_undefined_hook = [] {};
    EXPECT_EQ(calls, 1);
    // The PC has already moved past the opcode when the hook is called.
    EXPECT_EQ(pc_seen, site + 1);
    EXPECT_EQ(cpu_regs.PC, site + 1);
    EXPECT_EQ(cpu_regs.A, 0x12);
    EXPECT_EQ(cpu_regs.X, 0x34);
    EXPECT_EQ(cpu_regs.Y, 0x56);
}

TEST(Cpu, UndefinedOpcodeTable)
{
    // Of the 95 undefined opcodes 94 cost two cycles, so a change to either table that adds, drops
    // or reprices one alters a count.
    int undefined = 0, cheap = 0;
    for (int op = 0; op < 256; ++op) {
        if (opcode_table[op].op == cpu_op::UND) ++undefined;
        if (opcode_table[op].op == cpu_op::UND && cycle_table[op] == 2) ++cheap;
    }
    EXPECT_EQ(undefined, 95);
    EXPECT_EQ(cheap, 94); // $02 costs 3
    EXPECT_EQ(cycle_table[0xAB], 3);
    EXPECT_EQ(cycle_table[0xFF], 2);
    // Base cycles, no page-crossing extras.
    EXPECT_EQ(cycle_table[0xBD], 4);
    EXPECT_EQ(cycle_table[0xB1], 5);
    EXPECT_EQ(cycle_table[0x9D], 5);
    EXPECT_EQ(cycle_table[0x00], 7);
}

TEST(Cpu, BudgetIsChargedBeforeTheInstruction)
{
    // The break address $FFFF isn't meant to be reached; the budget has to stop this run. An
    // instruction starts as long as cycles are left, even if it costs more: BRK takes 7, and 3 - 7
    // = -4.
    auto labels = emu_test::machine_with_program("cycles");
    // 39 cycles, then BRK starts with 3 left: it runs and ends at -4.
    cpu_run_from(labels["brk_overshoot"], 0xFFFF, 42);
    EXPECT_EQ(emu_state.cpu_budget, -4);
    EXPECT_EQ(cpu_regs.PC, labels["brk_handler"]);
}

TEST(Cpu, NoInstructionRunsAtTheBreakAddress)
{
    auto labels = emu_test::machine_with_program("cycles");
    // Start and break address are the same, so the break test has to come before the first fetch:
    // the budget stays at 42 and the loop's counter at 0.
    cpu_run_from(labels["count_loop"], labels["count_loop"], 42);
    EXPECT_EQ(emu_state.cpu_budget, 42);
    EXPECT_EQ(memory.mem[0x80], 0);
}

TEST(Cpu, StoresTestTheAttribute)
{
    emu_test::machine_fresh();
    // STA $D800 (ROM) leaves memory alone; INC on a chip register feeds
    // the incremented read-side value to its handler and leaves memory.
    const uint8_t program[] = {0xA9, 0x55, 0x8D, 0x00, 0xD8, // LDA #$55, STA $D800
                               0xEE, 0x1A, 0xD0,             // INC $D01A (COLBK)
                               0x4C, 0x08, 0x20};
    // The JMP at $2008 jumps to itself. It is the break address, so it never runs here.
    std::memcpy(memory.mem + 0x2000, program, sizeof program);
    const uint8_t rom_byte = memory.mem[0xD800];
    // INC reads this $41 and hands $42 to the COLBK handler. Reading and writing $D01A reach
    // different things, so the image must still be $41 afterwards.
    memory.mem[0xD01A] = 0x41; // the read-side image at that address
    cpu_run_from(0x2000, 0x2008);
    EXPECT_EQ(memory.mem[0xD800], rom_byte);
    EXPECT_EQ(memory.mem[0xD01A], 0x41);
    EXPECT_EQ(chip_regs.COLBK, 0x42);
}

TEST(Cpu, BStaysSetUntilPulledAndInterruptEntriesPushItAsStored)
{
    auto labels = emu_test::machine_with_program("stack_flow");
    // Stop at the BRK handler's first instruction.
    cpu_run_from(labels["brk_taken"], labels["brk_handler"]);
    ASSERT_EQ(cpu_regs.PC, labels["brk_handler"]);
    EXPECT_EQ(cpu_regs.B, 1);
    cpu_nmi();
    // The entry pushes P last, so it lies just above S. The cast keeps the address in page one if
    // S + 1 wraps.
    EXPECT_EQ(memory.mem[0x100 + uint8_t(cpu_regs.S + 1)] & 0x10, 0x10);
    // PLP (or RTI) loads B from the stack.
    cpu_status_unpack(cpu_regs, 0x20);
    EXPECT_EQ(cpu_regs.B, 0);
    EXPECT_EQ(cpu_status() & 0x10, 0);
}

TEST(Cpu, IrqWaitsWhileIIsSet)
{
    emu_test::machine_fresh();
    cpu_regs = {};
    cpu_regs.S = 0xFF;
    cpu_regs.PC = 0x2000;
    cpu_regs.I = 1;
    emu_state.pending_interrupts = PENDING_IRQ;
    cpu_irq();
    EXPECT_EQ(cpu_regs.PC, 0x2000);
    EXPECT_EQ(cpu_regs.S, 0xFF);
    EXPECT_EQ(emu_state.pending_interrupts, PENDING_IRQ);
    cpu_regs.I = 0;
    cpu_irq();
    EXPECT_EQ(cpu_regs.PC, mem_word(0xFFFE));
    EXPECT_EQ(cpu_regs.I, 1);
    EXPECT_EQ(cpu_regs.S, 0xFC);
    // The high byte of the interrupted PC, $2000, is pushed first.
    EXPECT_EQ(memory.mem[0x1FF], 0x20);
    EXPECT_EQ(emu_state.pending_interrupts, 0);
}
