// The machine as a Windows 95 DOS box or plain DOS: the multiplex
// interrupt's answers, and the outside program MSSW95 started through
// DOS EXEC.
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/pc/dos_exec.h"
#include "pc_fixture.h"

namespace {

class dos_box : public pc_test {
protected:
    // Programs are looked up from the current folder without regard to case, so a file left by one
    // test could answer for a name that another expects to be missing.
    void SetUp() override
    {
        for (const char* file : {"mssw95.exe", "MSSW95.COM", "OTHER.EXE", "tools"})
            std::filesystem::remove_all(file);
    }

    // Builds its configuration afresh on each call, so the table tests can start a new machine for
    // each row. The DOS block and the registers of a row are set up only after this.
    void start_box(bool windows95, bool card = true)
    {
        host_headless_options options;
        options.virtual_clock = true;
        pc_machine_config config;
        config.windows95_box = windows95;
        config.sound.present = card;
        config.host = host_create_headless(options);
        ASSERT_NE(config.host, nullptr);
        pc_machine_init(config);
    }

    static pc_real_mode_regs int2f(std::uint16_t ax, std::uint16_t bx)
    {
        pc_real_mode_regs regs;
        // The upper half of EAX holds a pattern that has to survive the call, which shows that an
        // answer changes AX alone: 0xABCD1600 becomes 0xABCD0004 for Windows 4.00, with AL = 4 and
        // AH = 0.
        regs.eax = 0xABCD0000u | ax, regs.ebx = bx;
        EXPECT_TRUE(pc_dpmi_real_mode_interrupt(0x2F, regs));
        return regs;
    }

    // A 512-byte exchange block with MSSW95's start marker; its segment.
    static std::uint16_t exchange_block()
    {
        const std::uint16_t segment = dos_block(512);
        std::uint8_t* block = pc_linear_ptr(segment * 16u, 512);
        // A zero first byte makes the block read as no lines until a program writes over it, which
        // is how block_lines tells that nothing was reported.
        block[0] = 0;
        // Nine bytes are the eight letters and their closing NUL; the marker starts at byte 1,
        // behind the empty line.
        std::memcpy(block + 1, "MSS Comm", 9);
        return segment;
    }

    // The NUL-terminated lines at the start of the block, joined by '|'.
    static std::string block_lines(std::uint16_t segment)
    {
        const char* at = reinterpret_cast<const char*>(pc_linear_ptr(segment * 16u, 512));
        std::string out;
        // Each step passes one line and its NUL, and an empty line ends the walk: "A", "B" and an
        // empty line give "A|B|". The writer has to leave that empty line inside the block.
        for (; *at; at += std::strlen(at) + 1)
            out += std::string(at) + "|";
        return out;
    }

    static void write_file(const std::string& path) { std::ofstream(path) << "program"; }
};

}  // namespace

TEST_F(dos_box, multiplex_answers_windows_queries_only_in_a_windows_95_box)
{
    // A found entry point comes back in ES:DI, here F000 with the device number from BX as its
    // offset; 0:0 means there is none, and EAX stays as it was in both cases.
    const struct {
        bool windows95;
        std::uint16_t ax, bx;
        std::uint32_t eax;
        std::uint16_t es, di;
    } rows[] = {
        {false, 0x1600, 0, 0xABCD1600u, 0, 0},       // no Windows: AL = 0
        {true, 0x1600, 0, 0xABCD0004u, 0, 0},        // Windows 4.00
        {false, 0x1684, 0x0033, 0xABCD1684u, 0, 0},  // no entry point
        {true, 0x1684, 0x0033, 0xABCD1684u, 0xF000, 0x0033},
        {true, 0x1684, 0x0021, 0xABCD1684u, 0, 0},  // a device without an API
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << row.windows95 << " " << std::hex << row.ax << " " << row.bx);
        start_box(row.windows95);
        const pc_real_mode_regs regs = int2f(row.ax, row.bx);
        EXPECT_EQ(regs.eax, row.eax);
        EXPECT_EQ(regs.es, row.es);
        EXPECT_EQ(regs.edi, row.di);
    }
}

TEST_F(dos_box, mssw95_reports_the_sound_card_windows_knows)
{
    start_box(true);
    // The file holds only the word "program", so it merely has to exist: the report comes from the
    // machine's own model of MSSW95.
    write_file("mssw95.exe");
    const std::uint16_t segment = exchange_block();
    // The program gets the block's segment as decimal text.
    EXPECT_EQ(pc_dos_exec("MSSW95", {"MEDIA", "ADDR:", std::to_string(segment)}), 0);
    EXPECT_EQ(block_lines(segment), "Sound Blaster compatible (DSP 3.02)|  I/O address: 220h|  IRQ: 5|"
                                    "  8-bit DMA channel: 1|  16-bit DMA channel: none|");
}

TEST_F(dos_box, mssw95_writes_nothing_without_a_card_or_outside_windows_or_with_other_arguments)
{
    write_file("MSSW95.COM");
    // A missing card still ends with status 0, so the status alone does not tell whether a report
    // was written; each row checks the block too.
    const struct {
        bool windows95, card;
        const char* argument;
        int code;
    } rows[] = {
        {true, false, "ADDR:", 0},  // Windows knows no sound card
        {false, true, "ADDR:", 1},  // no Windows to ask
        {true, true, "ADDR", 1},    // not its command line
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << row.windows95 << row.card << row.argument);
        start_box(row.windows95, row.card);
        // Taken anew for each row, so no text from an earlier run can be mistaken for this one's.
        const std::uint16_t segment = exchange_block();
        EXPECT_EQ(pc_dos_exec("MSSW95", {"MEDIA", row.argument, std::to_string(segment)}), row.code);
        EXPECT_EQ(block_lines(segment), "");
    }
}

TEST_F(dos_box, exec_finds_programs_by_their_dos_name_and_runs_only_what_it_models)
{
    start_box(true);
    std::filesystem::create_directories("tools");
    write_file("tools/Mssw95.Exe");
    // This file exists, so the -1 expected for OTHER below cannot come from a failed search.
    write_file("OTHER.EXE");
    const std::uint16_t segment = exchange_block();
    const std::vector<std::string> arguments = {"MEDIA", "ADDR:", std::to_string(segment)};
    // -1 means that no program ran, as distinct from the status 1 that MSSW95 itself returns.
    EXPECT_EQ(pc_dos_exec("MSSW95", arguments), -1);  // not in the current folder
    EXPECT_EQ(pc_dos_exec("TOOLS\\MSSW95", arguments), 0);
    EXPECT_EQ(pc_dos_exec("tools/MSSW95.EXE", arguments), 0);
    // A given extension is taken at its word: only the .Exe is in the folder, and it does not
    // stand in for a .COM.
    EXPECT_EQ(pc_dos_exec("tools/MSSW95.COM", arguments), -1);
    EXPECT_EQ(pc_dos_exec("OTHER", arguments), -1);  // a program the machine does not run
    EXPECT_EQ(pc_dos_exec("tools\\", arguments), -1);
    EXPECT_EQ(pc_dos_exec("", arguments), -1);
}
