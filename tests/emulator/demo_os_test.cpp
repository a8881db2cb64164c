// Our OS's central I/O on the host device, and the demo program's disk
// line, host line and sounds.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "emulator/chips/chip_regs.h"
#include "emulator/cpu/cpu.h"
#include "emulator/disk_drives.h"
#include "emulator/emu_main.h"
#include "emulator/memory_map.h"
#include "emulator/monitor.h"
#include "emulator/os/host_device.h"
#include "emulator/pc/pc_side.h"
#include "emulator/pokey_sound.h"
#include "host/host.h"
#include "platform/pc/machine.h"
#include "tests/emulator/emu_test_support.h"

using namespace emu;
using emu_test::stick;

namespace {

constexpr int CIOV = 0xE456;
constexpr int ICCOM = 0x342, ICBAL = 0x344, ICBLL = 0x348, ICAX1 = 0x34A;
constexpr int RESULTS = 0x0600;

// A little 6502 program: each request sets the block's fields, calls the
// OS's central I/O and keeps Y and the bytes moved.
struct program {
    std::vector<uint8_t> code;
    int results = RESULTS;
    void lda(int v) { code.insert(code.end(), {0xA9, uint8_t(v)}); }
    void sta_x(int a) { code.insert(code.end(), {0x9D, uint8_t(a), uint8_t(a >> 8)}); }
    void request(int iocb, int command, int buffer, int length, int aux1 = 0)
    {
        code.insert(code.end(), {0xA2, uint8_t(iocb * 16)});  // LDX
        lda(command), sta_x(ICCOM);
        lda(buffer & 0xFF), sta_x(ICBAL);
        lda(buffer >> 8), sta_x(ICBAL + 1);
        lda(length & 0xFF), sta_x(ICBLL);
        lda(length >> 8), sta_x(ICBLL + 1);
        lda(aux1), sta_x(ICAX1);
        code.insert(code.end(), {0x20, uint8_t(CIOV), uint8_t(CIOV >> 8)});        // JSR CIOV
        code.insert(code.end(), {0x8C, uint8_t(results), uint8_t(results >> 8)});  // STY
        code.insert(code.end(), {0xBD, uint8_t(ICBLL), uint8_t(ICBLL >> 8)});      // LDA ICBLL,X
        code.insert(code.end(), {0x8D, uint8_t(results + 1), uint8_t(results >> 8)});
        results += 2;
    }
    void run()
    {
        code.push_back(0xEA);
        std::copy(code.begin(), code.end(), memory.mem + 0x2000);
        emu_test::cpu_run_from(0x2000, 0x2000 + int(code.size()) - 1, 1000000);
        ASSERT_EQ(cpu_regs.PC, 0x2000 + int(code.size()) - 1);
    }
};

void put_text(int address, const std::string& text)
{
    std::copy(text.begin(), text.end(), memory.mem + address);
}

std::string screen_codes(const std::string& text)
{
    std::string codes;
    for (char c : text)
        codes += char(c < 96 ? c - 32 : c);
    return codes;
}

bool screen_shows(const std::string& text)
{
    const std::string codes = screen_codes(text);
    return std::search(memory.mem + 0x3000, memory.mem + 0x3400, codes.begin(), codes.end()) !=
           memory.mem + 0x3400;
}

}  // namespace

TEST(OurOs, CentralIoOnTheHostDevice)
{
    emu_test::pc_headless();
    emu_test::machine_with_data_images(false);
    emu_test::run_frames(2);  // the OS starts and patches in H:
    std::filesystem::create_directory("cio");
    hdev_set_dir(0, "cio");
    std::ofstream("cio/in.txt", std::ios::binary) << "AB\x9b"
                                                     "CD";

    put_text(0x3100, "H:OUT.TXT\x9b");
    put_text(0x3120, "HI\x9bXY");
    put_text(0x3140, "H2:IN.TXT\x9b");
    put_text(0x3160, "Q:NONE\x9b");
    program p;
    p.request(2, 3, 0x3100, 0, 8);  // open for writing
    p.request(2, 9, 0x3120, 10);    // put record: up to the end-of-line
    p.request(2, 12, 0, 0);         // close
    p.request(3, 3, 0x3140, 0, 4);  // open for reading (unit 2: the device's folder)
    p.request(3, 5, 0x3200, 40);    // get record
    p.request(3, 7, 0x3210, 10);    // get characters: the rest, then the end
    p.request(3, 12, 0, 0);
    p.request(3, 7, 0x3220, 1);     // on a closed block
    p.request(4, 3, 0x3160, 0, 4);  // no such device
    p.run();

    const uint8_t expected[] = {1, 0, 1, 3, 1, 0, 1, 0, 1, 3, 136, 2, 1, 0, 133, 1, 130, 0};
    EXPECT_TRUE(std::equal(std::begin(expected), std::end(expected), memory.mem + RESULTS))
        << testing::PrintToString(std::vector<int>(memory.mem + RESULTS, memory.mem + RESULTS + 18));
    const std::vector<uint8_t> written = read_file_bytes("cio/out.txt");
    EXPECT_EQ(std::string(written.begin(), written.end()), "HI\x9b");
    EXPECT_EQ(std::string(memory.mem + 0x3200, memory.mem + 0x3203), "AB\x9b");
    EXPECT_EQ(std::string(memory.mem + 0x3210, memory.mem + 0x3212), "CD");
    hdev_reset();
}

TEST(DemoProgram, ShowsTheLinesOfItsDiskAndOfTheHostDevice)
{
    emu_test::pc_headless();
    emu_test::machine_with_data_images(true);
    emu_test::run_frames(3);
    EXPECT_TRUE(screen_shows("THIS LINE WAS READ FROM THE DISK"));
    EXPECT_TRUE(screen_shows("AND THIS ONE FROM THE HOST FOLDER"));
    hdev_reset();
}

TEST(DemoProgram, RunsWithoutADiskUntilTheMonitorAttachesOne)
{
    emu_test::pc_headless();
    emu_test::machine_with_data_images(true, false);
    emu_test::run_frames(3);
    EXPECT_TRUE(screen_shows("D1: NO DISK"));
    EXPECT_TRUE(screen_shows("AND THIS ONE FROM THE HOST FOLDER"));
    // SELECT (F2) enters the monitor, which attaches the disk and starts
    // the demo again.
    emu_test::monitor_console_script("1 " EMU_DATA_DIR "/d1.atr\np 2000\nx\n");
    key_ring_put(0x3C);
    emu_test::run_frames(2);
    key_ring_put(0xBC);
    emu_test::run_frames(3);
    mon_set_console(mon_pc_console());
    EXPECT_NE(emu_test::monitor_transcript().find("Vantu!  Monitor"), std::string::npos);
    EXPECT_STREQ(disk_drives.drive_table[0].name, EMU_DATA_DIR "/d1.atr");
    EXPECT_TRUE(screen_shows("THIS LINE WAS READ FROM THE DISK"));
    hdev_reset();
}

TEST(DemoProgram, TheEmulatorStartsWithNoDiskInAnyDrive)
{
    host_headless_options options;
    options.virtual_clock = true;
    options.key_script = "4500 tap F3\n";
    pc_machine_config config = pc_machine_config_from_environment();
    config.host = host_create_headless(options);
    ASSERT_NE(config.host, nullptr);
    pc_machine_init(config);
    int status = -1;
    {
        current_folder data(EMU_DATA_DIR);  // d1.atr lies there
        status = emu_main();
    }
    EXPECT_EQ(status, 0);
    for (const drive_entry& drive : disk_drives.drive_table)
        EXPECT_EQ(drive.in_use, 0);
    EXPECT_TRUE(screen_shows("D1: NO DISK"));
    hdev_reset();
}

namespace {

// Player 0's position in the demo's page zero.
constexpr int P0X = 0x80, P0Y = 0x81;

// The text of a display-list line that loads its memory scan: the demo's
// list at $3000 starts with its top text line (40 characters) and, after
// the large one, its second large line (20).
std::string dlist_line(int instruction, int length)
{
    const int address = memory.mem[0x3000 + instruction + 1] | memory.mem[0x3000 + instruction + 2] << 8;
    return std::string(memory.mem + address, memory.mem + address + length);
}
std::string top_line() { return dlist_line(3, 40); }
std::string second_large_line() { return dlist_line(9, 20); }

void key_tap(uint8_t code)
{
    key_ring_put(code);
    emu_test::run_frames(2);
    key_ring_put(uint8_t(code | 0x80));
    emu_test::run_frames(2);
}

}  // namespace

// A joystick is no use until it is calibrated, and our OS leaves that to
// the program: the demo calibrates it on OPTION (P). The stick at rest is
// the middle, the prompt asks for the corners and back, fire ends it,
// joy.cfg keeps it, and the stick then moves player 0.
TEST(DemoProgram, CalibratesTheStickOnOption)
{
    temp_directory folder;  // joy.cfg is written here
    emu_test::pc_headless();
    emu_test::machine_with_data_images(true);
    stick(0, 0);
    joystick.present = 1;
    emu_test::run_frames(3);
    const int x = memory.mem[P0X], y = memory.mem[P0Y];
    stick(32767, 0);
    emu_test::run_frames(10);
    EXPECT_EQ(memory.mem[P0X], x);  // no thresholds yet: no direction

    stick(0, 0);
    emu_test::run_frames(2);
    const std::string title = top_line();
    EXPECT_EQ(title, screen_codes(" DEMO: STICK/ARROWS FIRE F1 P:CALIBRATE "));
    const std::string heading = second_large_line();
    key_tap(0x19);  // OPTION
    EXPECT_EQ(joystick.calibration_mode, 1);
    EXPECT_EQ(top_line(), screen_codes(" MOVE THE STICK TO ITS CORNERS AND BACK "));
    EXPECT_EQ(second_large_line(), screen_codes("  THEN PRESS FIRE   "));
    for (auto [cx, cy] :
         {std::pair{-32768, -32768}, {32767, -32768}, {32767, 32767}, {-32768, 32767}, {0, 0}}) {
        stick(cx, cy);
        emu_test::run_frames(3);
    }
    EXPECT_EQ(memory.mem[P0X], x);  // the stick moved nothing meanwhile
    EXPECT_EQ(memory.mem[P0Y], y);
    stick(0, 0, 1);  // fire: the end
    emu_test::run_frames(2);
    stick(0, 0);
    emu_test::run_frames(2);
    EXPECT_EQ(joystick.calibration_mode, 0);
    EXPECT_EQ(top_line(), title);
    EXPECT_EQ(second_large_line(), heading);
    EXPECT_EQ(memory.mem[0x026F], 0x01);  // GPRIOR: the ending fire left the priority alone
    const std::string saved = read_file("joy.cfg");
    int left = 0, right = 0, up = 0, down = 0;
    ASSERT_EQ(std::sscanf(saved.c_str(), "%d %d %d %d", &left, &right, &up, &down), 4) << saved;
    EXPECT_LT(left, joystick.centre_x);
    EXPECT_GT(right, joystick.centre_x);
    EXPECT_LT(up, joystick.centre_y);
    EXPECT_GT(down, joystick.centre_y);

    const struct {
        const char* name;
        int x, y;
        int address, change;
    } moves[] = {
        {"right", 32767, 0, P0X, 8},
        {"down", 0, 32767, P0Y, 8},
        {"left", -32768, 0, P0X, -8},
        {"up", 0, -32768, P0Y, -8},
    };
    for (const auto& move : moves) {
        const int before = memory.mem[move.address];
        stick(move.x, move.y);
        emu_test::run_frames(8);
        stick(0, 0);
        emu_test::run_frames(1);
        EXPECT_EQ(memory.mem[move.address] - before, move.change) << move.name;
    }
    hdev_reset();
}

TEST(DemoProgram, PlaysItsStartSweep)
{
    emu_test::pc_headless();
    emu_test::machine_with_data_images(true);
    pokey_snd_init(POKEY_INPUT_CLOCK, POKEY_OUTPUT_RATE, 1);
    emu_test::run_frames(3);
    EXPECT_EQ(chip_regs.AUDC1 & 0xF0, 0xA0);
    EXPECT_GT(chip_regs.AUDC1 & 0x0F, 0);
    std::vector<uint8_t> samples(2000);
    pokey_snd_fill(samples.data(), int(samples.size()));
    EXPECT_GT(std::count_if(samples.begin(), samples.end(), [](uint8_t v) { return v != 128; }), 500);
    emu_test::run_frames(30);
    EXPECT_EQ(chip_regs.AUDC1, 0);  // faded out
    hdev_reset();
}
