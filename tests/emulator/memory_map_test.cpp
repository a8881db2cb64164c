// Memory map: attributes, mirrors, the write-handler table, RANDOM.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "emulator/chips/chip_regs.h"
#include "emulator/emu_main.h"
#include "emulator/memory_map.h"
#include "tests/emulator/emu_test_support.h"

using namespace emu;

namespace {

// The table begins at IO_FIRST and the index is not checked, so the address must lie in the I/O
// range.
io_write_fn handler_at(int address) { return memory.io_write_table[address - IO_FIRST]; }

}  // namespace

// The distance between base and mirror follows the chip: a multiple of 32 in page 0xD0, of 16 in
// 0xD2 and 0xD4, and of 4 in 0xD3. So 0xD3FD is 0xD301 plus 63 times 4. The two 0xD1 entries name
// one address twice.
TEST(MemoryMap, MirrorsReachTheSameHandler)
{
    emu_test::machine_fresh();
    struct mirror_case {
        int base, mirror;
        io_write_fn handler;
    };
    const mirror_case cases[] = {
        {0xD01F, 0xD0FF, gtia_write_consol},
        {0xD000, 0xD0E0, gtia_write_hposp0},
        {0xD200, 0xD2F0, pokey_write_audf1},
        {0xD20E, 0xD21E, pokey_write_irqen},
        {0xD301, 0xD3FD, portb_write},
        {0xD303, 0xD3FF, pia_write_pbctl},
        {0xD40A, 0xD4FA, antic_write_wsync},
        {0xD40F, 0xD41F, antic_write_nmires},
        {0xD100, 0xD100, emu_write_joystick_mode},
        {0xD1FF, 0xD1FF, emu_write_pdvs},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(handler_at(c.base), c.handler) << std::hex << c.base;
        EXPECT_EQ(handler_at(c.mirror), c.handler) << std::hex << c.mirror;
    }
    // Addresses without a register of their own to write hold a real function, io_write_ignore.
    // 0xD304 is here as a mirror of 0xD300, whose writes are ignored.
    for (int ignored :
         {0xD300, 0xD304, 0xD209, 0xD20C, 0xD401, 0xD406, 0xD408, 0xD40B, 0xD40C, 0xD40D, 0xD101, 0xD1FE})
        EXPECT_EQ(handler_at(ignored), io_write_ignore) << std::hex << ignored;
}

// The attribute of an address decides what mem_store does: RAM takes the byte, ROM drops it, and
// I/O passes it to the write handler, which keeps it in chip_regs.
TEST(MemoryMap, StoresByAttribute)
{
    emu_test::machine_fresh();
    mem_store(0xC000, 0x12);
    EXPECT_EQ(memory.mem[0xC000], 0x12);
    for (int rom : {0xD800, 0xD600}) {
        uint8_t before = memory.mem[rom];
        mem_store(rom, 0x34);
        EXPECT_EQ(memory.mem[rom], before);
    }
    // A store to a mirror reaches the register.
    mem_store(0xD0E0, 0x50);
    EXPECT_EQ(chip_regs.HPOSP0, 0x50);
    // 0xD4F4 is 0xD404 plus 15 times 16, so this lands in HSCROL.
    mem_store(0xD4F4, 7);
    EXPECT_EQ(chip_regs.HSCROL, 7);
    // PORTA is left to the joystick code.
    mem_store(0xD300, 0x00);
    EXPECT_EQ(memory.mem[0xD300], 0xFF);
    EXPECT_EQ(chip_regs.PORTA, 0xFF);
}

// What a program reads from a register lies in memory.mem itself, so a new value must be copied to
// every address that mirrors it: 64 copies for 0xD301, 8 for 0xD010.
TEST(MemoryMap, RegisterImagesGoToEveryMirror)
{
    emu_test::machine_fresh();
    reg_image_set(0xD301, 0x5A);
    for (int a = 0xD301; a < 0xD400; a += 4)
        EXPECT_EQ(memory.mem[a], 0x5A) << std::hex << a;
    // The neighbouring register keeps its default, so the copies do not spill over.
    EXPECT_EQ(memory.mem[0xD300], 0xFF);
    reg_image_set(0xD010, 0);
    for (int a = 0xD010; a < 0xD100; a += 32)
        EXPECT_EQ(memory.mem[a], 0) << std::hex << a;
}

TEST(MemoryMap, ReadSideDefaults)
{
    emu_test::machine_fresh();
    const std::pair<int, int> defaults[] = {
        {0xD014, 1},    {0xD013, 0},    {0xD010, 1},    {0xD011, 1},    {0xD012, 1},    {0xD01F, 7},
        {0xD20E, 0xFF}, {0xD300, 0xFF}, {0xD20F, 0xFF}, {0xD01D, 0x0F}, {0xD208, 0xFF}, {0xD40E, 0xFF},
    };
    for (auto [address, value] : defaults)
        EXPECT_EQ(memory.mem[address], value) << std::hex << address;
    // The checks sit on the borders: RAM up to 0xCFFF, I/O from 0xD000 to 0xD4FF, ROM from 0xD500.
    EXPECT_EQ(memory.attr[0xD000], ATTR_IO);
    EXPECT_EQ(memory.attr[0xD4FF], ATTR_IO);
    EXPECT_EQ(memory.attr[0xD500], ATTR_ROM);
    EXPECT_EQ(memory.attr[0xD7FF], ATTR_ROM);
    EXPECT_EQ(memory.attr[0xD800], ATTR_ROM);
    EXPECT_EQ(memory.attr[0xCFFF], ATTR_RAM);
}

// RANDOM as a reader of memory sees it (readers publish it first).
uint8_t random_read(int address)
{
    random_publish_for(address);
    return memory.mem[address];
}

TEST(MemoryMap, RandomChangesOnlyAtItsSteps)
{
    emu_test::machine_fresh();
    random_step();
    const uint8_t first = random_read(0xD20A);
    EXPECT_EQ(random_read(0xD20A), first);
    std::vector<uint8_t> sequence;
    // Each value is taken before the step, so sequence[0] equals first and a full round ends where
    // it began.
    for (int i = 0; i < RANDOM_TABLE_SIZE; ++i) {
        sequence.push_back(random_read(0xD20A));
        random_step();
    }
    // After 8192 steps the sequence starts again.
    EXPECT_EQ(random_read(0xD20A), first);
    std::set<uint8_t> values(sequence.begin(), sequence.end());
    EXPECT_GT(values.size(), 250u);
    random_step();
    EXPECT_EQ(random_read(0xD2FA), sequence[1]);  // mirrors follow
    // Read straight from memory, without publishing: the read of 0xD2FA before it must have filled
    // this mirror as well.
    EXPECT_EQ(memory.mem[0xD21A], sequence[1]);
}

TEST(MemoryMap, RandomTableIsTheSameEveryRun)
{
    emu_test::machine_fresh();
    // A copy is needed because the second machine_fresh sets up the same array again.
    std::vector<uint8_t> first(memory.random_table, memory.random_table + RANDOM_TABLE_SIZE);
    emu_test::machine_fresh();
    EXPECT_TRUE(std::equal(first.begin(), first.end(), memory.random_table));
}
