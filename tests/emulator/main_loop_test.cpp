// The scanline loop: CPU slices, WSYNC, interrupt delivery and priority,
// RANDOM steps.
#include <gtest/gtest.h>

#include <cstring>

#include "emulator/cpu/cpu.h"
#include "emulator/emu_main.h"
#include "emulator/memory_map.h"
#include "tests/emulator/emu_test_support.h"

using namespace emu;

namespace {

std::map<std::string, int> start_at(const char* label)
{
    auto labels = emu_test::machine_with_program("cycles");
    cpu_regs = {};
    cpu_regs.S = 0xFF;
    cpu_regs.PC = labels[label];
    return labels;
}

}  // namespace

TEST(MainLoop, ALineWithoutWsyncRunsTwoSlicesOf42)
{
    start_at("count_loop");
    emu_scanline_step();
    // 8 cycles a pass: the first slice ends after the 6th INC at -3, the
    // second starts with the JMP and ends after the 11th INC's JMP.
    EXPECT_EQ(memory.mem[0x80], 11);
    EXPECT_EQ(emu_state.scanline, 0);
}

TEST(MainLoop, WsyncLeavesOneSliceOf20)
{
    start_at("wsync_then_count");
    emu_scanline_step();
    EXPECT_EQ(memory.mem[0x80], 3);
    EXPECT_EQ(emu_state.wsync_pending, 0);
}

TEST(MainLoop, RandomStepsThreeTimesPerLine)
{
    start_at("count_loop");
    emu_scanline_step();
    EXPECT_EQ(memory.random_index, 3);  // twice by the loop, once by the scanline step
}

TEST(MainLoop, AProgramWaitingInAJumpToItselfSpendsBothSlicesThere)
{
    emu_test::machine_fresh();
    const uint8_t spin[] = {0x4C, 0x00, 0x20};  // JMP $2000
    std::memcpy(memory.mem + 0x2000, spin, sizeof spin);
    cpu_regs = {};
    cpu_regs.S = 0xFF;
    cpu_regs.PC = 0x2000;
    for (int line = 0; line < 2; ++line) {
        emu_scanline_step();
        EXPECT_EQ(cpu_regs.PC, 0x2000);
        EXPECT_EQ(emu_state.cpu_budget, 0);  // 14 passes of 3 cycles
        EXPECT_EQ(memory.random_index, 3 * (line + 1));
    }
}

TEST(MainLoop, ProgramsReadRandomAsItStepped)
{
    start_at("random_reads");
    random_step();
    const uint8_t first = memory.random_table[0];
    const uint8_t next = memory.random_table[1];
    ASSERT_NE(first, next);
    emu_scanline_step();
    EXPECT_EQ(memory.mem[0xA0], first);  // absolute
    EXPECT_EQ(memory.mem[0xA1], first);  // absolute,X on a mirror
    EXPECT_EQ(memory.mem[0xA2], first);  // (zero page),Y on the last mirror
    EXPECT_EQ(memory.mem[0xA3], next);   // after the WSYNC
}

TEST(MainLoop, MaskedIrqIsRetriedEveryLine)
{
    auto labels = start_at("masked_wait");
    cpu_regs.I = 1;
    memory.mem[0xFFFE] = uint8_t(labels["irq_counter"]);
    memory.mem[0xFFFF] = uint8_t(labels["irq_counter"] >> 8);
    emu_state.pending_interrupts = PENDING_IRQ;
    for (int i = 0; i < 3; ++i)
        emu_scanline_step();
    EXPECT_EQ(memory.mem[0x91], 0);
    EXPECT_EQ(emu_state.pending_interrupts, PENDING_IRQ);
    memory.mem[0x81] = 1;  // the program clears I
    emu_scanline_step();
    emu_scanline_step();
    EXPECT_EQ(memory.mem[0x91], 1);
    EXPECT_EQ(emu_state.pending_interrupts & PENDING_IRQ, 0);
}

TEST(MainLoop, NmiHasPriority)
{
    auto labels = start_at("count_loop");
    memory.mem[0xFFFE] = uint8_t(labels["irq_counter"]);
    memory.mem[0xFFFF] = uint8_t(labels["irq_counter"] >> 8);
    emu_state.pending_interrupts = PENDING_NMI | PENDING_IRQ;
    emu_scanline_step();
    EXPECT_EQ(memory.mem[0x90], 1);
    EXPECT_EQ(memory.mem[0x91], 0);
    EXPECT_EQ(emu_state.pending_interrupts & PENDING_IRQ, PENDING_IRQ);
}

TEST(MainLoop, AFrameHas313Lines)
{
    start_at("count_loop");
    int lines = 1;
    while (!emu_scanline_step())
        ++lines;
    EXPECT_EQ(lines, 313);
    EXPECT_EQ(emu_state.scanline, LAST_SCANLINE);
}
