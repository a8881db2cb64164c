// The PC side: the keyboard ring and key table, the joystick and its
// calibration, the display and presentation.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>

#include "emulator/chips/chip_regs.h"
#include "emulator/emu_main.h"
#include "emulator/memory_map.h"
#include "emulator/pc/pc_side.h"
#include "emulator/video/frame_buffer.h"
#include "platform/pc/dpmi.h"
#include "platform/pc/machine.h"
#include "platform/pc/video.h"
#include "tests/emulator/emu_test_support.h"
#include "tests/support/child_run.h"

using namespace emu;
using emu_test::stick;

TEST(Keyboard, HeldKeysGiveOnePressAndOneRelease)
{
    emu_test::machine_fresh();
    for (int i = 0; i < 5; ++i)
        key_ring_put(0x48);  // typematic repeats
    key_ring_put(0xC8);
    EXPECT_EQ(key_ring.write_index, 2);
    EXPECT_EQ(key_ring.codes[0], 0x48);
    EXPECT_EQ(key_ring.codes[1], 0xC8);
}

TEST(Keyboard, AFullRingDropsKeys)
{
    emu_test::machine_fresh();
    for (int i = 0; i < 200; ++i)
        key_ring_put(uint8_t(0x80 | (i & 0x7F)));
    EXPECT_EQ(key_ring.write_index, KEY_RING_SIZE - 1);
    EXPECT_EQ(key_ring.read_index, 0);
    EXPECT_EQ(key_ring.codes[KEY_RING_SIZE - 2], 0x80 | 126);
}

TEST(Keyboard, KeyTable)
{
    struct key_case {
        uint8_t code;
        int porta, trig0, consol, skstat_bit2;
    };
    const key_case cases[] = {
        {0x48, 0xFE, 1, 7, 0}, {0x72, 0xFE, 1, 7, 0}, {0x50, 0xFD, 1, 7, 0}, {0x4B, 0xFB, 1, 7, 0},
        {0x75, 0xFB, 1, 7, 0}, {0x4D, 0xF7, 1, 7, 0}, {0x77, 0xF7, 1, 7, 0}, {0x1D, 0xFF, 0, 7, 0},
        {0x52, 0xFF, 0, 7, 0}, {0x61, 0xFF, 0, 7, 0}, {0x19, 0xFF, 1, 3, 0}, {0x3B, 0xFF, 1, 6, 0},
        {0x3C, 0xFF, 1, 5, 0}, {0x1E, 0xFF, 1, 7, 0},
    };
    for (const auto& c : cases) {
        emu_test::machine_fresh();
        chip_regs.SKSTAT = 0xFB;
        key_ring_put(c.code);
        key_event();
        EXPECT_EQ(memory.mem[0xD300], c.porta) << std::hex << int(c.code);
        EXPECT_EQ(memory.mem[0xD010], c.trig0) << std::hex << int(c.code);
        EXPECT_EQ(memory.mem[0xD01F], c.consol) << std::hex << int(c.code);
        key_ring_put(uint8_t(c.code | 0x80));
        key_event();
        EXPECT_EQ(memory.mem[0xD300], 0xFF) << std::hex << int(c.code);
        EXPECT_EQ(memory.mem[0xD010], 1) << std::hex << int(c.code);
        EXPECT_EQ(memory.mem[0xD01F], 7) << std::hex << int(c.code);
        // Releases of keys without a row of their own set SKSTAT bit 2.
        const bool plain = c.code == 0x1E;
        EXPECT_EQ(memory.mem[0xD20F] & 0x04, plain ? 0x04 : 0x00) << std::hex << int(c.code);
        key_event();
        EXPECT_EQ(key_ring.key_pending, 0);
    }
}

// A key tapped (pressed and released at one time) stays pressed for a
// whole frame, whatever follows it; a key released later is released at
// once. An attached joystick, updated at the frame's end while the tap
// holds, leaves the tapped key as it is.
TEST(Keyboard, ATappedKeyStaysPressedForAWholeFrame)
{
    constexpr int FRAME_END_LINE = 156;
    const struct {
        const char* name;
        uint8_t code;
        int address, pressed, released;
        bool joystick;
    } cases[] = {
        {"F2 (SELECT)", 0x3C, 0xD01F, 5, 7, false},
        {"F2 (SELECT) with a joystick", 0x3C, 0xD01F, 5, 7, true},
        {"Up with a joystick", 0x48, 0xD300, 0xFE, 0xFF, true},
        {"Ctrl (fire) with a joystick", 0x1D, 0xD010, 0, 1, true},
    };
    for (const auto& c : cases) {
        emu_test::pc_headless();
        emu_test::machine_fresh();
        stick(0, 0, 0);  // centred, no button
        joystick.present = c.joystick;
        key_ring_put(c.code);  // tapped
        key_ring_put(uint8_t(c.code | 0x80));
        key_ring_put(0x19);  // then P: OPTION
        key_event();
        int released_at = 0;  // the first scanline that lost the tap
        for (int line = 1; line <= LAST_SCANLINE; ++line) {
            key_event();
            if (line == FRAME_END_LINE && joystick.present)
                joy_update();
            if (memory.mem[c.address] != c.pressed && released_at == 0)
                released_at = line;
        }
        EXPECT_EQ(released_at, 0) << c.name;
        key_event();
        EXPECT_EQ(memory.mem[c.address], c.released) << c.name;
        key_event();
        EXPECT_EQ(memory.mem[0xD01F], 3) << c.name;
        key_ring_put(0x99);
        key_event();
        EXPECT_EQ(memory.mem[0xD01F], 7) << c.name;
        if (c.joystick) {
            // The tap over, the stick is read again.
            stick(0, 0, 1);
            joy_update();
            EXPECT_EQ(memory.mem[0xD010], 0) << c.name;
        }
    }
}

TEST(Keyboard, F3EndsTheLoop)
{
    emu_test::machine_fresh();
    key_ring_put(0x3D);
    key_event();
    EXPECT_EQ(emu_state.emu_running, 0);
}

TEST(Joystick, NoDirectionBeforeCalibration)
{
    temp_directory folder;
    emu_test::pc_headless();
    emu_test::machine_fresh();
    stick(32767, 32767, 1);
    ASSERT_TRUE(joy_detect());
    joystick.present = 1;
    joy_update();
    EXPECT_EQ(memory.mem[0xD300], 0xFF);
    EXPECT_EQ(memory.mem[0xD010], 0);  // the button still works
}

TEST(Joystick, CalibrationWritesJoyCfgAndDrivesPorta)
{
    temp_directory folder;
    emu_test::pc_headless();
    emu_test::machine_fresh();
    joystick.present = 1;
    stick(0, 0, 0);
    io_write(0xD100, 1);
    joy_update();
    const int cx = joystick.centre_x, cy = joystick.centre_y;
    for (auto [x, y] : {std::pair{-32768, -32768}, {32767, 32767}, {-32768, 32767}, {32767, -32768}}) {
        stick(x, y, 0);
        joy_update();
    }
    io_write(0xD100, 0);
    stick(0, 0, 0);
    joy_update();

    const joystick_state& j = joystick;
    EXPECT_EQ(j.left, j.xmin + (cx - j.xmin) / 4);
    EXPECT_EQ(j.right, j.xmax - (j.xmax - cx) / 4);
    EXPECT_EQ(j.up, j.ymin + (cy - j.ymin) / 4);
    EXPECT_EQ(j.down, j.ymax - (j.ymax - cy) / 4);
    std::ifstream cfg("joy.cfg");
    int left = 0, right = 0, up = 0, down = 0, ccx = 0, ccy = 0;
    cfg >> left >> right >> up >> down >> ccx >> ccy;
    EXPECT_EQ(left, j.left);
    EXPECT_EQ(down, j.down);
    EXPECT_EQ(ccx, cx);
    EXPECT_EQ(ccy, cy);
    EXPECT_EQ(memory.mem[0xD300], 0xFF);  // centred

    stick(-32768, 0, 0);
    joy_update();
    EXPECT_EQ(memory.mem[0xD300], 0xFB);  // left
    // A joystick key held: the stick is ignored for that frame.
    key_ring_put(0x48);
    stick(32767, 0, 0);
    joy_update();
    EXPECT_EQ(memory.mem[0xD300], 0xFB);
    key_ring_put(0xC8);
    joy_update();
    EXPECT_EQ(memory.mem[0xD300], 0xF7);  // right
}

// A calibration whose save is cut short (a full disk, here a limit on the
// size of files) leaves the old joy.cfg whole for the next start.
TEST(Joystick, ACalibrationSaveCutShortKeepsTheOldFile)
{
    temp_directory folder;
    emu_test::pc_headless();
    emu_test::machine_fresh();
    const std::string old = "10 20 30 40\n25 35\n0 50 0 70\n";
    write_file("joy.cfg", old);
    joystick.present = 1;
    const child_result run = run_in_child({.file_size_limit = 8}, [] {
        stick(0, 0, 0);
        io_write(0xD100, 1);
        joy_update();
        stick(-32768, -32768, 0);
        joy_update();
        stick(32767, 32767, 0);
        joy_update();
        io_write(0xD100, 0);
        joy_update();
        return 0;
    });
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(read_file("joy.cfg"), old);
    EXPECT_FALSE(file_exists("joy.cfg.new"));
}

TEST(Display, OpensMode13hWithThePaletteAndPresentsOnlyChanges)
{
    temp_directory folder;
    emu_test::pc_headless();
    emu_test::machine_fresh();
    ASSERT_EQ(display_open(), 0);
    pc_video_state state = pc_video_get_state();
    EXPECT_EQ(state.mode, 0x13);
    EXPECT_EQ(state.dac[0x0F][0], 0xFF >> 2);
    EXPECT_EQ(state.dac[0x94][0], 0x1C >> 2);
    EXPECT_EQ(state.dac[0x94][2], 0xC6 >> 2);

    uint8_t* screen = pc_linear_ptr(0xA0000, 64000);
    ASSERT_NE(screen, nullptr);
    // Only the normal playfield of scanlines 32 to 231 is shown.
    frame_row(24)[32] = 0x0E;
    frame_row(24)[31] = 0x0E;
    frame_row(23)[32] = 0x0E;
    frame_present();
    EXPECT_EQ(screen[0], 0x0E);
    EXPECT_EQ(screen[319], 0x00);
    frame_buffers_swap();
    std::memcpy(video.frame_buffer, video.frame_buffers[video.frame_current ^ 1], FRAME_SIZE);
    screen[0] = 0x55;  // an identical frame writes nothing
    frame_present();
    EXPECT_EQ(screen[0], 0x55);
    display_close();
    EXPECT_EQ(pc_video_get_state().mode, 3);
}

TEST(Pacing, EveryThirdFrameWaitsForATimerTick)
{
    temp_directory folder;
    emu_test::pc_headless();
    emu_test::machine_fresh();
    ASSERT_EQ(display_open(), 0);
    // Catch up with a tick, then time 30 frames.
    emu_state.frame_tick = 0;
    wait_frame_tick();
    emu_state.frame_tick = 0;
    emu_state.pace_count = 0;
    const uint64_t start = pc_time_ns();
    for (int frame = 0; frame < 30; ++frame) {
        while (!emu_scanline_step()) {
        }
        emu_frame_end(true);
    }
    const double ticks = double(pc_time_ns() - start) / 54'925'494.0;
    EXPECT_GT(ticks, 9.5);
    EXPECT_LT(ticks, 10.5);  // 3 frames a tick: about 54.6 frames per second
    display_close();
}
