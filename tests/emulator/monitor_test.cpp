// The monitor: a scripted dialogue against a golden transcript, and the
// commands' effects on the machine.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "emulator/cpu/cpu.h"
#include "emulator/disk_drives.h"
#include "emulator/emu_main.h"
#include "emulator/images.h"
#include "emulator/memory_map.h"
#include "emulator/monitor.h"
#include "emulator/pc/pc_side.h"
#include "platform/pc/dpmi.h"
#include "tests/emulator/emu_test_support.h"
#include "tests/support/child_run.h"

using namespace emu;

namespace {

// Runs one visit of the monitor on the input; returns what it showed.
std::string dialogue(const std::string& input) { return emu_test::monitor_dialogue(input); }

// Gives each visit the same starting point. The frame count is not 0, so that a command that
// resets it can be noticed, and PC points at 0x2000, where the dialogue puts its program.
void machine_for_the_monitor()
{
    emu_test::pc_headless();
    emu_test::machine_fresh();
    emu_state.start_time = clock_seconds();
    emu_state.frame_count = 100;
    cpu_regs.PC = 0x2000;
    cpu_regs.S = 0xFF;
}

}  // namespace

// The commands build on each other: the colon line stores the program that d, s and t then work
// on, and the empty line ends the assembler before d 2100 lists its result. Moving a line changes
// the transcript after it.
TEST(Monitor, ScriptedDialogueMatchesItsTranscript)
{
    machine_for_the_monitor();
    const uint8_t dlist[] = {0x70, 0xF0, 0x42, 0x00, 0x40, 0x02, 0x22, 0x41, 0x00, 0x30};
    std::copy(std::begin(dlist), std::end(dlist), memory.mem + 0x3000);
    // Three bytes loaded at 0x4000 put 0x22 at 0x4001, which is checked below.
    std::ofstream("seg.bin", std::ios::binary) << "\x11\x22\x33";
    const std::string input = "?\n"
                              "r a 12\n"
                              "r q 1\n"
                              ": 2000 a9 10 8d 00 d0 20 5c e4 4c 00 20\n"
                              "d 2000\n"
                              "m 1ffc\n"
                              "s 2000 2010 8d 00\n"
                              "s 2000 200b 20 00\n"
                              "s 2000 2001 01 02 03\n"
                              "a 2100\n"
                              "LDA #$10\n"
                              "JMP ($0200)\n"
                              "ASL\n"
                              "ASL A\n"
                              "BNE 10\n"
                              "BNE 2100\n"
                              "ROR $1234,X\n"
                              "LDX $80,Y\n"
                              "\n"
                              "d 2100 \n"
                              "p 12000\n"
                              "t\n"
                              "T 10 00\n"
                              "T 10 10\n"
                              "D 3000\n"
                              "c\n"
                              "L seg.bin 4000\n"
                              "L missing.bin 4000\n"
                              "m 4000\n"
                              "x\n";
    const std::string shown = dialogue(input);
    // These two checks come before the golden file is touched, so they also hold in a run that
    // rewrites it.
    EXPECT_EQ(cpu_regs.A, 0x10);  // the traced LDA #$10
    EXPECT_EQ(memory.mem[0x4001], 0x22);

    const std::string golden = std::string(VURDA_TEST_DATA_DIR) + "/golden/monitor_dialogue.txt";
    // With the value 1 the transcript is written and the test returns without comparing, so the
    // new file has to be read by a person.
    const char* update = std::getenv("VURDA_UPDATE_GOLDENS");
    if (update && std::string(update) == "1") {
        std::ofstream(golden, std::ios::binary) << shown;
        return;
    }
    EXPECT_EQ(shown, read_file(golden)) << "VURDA_UPDATE_GOLDENS=1 rewrites " << golden;
}

// Numbers are hexadecimal with or without the dollar sign, and their size picks the addressing
// mode: 12,X gives a zero page operand, 1234 an absolute one, low byte first. A branch counts from
// the next instruction, so BNE 5010 at 0x5000 gives 0x5010 - 0x5002 = 0x0E, while 0x0010 is out of
// its reach.
TEST(Monitor, AssemblerCases)
{
    struct asm_case {
        const char* line;
        std::vector<uint8_t> bytes;  // empty: "Error"
    };
    const asm_case cases[] = {
        {"LDA #$10", {0xA9, 0x10}},
        {"JMP ($0200)", {0x6C, 0x00, 0x02}},
        {"ASL", {0x0A}},
        {"ASL A", {0x0A}},
        {"LSR A", {0x4A}},
        {"ASL $0A", {0x06, 0x0A}},
        {"BNE 10", {}},
        {"BNE 5010", {0xD0, 0x0E}},
        {"BIT 1234", {0x2C, 0x34, 0x12}},
        {"LDA ($20,X)", {0xA1, 0x20}},
        {"LDA ($20),Y", {0xB1, 0x20}},
        {"STA 1234,Y", {0x99, 0x34, 0x12}},
        {"LDA 12,X", {0xB5, 0x12}},
        {"rts", {0x60}},
        {"XYZ", {}},
    };
    for (const asm_case& c : cases) {
        machine_for_the_monitor();
        // No instruction is longer than three bytes, so four bytes of 0xEE leave at least one
        // behind it to show where the assembler stopped.
        std::fill(memory.mem + 0x5000, memory.mem + 0x5004, 0xEE);
        // The empty line leaves the assembler; only then is x read as a command.
        const std::string shown = dialogue(std::string("a 5000\n") + c.line + "\n\nx");
        if (c.bytes.empty()) {
            // After an error the prompt shows 5000 again: the address has not moved on, and the
            // line can be typed anew.
            EXPECT_NE(shown.find("Error\n5000: "), std::string::npos) << c.line;
            EXPECT_EQ(memory.mem[0x5000], 0xEE) << c.line;
        } else {
            EXPECT_TRUE(std::equal(c.bytes.begin(), c.bytes.end(), memory.mem + 0x5000)) << c.line;
            // Catches an encoding that is too long: after RTS, one byte, 0x5001 must still be
            // 0xEE.
            EXPECT_EQ(memory.mem[0x5000 + c.bytes.size()], 0xEE) << c.line;
        }
    }
}

// The end address belongs to the range. The second match starts at 0x200F and needs the byte at
// 0x2010, so a search that stopped one byte early would miss it.
TEST(Monitor, SearchCoversItsWholeRange)
{
    machine_for_the_monitor();
    memory.mem[0x2000] = 0xAA, memory.mem[0x2001] = 0xBB;
    memory.mem[0x200F] = 0xAA, memory.mem[0x2010] = 0xBB;
    const std::string shown = dialogue("s 2000 2010 aa bb\nx");
    EXPECT_NE(shown.find("Found at 2000\n"), std::string::npos);
    EXPECT_NE(shown.find("Found at 200f\n"), std::string::npos);
    // A range of one byte cannot hold a pattern of two, which is reported as an error and not as
    // an empty result.
    EXPECT_NE(dialogue("s 2000 2000 aa bb\nx").find("ERROR:Given start or end doesn't fit!"),
              std::string::npos);
}

// g leaves the monitor by itself, so its input needs no x. The frame count falls from 100 to 0,
// and after the next visit the stop address is back at 0xFFFF.
TEST(Monitor, GoSetsTheStopAddressAndRestartsTheSpeedCount)
{
    machine_for_the_monitor();
    dialogue("g 2345\n");
    EXPECT_EQ(emu_state.emu_options.break_address, 0x2345);
    EXPECT_EQ(emu_state.frame_count, 0);
    dialogue("x");
    EXPECT_EQ(emu_state.emu_options.break_address, 0xFFFF);
}

TEST(Monitor, SavesTheRamImageAndSaysWhenItCannot)
{
    machine_for_the_monitor();
    // Marks both ends of the image: 0x0000 to 0xBFFF makes 49152 bytes.
    memory.mem[0x0000] = 0x5A;
    memory.mem[0xBFFF] = 0xA5;
    EXPECT_EQ(dialogue("S\nx").find("ERROR"), std::string::npos);
    const std::vector<uint8_t> saved = read_file_bytes("m.bin");
    ASSERT_EQ(saved.size(), 49152u);
    EXPECT_EQ(saved.front(), 0x5A);
    EXPECT_EQ(saved.back(), 0xA5);
    std::filesystem::remove("m.bin");
    // A directory of that name makes the write fail for every user, root included, which file
    // permissions would not do.
    std::filesystem::create_directory("m.bin");
    EXPECT_NE(dialogue("S\nx").find("ERROR:Cannot write m.bin!"), std::string::npos);
    std::filesystem::remove("m.bin");
}

// An S that fails, cut short by a full disk (here a limit on the size of
// files) or refused for an m.bin its user made read-only (run as a user
// other than root, who may write any file), says so and leaves the old
// image whole for the next start.
TEST(Monitor, ARamImageSaveThatFailsKeepsTheOldImage)
{
    // 20480 bytes are less than half of the 49152 to be written, so the first save breaks off
    // midway.
    const struct {
        const char* name;
        child_conditions conditions;
    } cases[] = {
        {"cut short", {.file_size_limit = 20480}},
        {"read-only", {.other_user = true}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        temp_directory folder;
        machine_for_the_monitor();
        const std::vector<uint8_t> old(RAM_IMAGE_SIZE, 0x11);
        write_file("m.bin", old);
        // This must follow write_file, which needs to write the old image first.
        if (c.conditions.other_user)
            std::filesystem::permissions("m.bin", std::filesystem::perms::owner_read);
        // Differs from the 0x11 in the old image, so even one byte written over it would show.
        memory.mem[0x0000] = 0x5A;
        // The size limit and the change of user must not stay with the test process, so the save
        // runs in a child, which reports through its exit status whether the error was shown.
        const child_result run = run_in_child(c.conditions, [] {
            return dialogue("S\nx").find("ERROR:Cannot write m.bin!") != std::string::npos ? 0 : 1;
        });
        EXPECT_EQ(run.status, 0);
        EXPECT_TRUE(read_file_bytes("m.bin") == old);
        // A failed save must not leave its partial file behind either.
        EXPECT_FALSE(std::filesystem::exists("m.bin.new"));
    }
}

TEST(Monitor, AttachesDiskImages)
{
    machine_for_the_monitor();
    // A header of 16 bytes and four sectors of 128 bytes, hence the sector count of 4. Drive 2 is
    // entry 1 of the table.
    std::ofstream("d2.atr", std::ios::binary) << std::string(16 + 128 * 4, '\0');
    dialogue("2 d2.atr\nx");
    EXPECT_STREQ(disk_drives.drive_table[1].name, "d2.atr");
    EXPECT_EQ(disk_drives.drive_table[1].sector_count, 4);
}

TEST(Monitor, ACommandCutOffByTheEndOfItsArgumentsRunsNothing)
{
    // Each line ends before the command has all its arguments; the input
    // then ends as F3 ends it. The monitor prompts once more (g leaves at
    // once) and leaves.
    const char* const lines[] = {"d\n",    "m\n",   "D\n",  "a\n",  "p\n",  "g\n",  "s 2000\n",
                                 "r\n",    "r a\n", "T\n",  "T 10\n", "1\n", "2\n", "3\n",
                                 "4\n",    "L seg.bin\n"};
    // The files exist, so a command that ran in spite of its missing argument could really load or
    // attach something.
    std::ofstream("seg.bin", std::ios::binary) << "\x11\x22\x33";
    std::ofstream("d2.atr", std::ios::binary) << std::string(16 + 128 * 4, '\0');
    for (const char* line : lines) {
        SCOPED_TRACE(line);
        machine_for_the_monitor();
        // An empty input shows just the heading and prompt. The machine is then set up again, so
        // that the visit under test starts from the same state and opens with the same text.
        const std::string heading = dialogue("");
        machine_for_the_monitor();
        // With an image in drive 2, a bare 2 that emptied or replaced the drive would change the
        // table.
        drive_attach("d2.atr", 1);
        memory.mem[0x0000] = 0x10;  // what T 10 would find and copy
        // The state is copied after the setup and before the command; everything compared below
        // must still match these copies.
        const std::vector<uint8_t> mem(memory.mem, memory.mem + MEM_SIZE);
        const auto snapshot = emu_state.mem_snapshot;
        const disk_drive_set drives = disk_drives;
        const cpu_register_block registers = cpu_regs;

        // Standard output is captured apart from the dialogue: a "not found" there would mean that
        // a file was looked for although the command was incomplete.
        testing::internal::CaptureStdout();
        const std::string shown = dialogue(line);
        const std::string printed = testing::internal::GetCapturedStdout();
        // For "d" this is the heading, the echoed line and one more prompt.
        EXPECT_EQ(shown, heading + line + (line[0] == 'g' ? "" : ">"));  // g leaves at once
        EXPECT_EQ(printed.find("not found"), std::string::npos);
        EXPECT_TRUE(std::equal(mem.begin(), mem.end(), memory.mem));
        EXPECT_TRUE(snapshot == emu_state.mem_snapshot);
        EXPECT_EQ(std::memcmp(&drives, &disk_drives, sizeof drives), 0);
        EXPECT_EQ(registers.PC, cpu_regs.PC);
        EXPECT_EQ(registers.A, cpu_regs.A);
        EXPECT_EQ(emu_state.emu_options.break_address, 0xFFFF);
    }
}

TEST(Monitor, ThePcConsoleWritesToTheTextScreen)
{
    emu_test::pc_headless();
    pc_real_mode_regs regs;
    // Function 0 of the video interrupt with mode 3 sets the colour text screen of 80 by 25.
    regs.eax = 0x0003;
    ASSERT_TRUE(pc_dpmi_real_mode_interrupt(0x10, regs));
    const mon_console console = mon_pc_console();
    testing::internal::CaptureStdout();
    console.write("AB\nC");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "AB\nC");
    // Each cell is a character byte and an attribute byte, so a row takes 160 bytes and 25 rows
    // take 4000. B is therefore at offset 2, and C, first in the second row, at 160.
    const uint8_t* cells = pc_linear_ptr(0xB8000, 4000);
    // The BIOS keeps the cursor of page 0 here, column first and then row.
    const uint8_t* cursor = pc_linear_ptr(0x450, 2);
    EXPECT_EQ(cells[0], 'A');
    EXPECT_EQ(cells[2], 'B');
    EXPECT_EQ(cells[160], 'C');
    EXPECT_EQ(cursor[0], 1);
    EXPECT_EQ(cursor[1], 1);
    // Past the last row the screen scrolls up.
    testing::internal::CaptureStdout();
    // Thirty line feeds on 25 rows are sure to pass the bottom, wherever the cursor starts.
    for (int i = 0; i < 30; ++i)
        console.write("line\n");
    // Without a line feed this text stays on row 24, and the last "line" stands above it on row
    // 23.
    console.write("end");
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(cursor[1], 24);
    EXPECT_EQ(cells[24 * 160], 'e');
    EXPECT_EQ(cells[23 * 160], 'l');
}
