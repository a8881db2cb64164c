// Chip register write handlers and the cold reset.
#include <gtest/gtest.h>

#include "emulator/chips/chip_regs.h"
#include "emulator/cpu/cpu.h"
#include "emulator/emu_main.h"
#include "emulator/images.h"
#include "emulator/memory_map.h"
#include "emulator/pc/pc_side.h"
#include "emulator/video/antic.h"
#include "tests/emulator/emu_test_support.h"

using namespace emu;

// IRQST is active low: a 0 bit is a waiting request. An IRQEN write must therefore set the bit of
// each source it disables, both in chip_regs and in the image that programs read from memory.mem.
TEST(ChipHandlers, IrqenClearsTheRequestsOfDisabledSources)
{
    emu_test::machine_fresh();
    chip_regs.IRQST = 0x00;
    io_write(0xD20E, 0x00);
    EXPECT_EQ(chip_regs.IRQST, 0xFF);
    EXPECT_EQ(memory.mem[0xD20E], 0xFF);
    chip_regs.IRQST = 0x00;
    // $C0 leaves bits 7 and 6 enabled, so just those two stay 0 and the result is $3F. $D21E is
    // $D20E one 16-byte mirror up, which shows that the image is kept in the mirrors too.
    io_write(0xD20E, 0xC0);
    EXPECT_EQ(chip_regs.IRQST, 0x3F);
    EXPECT_EQ(memory.mem[0xD21E], 0x3F);
}

TEST(ChipHandlers, NmiresClearsAtOnceButTheImageFollowsLater)
{
    emu_test::machine_fresh();
    chip_regs.NMIST = 0x40;
    reg_image_set(0xD40F, 0x40);
    io_write(0xD40F, 0);
    EXPECT_EQ(chip_regs.NMIST, 0);
    EXPECT_EQ(memory.mem[0xD40F], 0x40);
    // Drawing a scanline is what copies NMIST into its image, so a program goes on reading $40
    // until then.
    antic_scanline(8);
    EXPECT_EQ(memory.mem[0xD40F], 0x00);
}

// Bit 2 of GRACTL latches the triggers. Clearing it puts them back to 1, which means not pressed,
// in the fields and in the images; $D031 is TRIG1 at $D011 plus the 32-byte mirror step.
TEST(ChipHandlers, GractlLatchReleaseFreesTheTriggers)
{
    emu_test::machine_fresh();
    io_write(0xD01D, 0x04);
    chip_regs.TRIG0 = 0;
    reg_image_set(0xD010, 0);
    io_write(0xD01D, 0x00);
    EXPECT_EQ(chip_regs.TRIG0, 1);
    EXPECT_EQ(chip_regs.TRIG1, 1);
    EXPECT_EQ(memory.mem[0xD010], 1);
    EXPECT_EQ(memory.mem[0xD031], 1);
}

TEST(ChipHandlers, HitclrClearsEveryCollisionRegister)
{
    emu_test::machine_fresh();
    for (int i = 0; i < 16; ++i)
        reg_image_set(0xD000 + i, 0x0F);
    chip_regs.P2PL = 0x0B;
    chip_regs.M1PF = 0x03;
    io_write(0xD0FE, 0);  // a mirror of HITCLR
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(memory.mem[0xD000 + i], 0) << i;
    EXPECT_EQ(chip_regs.P2PL, 0);
    EXPECT_EQ(chip_regs.M1PF, 0);
}

TEST(ChipHandlers, SmallerRegisters)
{
    emu_test::machine_fresh();
    // A WSYNC write gives up the rest of the line by zeroing the budget, and the flag records that
    // the CPU is waiting.
    io_write(0xD40A, 0);
    EXPECT_EQ(emu_state.cpu_budget, 0);
    EXPECT_EQ(emu_state.wsync_pending, 1);

    io_write(0xD100, 1);
    EXPECT_EQ(joystick.calibration_mode, 1);
    // Neither value written to $D101 nor its address may end the calibration; that takes a zero at
    // $D100.
    io_write(0xD101, 0);
    EXPECT_EQ(joystick.calibration_mode, 1);
    io_write(0xD100, 0);
    EXPECT_EQ(joystick.calibration_mode, 0);

    chip_regs.SKSTAT = 0x00;
    io_write(0xD20A, 0);
    EXPECT_EQ(memory.mem[0xD20F], 0xE0);

    io_write(0xD20B, 0);  // POTGO: the scan ends at line 228
    EXPECT_EQ(memory.mem[0xD208], 0xFF);
    antic_scanline(228);
    EXPECT_EQ(memory.mem[0xD208], 0x00);

    io_write(0xD302, 0x3C);
    EXPECT_EQ(memory.mem[0xD306], 0x3C);
    io_write(0xD301, 0x00);  // ignored with the 10 KB OS
    EXPECT_EQ(memory.mem[0xD301], 0x00);
    EXPECT_EQ(memory.attr[0xD800], ATTR_ROM);
}

TEST(ChipHandlers, PortbSwitchesTheOsWithTheSixteenKilobyteOs)
{
    emu_state_reset();
    emu_state.emu_options.os_type = 0;
    // Each byte holds its page number within the image, so a read tells which part is mapped:
    // $D800 is offset $1800 and gives $18, while the self-test at $5000 shows offset $1000 and
    // gives $10.
    for (int i = 0; i < OS_IMAGE_SIZE; ++i)
        emu_state.os_image[size_t(i)] = uint8_t(i >> 8);
    io_table_build();
    io_write(0xD301, 0xFF);  // OS on: ROM over $C000-$CFFF and $D800-$FFFF
    EXPECT_EQ(memory.attr[0xC000], ATTR_ROM);
    EXPECT_EQ(memory.mem[0xD800], 0x18);
    EXPECT_EQ(memory.mem[0xD301], 0xFF);
    io_write(0xD301, 0xFE);  // OS off: the RAM beneath comes back
    EXPECT_EQ(memory.attr[0xC000], ATTR_RAM);
    EXPECT_EQ(memory.mem[0xD800], 0x00);
    // Bit 0 set keeps the OS in, and bit 7 clear maps the self-test.
    io_write(0xD301, 0x7F);  // OS on, self-test on
    EXPECT_EQ(memory.mem[0xD800], 0x18);
    EXPECT_EQ(memory.mem[0x5000], 0x10);
    EXPECT_EQ(memory.attr[0x5000], ATTR_ROM);
    io_write(0xD301, 0xFF);  // self-test off
    EXPECT_EQ(memory.mem[0x5000], 0x00);
    EXPECT_EQ(memory.attr[0x5000], ATTR_RAM);
}

TEST(ColdReset, ReloadsTheImagesAndResetsTheCpu)
{
    emu_test::machine_with_data_images(true);
    // The state is first filled with values that differ from those expected after the reset, so a
    // field it skips shows up. The last few are meant to survive.
    io_write(0xD402, 0x34);
    io_write(0xD000, 77);
    io_write(0xD004, 66);
    memory.mem[0x1234] = 0xAB;
    memory.mem[0xC000] = 0xCD;
    chip_regs.PORTA = 0xF0;
    chip_regs.TRIG0 = 0;
    reg_image_set(0xD300, 0xF0);
    cpu_regs.A = 1;
    dlist_state.scan_address = 0x4321;
    memory.random_index = 100;
    const std::vector<uint8_t> ram = read_file_bytes(std::string(EMU_DATA_DIR) + "/m.bin");

    {
        current_folder data(EMU_DATA_DIR);
        machine_cold_reset();
    }

    EXPECT_EQ(memory.mem[0x1234], ram[0x1234]);
    EXPECT_EQ(memory.mem[0xC000], 0xCD);  // above the cleared 40 KB and the RAM image
    EXPECT_EQ(cpu_regs.A, 0xFF);
    EXPECT_EQ(cpu_regs.S, 0xFF);
    EXPECT_EQ(cpu_regs.PC, mem_word(0xFFFC));
    EXPECT_EQ(memory.mem[0xD300], 0xFF);
    EXPECT_EQ(memory.mem[0xD010], 1);
    EXPECT_EQ(chip_regs.HPOSP0, 0);
    EXPECT_EQ(chip_regs.HPOSM0, 0);
    EXPECT_EQ(chip_regs.DLISTL, 0x34);  // display-list state and pointers stay
    EXPECT_EQ(dlist_state.scan_address, 0x4321);
    EXPECT_EQ(memory.random_index, 100);
    EXPECT_EQ(memory.mem[0xD20E], 0xFF);
}
