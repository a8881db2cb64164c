// Golden frames: our demo program and test display lists, run headless
// for a fixed number of frames, against the PNGs in golden/.
//
// To regenerate the goldens after an intended change of the picture:
//   VURDA_UPDATE_GOLDENS=1 ctest --preset release -L emulator -R Golden
// and check the new PNGs before committing them.
#include <gtest/gtest.h>

#include <initializer_list>

#include "emulator/chips/chip_regs.h"
#include "emulator/emu_main.h"
#include "emulator/memory_map.h"
#include "emulator/pc/pc_side.h"
#include "emulator/video/antic.h"
#include "emulator/video/frame_buffer.h"
#include "tests/emulator/display_fixture.h"
#include "tests/emulator/emu_test_support.h"

using namespace emu;

namespace {

void expect_golden(const char* name, const uint8_t* frame)
{
    EXPECT_EQ(emu_test::golden_compare(name, emu_test::frame_rgb(frame), FRAME_WIDTH, FRAME_HEIGHT), "");
}

// Our OS (for its character set) with no program; the display list and
// registers are set by the test and the CPU does not run.
void display_machine()
{
    emu_test::machine_with_data_images(false);
    io_write(0xD409, 0xE0);
    io_write(0xD01A, 0x00);
    io_write(0xD016, 0x46);
    io_write(0xD017, 0x0E);
    io_write(0xD018, 0x94);
    io_write(0xD019, 0xC8);
    io_write(0xD402, 0x00);
    io_write(0xD403, 0x10);
    io_write(0xD400, 0x22);
}

// A frame with `between` run before every scanline.
template <typename Between> void draw_frame(Between between)
{
    for (int line = 0; line <= LAST_SCANLINE; ++line) {
        between(line);
        antic_scanline(line);
    }
}

}  // namespace

TEST(Golden, DemoProgram)
{
    emu_test::machine_with_data_images(true);
    emu_test::run_frames(120);
    expect_golden("demo_120", emu_test::last_frame());
}

TEST(Golden, DemoProgramWithKeys)
{
    emu_test::machine_with_data_images(true);
    emu_test::run_frames(20);
    key_ring_put(0x4D);  // Right
    emu_test::run_frames(40);
    key_ring_put(0xCD);
    key_ring_put(0x50);  // Down
    emu_test::run_frames(30);
    key_ring_put(0xD0);
    // Fire five times: the second priority with the fifth player.
    for (int press = 0; press < 5; ++press) {
        key_ring_put(0x1D);
        emu_test::run_frames(1);
        key_ring_put(0x9D);
        emu_test::run_frames(1);
    }
    expect_golden("demo_keys", emu_test::last_frame());
}

TEST(Golden, OsScreenWithoutProgram)
{
    emu_test::machine_with_data_images(false);
    emu_test::run_frames(10);
    expect_golden("os_screen", emu_test::last_frame());
}

TEST(Golden, EveryPlayfieldMode)
{
    display_machine();
    // Characters 0-63 of the set, then map bytes.
    for (int i = 0; i < 64; ++i)
        memory.mem[0x2000 + i] = uint8_t(i + (i & 1) * 0x80);
    for (int i = 0; i < 64; ++i)
        memory.mem[0x2040 + i] = uint8_t(i | (i << 6));
    for (int i = 0; i < 256; ++i)
        memory.mem[0x2100 + i] = uint8_t(i * 7);
    poke(0x1000,
         {0x70, 0x70, 0x70, 0x42, 0x00, 0x20, 0x43, 0x00, 0x20, 0x44, 0x00, 0x20, 0x45,
          0x00, 0x20, 0x46, 0x40, 0x20, 0x47, 0x40, 0x20, 0x48, 0x00, 0x21, 0x49, 0x00,
          0x21, 0x4A, 0x00, 0x21, 0x4B, 0x00, 0x21, 0x4B, 0x00, 0x21, 0x4C, 0x00, 0x21,
          0x4C, 0x00, 0x21, 0x4D, 0x00, 0x21, 0x4D, 0x00, 0x21, 0x4E, 0x00, 0x21, 0x4E,
          0x00, 0x21, 0x4F, 0x00, 0x21, 0x4F, 0x00, 0x21, 0x30, 0x52, 0x00, 0x20,  // horizontally scrolled text
          0x62, 0x00, 0x20, 0x22, 0x02,  // vertically scrolled region
          0x20, 0x52, 0x00, 0x20,        // wide lines follow in the frame loop
          0x44, 0x00, 0x20, 0x41, 0x00, 0x10});
    io_write(0xD404, 5);
    io_write(0xD405, 3);
    draw_frame([](int line) {
        if (line == 8)
            io_write(0xD400, 0x22);
        if (line == 200)
            io_write(0xD400, 0x23);  // wide
        if (line == 208)
            io_write(0xD400, 0x21);  // narrow
    });
    expect_golden("every_mode", video.frame_buffer);
}

TEST(Golden, GtiaModesAndPlayers)
{
    display_machine();
    for (int i = 0; i < 40 * 48; ++i)
        memory.mem[0x2000 + i] = uint8_t((i * 13) ^ (i >> 3));
    std::vector<int> list = {0x70, 0x70, 0x70, 0x4F, 0x00, 0x20};
    for (int i = 0; i < 119; ++i)
        list.push_back(0x0F);
    for (int b : {0x42, 0x00, 0x24, 0x02, 0x02, 0x41, 0x00, 0x10})
        list.push_back(b);
    for (size_t i = 0; i < list.size(); ++i)
        memory.mem[0x1000 + i] = uint8_t(list[i]);
    for (int i = 0; i < 120; ++i)
        memory.mem[0x2400 + i] = uint8_t(33 + i % 26);
    io_write(0xD01A, 0x34);
    // Players and missiles as written (no DMA): four players over the
    // lines, each of another size.
    io_write(0xD01D, 3);
    const uint8_t colours[4] = {0x1A, 0x3A, 0x8A, 0xDA};
    for (int n = 0; n < 4; ++n) {
        io_write(0xD00D + n, uint8_t(0xF0 >> n));
        io_write(0xD000 + n, uint8_t(60 + 40 * n));
        io_write(0xD008 + n, uint8_t(n));
        io_write(0xD012 + n, colours[n]);
    }
    io_write(0xD011, 0xE4);
    for (int m = 0; m < 4; ++m)
        io_write(0xD004 + m, uint8_t(80 + 30 * m));
    io_write(0xD00C, 0x1B);
    draw_frame([](int line) {
        const int prior[] = {0x41, 0x82, 0xC4, 0x48, 0x80, 0x11};
        if (line >= 8 && (line - 8) % 40 == 0 && (line - 8) / 40 < 6)
            io_write(0xD01B, uint8_t(prior[(line - 8) / 40]));
    });
    expect_golden("gtia_modes", video.frame_buffer);
}
