// The OS and RAM images and the binary-load segments.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <vector>

#include "emulator/emu_exit.h"
#include "emulator/emu_main.h"
#include "emulator/images.h"
#include "emulator/memory_map.h"
#include "tests/emulator/emu_test_support.h"

using namespace emu;

// A segment is a start and an end address, low byte first, then data up to and including the end
// address; a 0xFF 0xFF marker may stand before it. Each case pairs a whole file with the bytes
// that memory must hold afterwards.
TEST(BinaryLoad, SegmentRules)
{
    struct segment_case {
        const char* what;
        std::vector<uint8_t> file;
        std::vector<std::pair<int, int>> expected;
    };
    // In the third file only five bytes follow the first segment, so 0x3000 stays 0. In the
    // fourth, a segment from 0x3000 to 0x2FFF has no data, and reading goes on at once with the
    // marker of the segment for 0x2010.
    const segment_case cases[] = {
        {"one byte after the marker", {0xFF, 0xFF, 0x00, 0x20, 0x00, 0x20, 0xAB}, {{0x2000, 0xAB}}},
        {"second segment without marker",
         {0xFF, 0xFF, 0x00, 0x20, 0x01, 0x20, 0x11, 0x22, 0x00, 0x30, 0x01, 0x30, 0x33, 0x44},
         {{0x2000, 0x11}, {0x2001, 0x22}, {0x3000, 0x33}, {0x3001, 0x44}}},
        {"fewer than 6 bytes left end the file",
         {0xFF, 0xFF, 0x00, 0x20, 0x00, 0x20, 0x11, 0x00, 0x30, 0x00, 0x30, 0x33},
         {{0x2000, 0x11}, {0x3000, 0x00}}},
        {"end below start: the next 6 bytes are a header",
         {0xFF, 0xFF, 0x00, 0x30, 0xFF, 0x2F, 0xFF, 0xFF, 0x10, 0x20, 0x10, 0x20, 0x44},
         {{0x3000, 0x00}, {0x2010, 0x44}}},
        {"run address is plain data",
         {0xFF, 0xFF, 0xE0, 0x02, 0xE1, 0x02, 0x00, 0x40},
         {{0x02E0, 0x00}, {0x02E1, 0x40}, {0x02E2, 0x00}}},
        {"a short segment loads what is there",
         {0xFF, 0xFF, 0x00, 0x50, 0x0F, 0x50, 1, 2, 3},
         {{0x5000, 1}, {0x5001, 2}, {0x5002, 3}, {0x5003, 0}}},
        {"a segment may overwrite ROM", {0xFF, 0xFF, 0x00, 0xE0, 0x00, 0xE0, 0x5A}, {{0xE000, 0x5A}}},
    };
    for (const auto& c : cases) {
        // The cases share addresses: the second leaves 0x33 at 0x3000, where the next two expect
        // 0, so each needs a new machine.
        emu_test::machine_fresh();
        load_binary_segments(c.file);
        for (auto [address, value] : c.expected)
            EXPECT_EQ(memory.mem[address], value) << c.what << " at " << std::hex << address;
    }
}

TEST(BinaryLoad, MissingFileEndsWithTheMessage)
{
    temp_directory folder;
    try {
        load_binary_file();
        // Reached only if the load returns normally, which would otherwise pass unnoticed.
        ADD_FAILURE() << "expected the emulator to end";
    } catch (const emu_exit& e) {
        EXPECT_EQ(e.code, 1);
        EXPECT_EQ(e.message, "Error loading 'vurda.bin' (not found)!");
    }
}

namespace {

// Turns the outcome of a load into text to compare: the message of the exit, or an empty string
// when the load returns.
std::string load_failure()
{
    try {
        load_rom_ram_images();
    } catch (const emu_exit& e) {
        EXPECT_NE(e.code, 0);
        return e.message;
    }
    return "";
}

}  // namespace

// Each step mends just the fault reported before it, so the load gets one check further: OS
// missing, short, altered, then RAM image missing, short, and at last success.
TEST(RomRamImages, FailuresEndWithTheirReason)
{
    const std::vector<uint8_t> os = read_file_bytes(std::string(EMU_DATA_DIR) + "/os.obj");
    ASSERT_EQ(os.size(), 16384u);
    ASSERT_TRUE(os_image_check(os));
    std::vector<uint8_t> ram(RAM_IMAGE_SIZE, 0x77);

    temp_directory folder;
    emu_state_reset();

    EXPECT_EQ(load_failure(), "Cannot open the OS image os.obj.");
    write_file("os.obj", std::vector<uint8_t>(os.begin(), os.begin() + 10240));
    EXPECT_EQ(load_failure(), "The OS image os.obj is too short.");
    std::vector<uint8_t> changed = os;
    // Offset 100 lies in the checked first 2048 bytes, and the size stays right, so only the check
    // can refuse this image.
    changed[100] ^= 0x01;
    write_file("os.obj", changed);
    EXPECT_EQ(load_failure(), "The OS image os.obj fails its check.");
    write_file("os.obj", os);
    EXPECT_EQ(load_failure(), "Cannot open the RAM image m.bin.");
    write_file("m.bin", std::vector<uint8_t>(100, 0));
    EXPECT_EQ(load_failure(), "The RAM image m.bin is too short.");
    write_file("m.bin", ram);
    EXPECT_EQ(load_failure(), "");
    // The first and last address of the RAM image show that all of it was copied.
    EXPECT_EQ(memory.mem[0x0000], 0x77);
    EXPECT_EQ(memory.mem[0xBFFF], 0x77);
    EXPECT_EQ(emu_state.os_image[0], os[0]);
}

TEST(RomRamImages, TheCheckNeedsTheSumAndTheExclusiveOr)
{
    std::vector<uint8_t> os = read_file_bytes(std::string(EMU_DATA_DIR) + "/os.obj");
    ASSERT_TRUE(os_image_check(os));
    // Setting bit 1 in two bytes that lack it keeps the exclusive-or and
    // changes the sum only.
    std::vector<uint8_t> changed = os;
    // For example, 0x10 and 0x21 become 0x12 and 0x23: the exclusive-or stays 0x31, but the sum
    // grows from 0x31 to 0x35.
    int flipped = 0;
    for (int i = 0; i < 2048 && flipped < 2; ++i)
        if (!(changed[size_t(i)] & 2)) {
            changed[size_t(i)] |= 2;
            ++flipped;
        }
    // With a single changed byte the exclusive-or would differ too, and the refusal would not show
    // that the sum counts.
    ASSERT_EQ(flipped, 2);
    EXPECT_FALSE(os_image_check(changed));
    // Bytes after the first 2048 are not checked.
    std::vector<uint8_t> tail = os;
    tail[5000] ^= 0xFF;
    EXPECT_TRUE(os_image_check(tail));
}
