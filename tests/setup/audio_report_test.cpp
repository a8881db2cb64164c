// The audio test, which plays until a key, and the Windows 95 sound
// report from the outside program MSSW95, in a Windows 95 DOS box.
#include <filesystem>
#include <vector>

#include "platform/pc/dpmi.h"
#include "platform/pc/machine.h"
#include "setup/screen.h"
#include "setup/setup.h"
#include "setup/sound_dialogs.h"
#include "setup_fixture.h"
#include "tools/writers/sound_writers.h"

namespace {

std::string report_screen;

// The test gets control back only after the report has closed, so the text is taken while the
// report waits for its key.
void keep_report_screen() { report_screen = screen_text(); }

class SetupAudioReport : public ::testing::Test {
protected:
    // The hook outlives a test, even a failed one, so it is cleared here.
    void TearDown() override { screen_hooks.key_wait = nullptr; }
    temp_directory folder;
};

}  // namespace

TEST_F(SetupAudioReport, AudioTestLoopsItsFileUntilAKey)
{
    setup_start({pc_card_default(), "tap Space"});  // the key comes at 1 s
    write_demo_drivers();
    write_file("DIG.INI", "DEVICE      Host digital audio\nDRIVER      HOSTWAVE.DIG\n");
    write_file("MDI.INI", "DEVICE      Host wavetable synthesizer\nDRIVER      HOSTSYN.MDI\n");
    std::vector<std::int16_t> blip(2205, 8000);  // 0.1 s
    write_file("ow.wav", wav_bytes(22050, 16, 1, blip));
    audio_test("ow.wav");
    // The file lasts 0.1 s and the key comes at 1 s, so a test that stopped at the file's end
    // would return too early.
    EXPECT_GE(pc_time_ns(), 1'000'000'000u);
    // The key that ends the sound must be taken, or the next screen would read it.
    EXPECT_FALSE(key_waiting());
    setup_stop();
}

TEST_F(SetupAudioReport, ReportComesFromMssw95BesideTheProgramOrInTheCurrentFolder)
{
    std::filesystem::create_directories("bin");
    const std::string no_program = "Error running the Windows 95 configuration utility.";
    // The third row has the program in bin, but its DOS path doesn't lead there, so it counts as
    // not found.
    const struct {
        const char* file;  // where MSSW95 is, "" for nowhere
        const char* program_path;
        bool card;
        bool memory;  // a free conventional-memory block
        std::string shown;
    } rows[] = {
        {"MSSW95.EXE", "vconfig", true, true, "I/O address: 220h"},
        {"bin/MSSW95.EXE", "bin/vconfig", true, true, "I/O address: 220h"},
        {"bin/MSSW95.EXE", "C:\\GAME\\VCONFIG.EXE", true, true, no_program},
        {"", "bin/vconfig", true, true, no_program},
        {"MSSW95.EXE", "", false, true, "Windows 95 reports no sound cards in this machine."},
        {"MSSW95.EXE", "", true, false, "Error allocating DOS memory for the Windows 95"},  // cut by the list
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.file + std::string(" ") + row.program_path);
        // A copy left by the row before would be found in place of this row's, or where none
        // should be.
        std::filesystem::remove("MSSW95.EXE");
        std::filesystem::remove("bin/MSSW95.EXE");
        if (*row.file)
            write_file(row.file, "outside program");
        setup_start({pc_card_default(), "tap Esc", true, row.card});
        if (!row.memory) {
            std::uint16_t segment, selector;
            // The sizes halve from 0x10000 paragraphs (1 MB) down to one of 16 bytes, and each is
            // taken until it fails, so not even the smallest block stays free.
            for (std::uint32_t paragraphs = 0x10000; paragraphs > 0; paragraphs /= 2)
                while (pc_dpmi_allocate_dos_memory(paragraphs, segment, selector)) {
                }
        }
        setup.program_path = row.program_path;
        // Without this, a report that never waited for a key could pass on the text of the row
        // before.
        report_screen.clear();
        screen_hooks.key_wait = keep_report_screen;
        win95_view();
        EXPECT_NE(report_screen.find(row.shown), std::string::npos) << report_screen;
        setup_stop();
    }
}

TEST_F(SetupAudioReport, ReportIsOfferedOnlyInAWindows95Box)
{
    for (bool box : {false, true}) {
        setup_start({pc_card_default(), "", box});
        EXPECT_EQ(win95_available(), box);
        setup_stop();
    }
}
