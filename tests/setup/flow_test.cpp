// Whole runs of the setup, headless against the PC's Sound Blaster.
// Tables here are laid out by hand; the formatter leaves this file alone.
// clang-format off
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "host/data_files.h"
#include "kits/sound/ail.h"
#include "setup/screen.h"
#include "setup/setup.h"
#include "setup_fixture.h"
#include "tools/writers/sound_writers.h"

namespace {

std::string final_screen;
std::string last_wait_screen;
std::vector<std::string> wait_screens;

void keep_final_screen()
{
    final_screen = screen_text();
}

void keep_wait_screen()
{
    last_wait_screen = screen_text();
    wait_screens.push_back(last_wait_screen);
}

class SetupFlow : public ::testing::Test {
protected:
    void SetUp() override { ::setenv("BLASTER", "A220 I5 D1 T4", 1); }
    void TearDown() override
    {
        ::unsetenv("BLASTER");
        setup_before_exit_hook = nullptr;
        screen_hooks.key_wait = nullptr;
        setup_machine_stop();
    }
    int run(const std::string& keys, bool windows95_box = false)
    {
        setup_machine_start({pc_card_default(), keys, windows95_box});
        wait_screens.clear();
        char name[] = "vconfig";
        char* argv[] = {name, nullptr};
        final_screen.clear();
        setup_before_exit_hook = keep_final_screen;
        screen_hooks.key_wait = keep_wait_screen;
        return setup_main(1, argv);
    }
    temp_directory folder;
};

std::string keys(const std::vector<const char*>& names)
{
    std::string script;
    for (const char* name : names) script += std::string("tap ") + name + "\n";
    return script;
}

}  // namespace

TEST_F(SetupFlow, EveryDialogWalkedHeadlessWritesTheGamesFiles)
{
    write_demo_drivers();
    std::vector<std::int16_t> blip(2205, 8000);
    write_file("ow.wav", wav_bytes(22050, 16, 1, blip));
    write_file("vurda.cfg", "R320x200x256 0\r\nM9\r\nS9\r\nFMV=ON\r\nPATH=\r\nL0\r\n");
    const int status = run(keys({
        "Enter", "End", "Up", "Up", "Up", "Enter",   // video: 640x480, 65536 colours
        "Down", "Enter",                             // audio
        "Down", "Enter", "Enter", "Enter", "Enter",  // digital: Sound Blaster, detected
        "Up", "Enter", "Down", "Enter", "Enter",     // MIDI: host synthesizer
        "Down", "Down", "Down", "Enter", "Space",    // digital audio test, until a key
        "Esc", "Esc",                                // back to the main menu
        "Down", "Down", "Enter",                     // Done
    }));
    EXPECT_EQ(status, 3);
    EXPECT_EQ(read_file("vurda.cfg"), "R640x480x65536 0\r\nL0\r\nM9\r\nS9\r\nFMV=ON\r\nPATH=\r\n");
    EXPECT_EQ(read_file("DIG.INI"),
              ";\r\n;Miles Sound System V3.50F of 22-Oct-96\r\n;\r\n\r\n"
              "DEVICE      Creative Labs Sound Blaster or 100% compatible\r\n"
              "DRIVER      SB.DIG\r\n"
              "IO_ADDR     220h\r\nIRQ         5\r\nDMA_8_BIT   1\r\nDMA_16_BIT  -1\r\n");
    EXPECT_NE(read_file("MDI.INI").find("DRIVER      HOSTSYN.MDI\r\nIO_ADDR     -1\r\n"), std::string::npos);
    // The last screen of the run: the main menu with Done in focus.
    EXPECT_TRUE(matches_golden("final_screen.txt", last_wait_screen));
    EXPECT_NE(final_screen.find("System Configuration Utility"), std::string::npos);
}

TEST_F(SetupFlow, MissingConfigurationStartsInGermanAndCreatesTheFile)
{
    write_demo_drivers();
    EXPECT_EQ(run(keys({"Esc", "Esc"})), 0);
    EXPECT_EQ(read_file("vurda.cfg"), "R320x200x256 0\r\nL1\r\n");
    EXPECT_NE(final_screen.find("System Konfigurations Utility"), std::string::npos);
}

TEST_F(SetupFlow, NoDriverListEndsWithAFailureStatus)
{
    write_file("SB.DIG", driver_image_bytes(false, "Card", {0x220, 5, 1, -1}));
    write_file("vurda.cfg", "L0\n");
    EXPECT_EQ(run(keys({"Enter"})), 1);
}

// Settings that cannot be saved end every run with status 1: a vurda.cfg
// that is a folder shows the save-failure box at once, and Done then ends
// with 1, not 3.
TEST_F(SetupFlow, AFolderNamedVurdaCfgEndsWithStatus1)
{
    write_demo_drivers();
    std::filesystem::create_directory("vurda.cfg");
    // Left closes the box (and does nothing in the main menu), then Done.
    EXPECT_EQ(run(keys({"Left", "Down", "Down", "Enter"})), 1);
    ASSERT_FALSE(wait_screens.empty());
    EXPECT_NE(wait_screens[0].find("Could not save configuration file"), std::string::npos) << wait_screens[0];
    EXPECT_TRUE(std::filesystem::is_directory("vurda.cfg"));
}

// A driver settings file that cannot be written fails the run as
// vurda.cfg does: the box shows, and Done ends with 1, not 3.
TEST_F(SetupFlow, ADriverSettingsFileThatCannotBeWrittenEndsWithStatus1)
{
    write_demo_drivers();
    write_file("vurda.cfg", "R320x200x256 0\r\nL0\r\n");
    std::filesystem::create_directory("DIG.INI");
    const int status = run(keys({
        "Down", "Enter",                             // audio
        "Down", "Enter", "Enter", "Enter", "Enter",  // digital: Sound Blaster, detected
        "Enter",                                     // the save-failure box
        "Esc", "Esc",                                // back to the main menu
        "Down", "Down", "Enter",                     // Done
    }));
    EXPECT_EQ(status, 1);
    bool box = false;
    for (const std::string& screen : wait_screens)
        box = box || screen.find("Could not save configuration file") != std::string::npos;
    EXPECT_TRUE(box) << last_wait_screen;
    EXPECT_TRUE(std::filesystem::is_directory("DIG.INI"));
    EXPECT_EQ(read_file("vurda.cfg"), "R320x200x256 0\r\nL0\r\n");
}

// A save killed before its rename leaves its new file beside the file
// the name stands for (the one a link leads to); the next start removes
// it and nothing else.
TEST_F(SetupFlow, StartRemovesWhatKilledSavesLeft)
{
    namespace fs = std::filesystem;
    write_demo_drivers();
    write_file("vurda.cfg", "R320x200x256 0\r\nL0\r\n");
    fs::create_directory("keep");
    write_file("keep/sound.ini", "DEVICE      Card\r\n");
    fs::create_symlink("keep/sound.ini", "DIG.INI");
    const char* leftovers[] = {"vurda.$$$", "MDI.$$$", "keep/DIG.$$$"};
    for (const char* name : leftovers)
        write_file(name, "half");
    write_file("DIG.$$$", "not the save's");
    EXPECT_EQ(run(keys({"Esc", "Esc"})), 0);
    for (const char* name : leftovers)
        EXPECT_FALSE(fs::exists(name)) << name;
    EXPECT_EQ(read_file("DIG.$$$"), "not the save's");
    EXPECT_EQ(read_file("keep/sound.ini"), "DEVICE      Card\r\n");
}

// vconfig writes the file a linked vurda.cfg leads to, with the line end
// the file has, and the link stays.
TEST_F(SetupFlow, ALinkedVurdaCfgStaysALink)
{
    write_demo_drivers();
    std::filesystem::create_directory("settings");
    write_file("settings/game.cfg", "R320x200x256 0\r\nM9\r\nL0\r\n");
    std::filesystem::create_symlink("settings/game.cfg", "vurda.cfg");
    const int status = run(keys({
        "Enter", "End", "Up", "Up", "Up", "Enter",  // video: 640x480, 65536 colours
        "Down", "Down", "Enter",                    // Done
    }));
    EXPECT_EQ(status, 3);
    EXPECT_TRUE(std::filesystem::is_symlink("vurda.cfg"));
    EXPECT_EQ(read_file("settings/game.cfg"), "R640x480x65536 0\r\nL0\r\nM9\r\n");
}

TEST_F(SetupFlow, FailedDetectionShowsTheHardwareErrorAndWritesNothing)
{
    write_demo_drivers();
    write_file("vurda.cfg", "L0\n");
    // Digital list: Sound Blaster 16 (needs a 16-bit channel the card lacks).
    const int status = run(keys({
        "Down", "Enter", "Down", "Enter", "Down", "Enter", "Enter",
        "Enter",  // the error box
        "Esc", "Esc", "Esc", "Esc", "Esc", "Esc", "Esc", "Esc",
    }));
    EXPECT_EQ(status, 0);
    EXPECT_EQ(read_file("DIG.INI"), "");
}

TEST_F(SetupFlow, ManualSettingsAreTestedAndWritten)
{
    write_demo_drivers();
    write_file("vurda.cfg", "L0\n");
    // Audio, digital, Sound Blaster, skip auto-detection: the I/O address
    // comes from BLASTER (Esc in the IRQ step goes back to it, keeping it),
    // IRQ 5 and DMA 1 are focused already; no 16-bit step (BLASTER has no H).
    const int status = run(keys({
        "Down", "Enter", "Down", "Enter", "Enter", "Down", "Enter",
        "Enter", "Enter",  // the address: Continue
        "Esc", "Esc",      // back from the IRQ step
        "Enter", "Enter",  // the address again
        "Enter", "Enter",  // IRQ 5, DMA 1
        "Enter",           // the success box
        "Esc", "Esc", "Esc", "Esc",
    }));
    EXPECT_EQ(status, 0);
    EXPECT_NE(read_file("DIG.INI").find("DRIVER      SB.DIG\r\nIO_ADDR     220h\r\nIRQ         5\r\nDMA_8_BIT   1\r\nDMA_16_BIT  -1\r\n"),
              std::string::npos);
}

TEST_F(SetupFlow, InAWindows95BoxTheAudioTestPlaysUntilAKeyAndTheReportShowsTheCard)
{
    write_demo_drivers();
    std::vector<std::int16_t> blip(2205, 8000);  // 0.1 s, looped until the key
    write_file("ow.wav", wav_bytes(22050, 16, 1, blip));
    write_file("vurda.cfg", "L0\n");
    write_file("DIG.INI", "DEVICE      Creative Labs Sound Blaster or 100% compatible\nDRIVER      SB.DIG\n"
                               "IO_ADDR     220h\nIRQ         5\nDMA_8_BIT   1\nDMA_16_BIT  -1\n");
    write_file("MDI.INI", "DEVICE      Host wavetable synthesizer\nDRIVER      HOSTSYN.MDI\n"
                               "IO_ADDR     -1\nIRQ         -1\nDMA_8_BIT   -1\nDMA_16_BIT  -1\n");
    write_file("MSSW95.EXE", "outside program");
    // The sound menu: 1-2 drivers, 3-4 tests, 5-6 no music or audio,
    // 7 the Windows 95 report, 8 Done. A key left to the sound menu
    // after the test (Esc: focus on Done) would keep the report shut.
    const int status = run(keys({
        "Down", "Enter",                          // audio
        "Down", "Down", "Down", "Enter", "Esc",   // digital audio test, ended by Esc
        "Down", "Down", "Down", "Enter",          // View Windows 95 Configuration
        "Esc",                                    // back from the report
        "Esc", "Esc", "Esc", "Esc",
    }), true);
    EXPECT_EQ(status, 0);
    std::string report;
    for (const std::string& screen : wait_screens)
        if (screen.find("Windows 95 sound hardware") != std::string::npos)
            report = screen;
    ASSERT_FALSE(report.empty()) << last_wait_screen;
    for (const char* line : {"Sound Blaster compatible (DSP 3.02)", "I/O address: 220h", "IRQ: 5",
                             "8-bit DMA channel: 1", "16-bit DMA channel: none"})
        EXPECT_NE(report.find(line), std::string::npos) << line << "\n" << report;
}

TEST_F(SetupFlow, UnderPlainDosTheSoundMenuOffersNoWindows95Report)
{
    write_demo_drivers();
    write_file("vurda.cfg", "L0\n");
    EXPECT_EQ(run(keys({"Down", "Enter", "Esc", "Esc", "Esc", "Esc"})), 0);
    int menus = 0;
    for (const std::string& screen : wait_screens)
        if (screen.find("Sound Configuration Options") != std::string::npos) {
            ++menus;
            EXPECT_NE(screen.find("No digital audio"), std::string::npos) << screen;
            EXPECT_EQ(screen.find("Windows 95"), std::string::npos) << screen;
        }
    EXPECT_GT(menus, 0);
}

// The sound menu names the drivers of settings files whose lines end in
// CR LF, LF alone or CR alone.
TEST_F(SetupFlow, TheSoundMenuReadsSettingsFilesWithAnyLineEnd)
{
    for (const char* end : {"\r\n", "\n", "\r"}) {
        SCOPED_TRACE(end[0] == '\n' ? "LF" : end[1] ? "CR LF" : "CR");
        write_demo_drivers();
        write_file("vurda.cfg", "L0\n");
        const std::string e = end;
        write_file("DIG.INI", ";" + e + e + "DEVICE      Host digital audio" + e + "DRIVER      HOSTWAVE.DIG" + e);
        write_file("MDI.INI", ";" + e + e + "DEVICE      Host wavetable synthesizer" + e + "DRIVER      HOSTSYN.MDI" + e);
        EXPECT_EQ(run(keys({"Down", "Enter", "Esc", "Esc", "Esc", "Esc"})), 0);
        const auto menu = std::find_if(wait_screens.begin(), wait_screens.end(), [](const std::string& screen) {
            return screen.find("Current Sound Configuration") != std::string::npos;
        });
        ASSERT_NE(menu, wait_screens.end()) << last_wait_screen;
        EXPECT_NE(menu->find("MIDI music: Host wavetable synthesizer"), std::string::npos) << *menu;
        EXPECT_NE(menu->find("Digital audio: Host digital audio"), std::string::npos) << *menu;
        setup_machine_stop();
    }
}

// "No MIDI music" and "No digital audio" hold as chosen: in a plain folder
// the settings files go; over an installed game's files (the folder
// beneath) the user's files name no driver, whatever the user had chosen
// before, and the installed files stay. Either way the sound menu then
// shows None twice and the game's kit installs neither driver.
TEST_F(SetupFlow, NoDriverChosenHoldsOverInstalledSettingsFiles)
{
    namespace fs = std::filesystem;
    const std::string dig = "DEVICE      Host digital audio\r\nDRIVER      HOSTWAVE.DIG\r\n";
    const std::string mdi = "DEVICE      Host wavetable synthesizer\r\nDRIVER      HOSTSYN.MDI\r\n";
    const std::string none = ";\r\n;Miles Sound System V3.50F of 22-Oct-96\r\n;\r\n\r\n"
                             "DEVICE      \r\nDRIVER      \r\n"
                             "IO_ADDR     -1\r\nIRQ         -1\r\nDMA_8_BIT   -1\r\nDMA_16_BIT  -1\r\n";
    struct {
        const char* name;
        bool installed;   // DIG.INI and MDI.INI in the folder beneath
        bool own_files;   // DIG.INI and MDI.INI in the user's folder
    } cases[] = {
        {"plain folder",           false, true},
        {"installed",              true,  false},
        {"installed, user's own",  true,  true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        temp_directory here;
        write_demo_drivers();
        write_file("vurda.cfg", "L0\n");
        fs::create_directory("installed");
        if (c.installed) {
            write_file("installed/DIG.INI", dig);
            write_file("installed/MDI.INI", mdi);
            host_set_data_beneath(here.path() + "/installed");
        }
        if (c.own_files) {
            write_file("DIG.INI", dig);
            write_file("MDI.INI", mdi);
        }
        const int status = run(keys({
            "Down", "Enter",                                  // audio
            "Down", "Down", "Down", "Down", "Down", "Enter",  // No digital audio
            "Up", "Enter",                                    // No MIDI music
            "Esc", "Esc", "Esc", "Esc",
        }));
        host_set_data_beneath("");
        EXPECT_EQ(status, 0);
        std::vector<std::string> menus;
        for (const std::string& screen : wait_screens)
            if (screen.find("Current Sound Configuration") != std::string::npos)
                menus.push_back(screen);
        ASSERT_FALSE(menus.empty()) << last_wait_screen;
        const auto shows = [](const std::string& menu, const char* midi, const char* digital) {
            return menu.find(std::string("MIDI music: ") + midi) != std::string::npos &&
                   menu.find(std::string("Digital audio: ") + digital) != std::string::npos;
        };
        EXPECT_TRUE(shows(menus.front(), "Host wavetable synthesizer", "Host digital audio")) << menus.front();
        EXPECT_TRUE(std::any_of(menus.begin(), menus.end(), [&shows](const std::string& menu) {
            return shows(menu, "Host wavetable synthesizer", "None");
        }));
        EXPECT_TRUE(shows(menus.back(), "None", "None")) << menus.back();
        for (const char* name : {"DIG.INI", "MDI.INI"}) {
            EXPECT_EQ(fs::exists(name), c.installed) << name;
            if (c.installed) {
                EXPECT_EQ(read_file(name), none) << name;
                EXPECT_EQ(read_file(std::string("installed/") + name), name[0] == 'D' ? dig : mdi);
            }
        }
        // The game's start, as the DOS game installs its drivers.
        if (c.installed)
            host_set_data_beneath(here.path() + "/installed");
        AIL_startup();
        HDIGDRIVER digital = nullptr;
        HMDIDRIVER midi = nullptr;
        EXPECT_NE(AIL_install_DIG_INI(&digital), AIL_INIT_SUCCESS);
        EXPECT_NE(AIL_install_MDI_INI(&midi), AIL_INIT_SUCCESS);
        EXPECT_EQ(digital, nullptr);
        EXPECT_EQ(midi, nullptr);
        AIL_shutdown();
        host_set_data_beneath("");
        setup_machine_stop();
    }
}
