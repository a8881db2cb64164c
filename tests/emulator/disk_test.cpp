// Disk drives: image geometry, the serial bus byte by byte, and the OS's
// serial routine served through its trap.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "emulator/chips/chip_regs.h"
#include "emulator/cpu/cpu.h"
#include "emulator/disk_drives.h"
#include "emulator/emu_main.h"
#include "emulator/memory_map.h"
#include "tests/emulator/emu_test_support.h"
#include "tools/writers/disk_image_writer.h"

using namespace emu;

namespace {

// Each sector holds its own number in every byte (low byte) and its
// high byte in the last.
std::vector<uint8_t> numbered_image(const disk_image_format& format)
{
    std::vector<uint8_t> image = disk_image_blank(format);
    for (int s = 1; s <= format.sectors; ++s) {
        // Sector 720 is 0x2D0, so its bytes are 0xD0 and its last byte is 0x02. Sectors 208 and
        // 720 share the low byte; the last byte tells them apart.
        std::vector<uint8_t> bytes(size_t(disk_image_sector_bytes(format, s)), uint8_t(s));
        bytes.back() = uint8_t(s >> 8);
        disk_image_put_sector(image, format, s, bytes);
    }
    return image;
}

// `count` is what the drive table reports, which can exceed `format.sectors` (722 against 720).
// `offset` is where `sector` starts in the file: with a header and a short boot area, sector 4
// lies at 16 + 3 * 128 = 400; with a full one, at 16 + 3 * 256 = 784.
struct image_case {
    const char* what;
    disk_image_format format;
    long file_bytes;
    int density, count, boot_area;
    int sector;
    long offset;
};

const image_case image_cases[] = {
    {"single density", {128, 720, true, 0}, 92176, 0, 720, 0, 1, 16},
    {"double density, short boot area", {256, 720, true, 384}, 183952, 2, 720, 384, 4, 400},
    {"double density, full boot area", {256, 720, true, 768}, 184336, 2, 722, 768, 4, 784},
    {"raw, large", {128, 1040, false, 0}, 133120, 1, 1040, 0, 1040, 1039 * 128},
};

// The OS's serial routine called by a 6502 JSR through its trap.
uint8_t serial_routine(int unit, uint8_t command, int sector, int buffer, int bytes, uint8_t device = 0x31)
{
    memory.mem[0x0300] = device;
    memory.mem[0x0301] = uint8_t(unit);
    memory.mem[0x0302] = command;
    // Clears the status byte, so a value left by an earlier call cannot pass for this call's
    // result in the comparison with Y below.
    memory.mem[0x0303] = 0;
    memory.mem[0x0304] = uint8_t(buffer), memory.mem[0x0305] = uint8_t(buffer >> 8);
    memory.mem[0x0308] = uint8_t(bytes), memory.mem[0x0309] = uint8_t(bytes >> 8);
    memory.mem[0x030A] = uint8_t(sector), memory.mem[0x030B] = uint8_t(sector >> 8);
    // The fresh machine's OS image is empty, so the byte at the JSR's target has to be put there
    // before the program runs.
    memory.mem[0xE959] = 0xFF;
    // JSR $E959, then a NOP at $2003. The run stops at that NOP, so finding the PC there shows
    // that the routine returned to its caller and the budget did not run out first.
    const uint8_t program[] = {0x20, 0x59, 0xE9, 0xEA};
    std::copy(std::begin(program), std::end(program), memory.mem + 0x2000);
    emu_test::cpu_run_from(0x2000, 0x2003);
    EXPECT_EQ(cpu_regs.PC, 0x2003);
    EXPECT_EQ(memory.mem[0x0303], cpu_regs.Y);
    // The N flag has to agree with bit 7 of the status, since 6502 callers branch on it: 1 (done)
    // leaves it clear, 144 sets it.
    EXPECT_EQ(cpu_regs.N & 0x80, cpu_regs.Y & 0x80);
    return cpu_regs.Y;
}

// Sends bytes through SEROUT and collects what the drives answer on
// SERIN within `ticks` serial steps.
std::vector<uint8_t> sio_exchange(const std::vector<uint8_t>& out, int ticks = 400)
{
    // Enables three serial interrupts: 0x20 for input, 0x10 and 0x08 for output. The loop below
    // recognises an arriving byte by the input bit.
    mem_store(0xD20E, 0x38);
    for (uint8_t b : out) {
        mem_store(0xD20D, b);
        // Two steps per byte, one for each of the output interrupts that
        // OutputInterruptsFollowEachSeroutByte checks.
        serial_tick();
        serial_tick();
    }
    std::vector<uint8_t> in;
    // The step count bounds the wait, so silence gives an empty result instead of a hang. The
    // longest reply here is 'A', 'C', 256 data bytes and a checksum, 259 bytes, well within the
    // default of 400.
    for (int i = 0; i < ticks; ++i) {
        // IRQST is active low. Setting the input bit before the step means that a clear bit
        // afterwards belongs to this step; otherwise one byte would be collected again and again.
        chip_regs.IRQST |= 0x20;
        serial_tick();
        if (!(chip_regs.IRQST & 0x20))
            in.push_back(memory.mem[0xD20D]);
    }
    return in;
}

std::vector<uint8_t> command_frame(uint8_t command, int sector, uint8_t drive_id = 0x31)
{
    // The sector goes low byte first. 0x5A stands in the checksum's place whatever the other bytes
    // are, so these frames work only while the drives leave it unchecked. ID 0x31 addresses table
    // entry 0, 0x33 entry 2.
    return {drive_id, command, uint8_t(sector), uint8_t(sector >> 8), 0x5A};
}

}  // namespace

TEST(DiskDrives, GeometryOfTheFourImageSizes)
{
    for (const image_case& c : image_cases) {
        emu_test::machine_fresh();
        const std::vector<uint8_t> image = numbered_image(c.format);
        ASSERT_EQ(long(image.size()), c.file_bytes) << c.what;
        write_file("disk.atr", image);
        drive_attach("disk.atr", 0);
        const drive_entry& d = disk_drives.drive_table[0];
        EXPECT_EQ(d.in_use, 1) << c.what;
        EXPECT_EQ(d.header, c.format.header ? 1 : 0) << c.what;
        EXPECT_EQ(d.density, c.density) << c.what;
        EXPECT_EQ(d.sector_count, c.count) << c.what;
        EXPECT_EQ(d.boot_area, c.boot_area) << c.what;
        EXPECT_EQ(drive_sector_offset(d, c.sector), c.offset) << c.what;
        // The first three sectors lie 128 bytes apart even where the boot area is 768 bytes long,
        // so sector 2 is at 16 + 128 = 144 with any header, and at 128 without one.
        EXPECT_EQ(drive_sector_offset(d, 2), c.format.header ? 144 : 128) << c.what;
        // Sectors count from 1, so 0 has no offset and gives -1.
        EXPECT_EQ(drive_sector_offset(d, 0), -1) << c.what;
    }
}

TEST(DiskDrives, AttachingAMissingImageKeepsTheDrive)
{
    emu_test::machine_fresh();
    write_file("a.atr", numbered_image({128, 720, true, 0}));
    drive_attach("a.atr", 1);
    testing::internal::CaptureStdout();
    // A failed attach must leave entry 1 as it was: the name and the sector count checked below
    // are still those of a.atr.
    drive_attach("missing.atr", 1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "missing.atr not found.\n");
    EXPECT_STREQ(disk_drives.drive_table[1].name, "a.atr");
    EXPECT_EQ(disk_drives.drive_table[1].sector_count, 720);
}

TEST(DiskDrives, ChecksumAddsWithEndAroundCarry)
{
    const uint8_t bytes[] = {0xFF, 0x02, 0x80, 0x80};
    // 0xFF + 0x02 = 0x101; the carry is added back in, giving 0x02. Two more bytes of 0x80 make
    // 0x102, and so 0x03.
    EXPECT_EQ(sio_checksum(bytes, 2), 0x02);
    EXPECT_EQ(sio_checksum(bytes, 4), 0x03);
    EXPECT_EQ(sio_checksum(bytes, 0), 0);
}

TEST(SerialBus, ReadsEverySizeFirstAndLastSectorAndRefusesTheNextAlsoThroughTheTrap)
{
    for (const image_case& c : image_cases) {
        emu_test::machine_fresh();
        write_file("disk.atr", numbered_image(c.format));
        drive_attach("disk.atr", 0);
        for (int sector : {1, c.format.sectors}) {
            // Sectors 1 to 3 carry 128 bytes even on a double density disk; 256 start at sector 4.
            const int n = c.format.sector_size == 256 && sector >= 4 ? 256 : 128;
            const std::vector<uint8_t> reply = sio_exchange(command_frame('R', sector));
            // 'A' for the command, 'C' for its completion, n data bytes, then the checksum. This
            // is an ASSERT because the indexing below relies on the length.
            ASSERT_EQ(int(reply.size()), n + 3) << c.what << " sector " << sector;
            EXPECT_EQ(reply[0], 'A');
            EXPECT_EQ(reply[1], 'C');
            EXPECT_EQ(reply[2], uint8_t(sector)) << c.what;
            // The data fill reply[2] to reply[n + 1], so this is the sector's last byte, the one
            // with the high part of its number.
            EXPECT_EQ(reply[size_t(n) + 1], uint8_t(sector >> 8)) << c.what;
            EXPECT_EQ(reply[size_t(n) + 2], sio_checksum(reply.data() + 2, n));
        }
        // Past the drive's count the answer is a lone 'E'. A sector within the count that the file
        // does not hold gets 'A' first and then 'E', as the 722-sector case shows further down.
        EXPECT_EQ(sio_exchange(command_frame('R', c.count + 1)), std::vector<uint8_t>{'E'}) << c.what;
        // The OS's serial routine reads the same sectors through its trap.
        for (int sector : {1, c.format.sectors}) {
            const int n = c.format.sector_size == 256 && sector >= 4 ? 256 : 128;
            EXPECT_EQ(serial_routine(1, 'R', sector, 0x4000, n), 1) << c.what << " sector " << sector;
            EXPECT_EQ(memory.mem[0x4000], uint8_t(sector)) << c.what;
            EXPECT_EQ(memory.mem[0x4000 + n - 1], uint8_t(sector >> 8)) << c.what;
        }
        EXPECT_EQ(serial_routine(1, 'R', c.count + 1, 0x4000, 128), 144) << c.what;
        // The header's count of a full boot area runs two sectors past
        // the file: they are refused, not read short.
        if (c.count > c.format.sectors) {
            EXPECT_EQ(sio_exchange(command_frame('R', c.count)), (std::vector<uint8_t>{'A', 'E'}));
        }
        EXPECT_EQ(sio_exchange(command_frame('R', 0)), std::vector<uint8_t>{'E'}) << c.what;
    }
}

TEST(SerialBus, StatusSpeedAndUnknownCommands)
{
    emu_test::machine_fresh();
    write_file("dd.atr", numbered_image({256, 720, true, 384}));
    drive_attach("dd.atr", 2);
    // Four status bytes and their checksum: 0x30 + 0xE0 = 0x110, and with the carry added back
    // 0x11.
    EXPECT_EQ(sio_exchange(command_frame('S', 0, 0x33)),
              (std::vector<uint8_t>{'A', 'C', 0x30, 0, 0xE0, 0, 0x11}));
    EXPECT_EQ(sio_exchange(command_frame('?', 0, 0x33)), (std::vector<uint8_t>{'A', 'C', 9, 9}));
    EXPECT_EQ(sio_exchange(command_frame('X', 1, 0x33)), std::vector<uint8_t>{'N'});
    // A drive without an image does not answer its status.
    EXPECT_TRUE(sio_exchange(command_frame('S', 0, 0x31)).empty());
    // Bytes before a drive ID are dropped; the frame's checksum is not checked.
    std::vector<uint8_t> noisy = {0x00, 0x7F, 0x30};
    const std::vector<uint8_t> frame = command_frame('?', 0, 0x33);
    noisy.insert(noisy.end(), frame.begin(), frame.end());
    EXPECT_EQ(sio_exchange(noisy), (std::vector<uint8_t>{'A', 'C', 9, 9}));
}

TEST(SerialBus, WritesCollectTheSectorAfterTheCommand)
{
    struct write_case {
        int sector, data_bytes;
    };
    // Sector 4 is a full 256-byte sector, sector 2 a 128-byte boot sector of the same disk, so the
    // length of the data phase has to follow from the sector number.
    for (const write_case& w : {write_case{4, 256}, write_case{2, 128}}) {
        emu_test::machine_fresh();
        const disk_image_format format{256, 720, true, 384};
        write_file("dd.atr", numbered_image(format));
        drive_attach("dd.atr", 0);
        std::vector<uint8_t> out = command_frame('W', w.sector);
        EXPECT_EQ(sio_exchange(out, 60), (std::vector<uint8_t>{'A', 'C'}));
        std::vector<uint8_t> data(size_t(w.data_bytes));
        // The pattern differs at each position of the sector, so data stored one byte early or
        // late would not compare equal.
        for (size_t i = 0; i < data.size(); ++i)
            data[i] = uint8_t(0xC0 ^ i);
        // The command's checksum byte was data byte 0; the data follow,
        // then the data frame's own checksum (outside the data phase).
        data.push_back(sio_checksum(data.data(), w.data_bytes));
        EXPECT_EQ(sio_exchange(data, 60), (std::vector<uint8_t>{'A', 'C'}));
        const std::vector<uint8_t> image = read_file_bytes("dd.atr");
        const long offset = drive_sector_offset(disk_drives.drive_table[0], w.sector);
        EXPECT_TRUE(std::equal(data.begin(), data.end() - 1, image.begin() + offset)) << w.sector;
        // The byte behind the written sector is the next one's first and still holds that sector's
        // number: 5 at 400 + 256 = 656, 3 at 144 + 128 = 272. A write that ran over would change
        // it.
        EXPECT_EQ(image[size_t(offset) + size_t(w.data_bytes)], uint8_t(w.sector + 1));
    }
}

TEST(SerialBus, AnImageThatCannotBeReadOrWrittenGivesErrors)
{
    emu_test::machine_fresh();
    write_file("gone.atr", numbered_image({128, 720, true, 0}));
    drive_attach("gone.atr", 0);
    // The image turns into something that opens but cannot be read or
    // written (write-protected media, a file replaced under the drive).
    std::filesystem::remove("gone.atr");
    std::filesystem::create_directory("gone.atr");
    EXPECT_EQ(sio_exchange(command_frame('R', 1)), (std::vector<uint8_t>{'A', 'E'}));
    // The command succeeds because nothing is stored yet; the failure shows once all 128 data
    // bytes are in.
    EXPECT_EQ(sio_exchange(command_frame('W', 1), 60), (std::vector<uint8_t>{'A', 'C'}));
    EXPECT_EQ(sio_exchange(std::vector<uint8_t>(128, 0x11), 60), (std::vector<uint8_t>{'A', 'E'}));
    // A write past the count is refused at the command with 'N', where a read gets 'E'.
    EXPECT_EQ(sio_exchange(command_frame('W', 721)), std::vector<uint8_t>{'N'});
}

TEST(SerialBus, OutputInterruptsFollowEachSeroutByte)
{
    emu_test::machine_fresh();
    mem_store(0xD20E, 0x18);
    mem_store(0xD20D, 0x31);
    serial_tick();
    // Active low again: the first step clears 0x10, the second 0x08 as well, so the register goes
    // from 0xEF to 0xE7.
    EXPECT_EQ(memory.mem[0xD20E], 0xFF & ~0x10);
    EXPECT_EQ(emu_state.pending_interrupts & PENDING_IRQ, PENDING_IRQ);
    serial_tick();
    EXPECT_EQ(memory.mem[0xD20E], 0xFF & ~0x18);
}

TEST(SerialRoutine, SectorsThroughTheTrap)
{
    emu_test::machine_fresh();
    const disk_image_format format{256, 720, true, 384};
    write_file("dd.atr", numbered_image(format));
    drive_attach("dd.atr", 0);
    EXPECT_EQ(serial_routine(1, 'R', 720, 0x4000, 256), 1);
    EXPECT_EQ(memory.mem[0x4000], uint8_t(720));
    EXPECT_EQ(memory.mem[0x40FF], uint8_t(720 >> 8));
    EXPECT_EQ(serial_routine(1, 'R', 721, 0x4000, 256), 144);
    EXPECT_EQ(serial_routine(1, 'R', 0, 0x4000, 128), 144);

    std::fill(memory.mem + 0x5000, memory.mem + 0x5100, 0xAB);
    EXPECT_EQ(serial_routine(1, 'P', 5, 0x5000, 256), 1);
    EXPECT_EQ(read_file_bytes("dd.atr")[size_t(drive_sector_offset(disk_drives.drive_table[0], 5))], 0xAB);

    std::fill(memory.mem + 0x6000, memory.mem + 0x6010, 0);
    EXPECT_EQ(serial_routine(1, 'S', 0, 0x6000, 5), 1);
    // Five bytes were asked for, yet the four status bytes arrive twice, eight in all. The ninth
    // is still the zero filled in above.
    const uint8_t status[] = {0x30, 0, 0xE0, 0, 0x30, 0, 0xE0, 0, 0};
    EXPECT_TRUE(std::equal(std::begin(status), std::end(status), memory.mem + 0x6000));
    EXPECT_EQ(serial_routine(1, '?', 0, 0x6000, 1), 1);
    EXPECT_EQ(memory.mem[0x6000], 9);

    EXPECT_EQ(serial_routine(1, 'Z', 1, 0x4000, 128), 132);
    EXPECT_EQ(serial_routine(9, 'R', 1, 0x4000, 128), 138);
    EXPECT_EQ(serial_routine(0, 'R', 1, 0x4000, 128), 138);
    // Unit 2 has no image and gives the same 138 as the units 0 and 9.
    EXPECT_EQ(serial_routine(2, 'S', 0, 0x4000, 4), 138);
    EXPECT_EQ(serial_routine(1, 'R', 1, 0x4000, 128, 0x32), 146);
}

TEST(SerialRoutine, RefusesSectorsPastTheEndOfAShortImage)
{
    emu_test::machine_fresh();
    std::vector<uint8_t> image = numbered_image({128, 720, true, 0});
    image.resize(16 + 10 * 128 + 50);  // cut inside sector 11
    write_file("short.atr", image);
    std::vector<uint8_t> full = numbered_image({128, 720, true, 0});
    drive_attach("short.atr", 0);
    // The header's count comes from the file length: 10 whole sectors.
    EXPECT_EQ(disk_drives.drive_table[0].sector_count, 10);
    // Shortens the file under the attached drive, whose count stays 10. Sectors 6 and 7 thus pass
    // the count check and must be refused by the file's real length.
    write_file("short.atr", std::vector<uint8_t>(full.begin(), full.begin() + 16 + 5 * 128 + 50));
    EXPECT_EQ(serial_routine(1, 'R', 5, 0x4000, 128), 1);
    EXPECT_EQ(serial_routine(1, 'R', 6, 0x4000, 128), 144);
    EXPECT_EQ(serial_routine(1, 'W', 7, 0x4000, 128), 144);
    // 706 bytes as before: the refused write has not extended the file.
    EXPECT_EQ(read_file_bytes("short.atr").size(), size_t(16 + 5 * 128 + 50));
    EXPECT_EQ(sio_exchange(command_frame('R', 6)), (std::vector<uint8_t>{'A', 'E'}));
}

TEST(SerialRoutine, TransfersStopAtTheEndOfMemory)
{
    emu_test::machine_fresh();
    write_file("sd.atr", numbered_image({128, 720, true, 0}));
    drive_attach("sd.atr", 0);
    // Only 64 of the 128 bytes fit between $FFC0 and $FFFF. The rest is dropped and the call still
    // reports 1; wrapped round, it would put a 3 at address 0.
    EXPECT_EQ(serial_routine(1, 'R', 3, 0xFFC0, 128), 1);
    EXPECT_EQ(memory.mem[0xFFFF], 3);
    EXPECT_EQ(memory.mem[0x0000], 0);
}
