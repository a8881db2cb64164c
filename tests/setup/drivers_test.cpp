// Driver lists, BLASTER, the installation tests against the PC's Sound
// Blaster and the settings files they write.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "kits/sound/ail.h"
#include "setup/drivers.h"
#include "setup/setup.h"
#include "setup/sound_dialogs.h"
#include "setup_fixture.h"
#include "tools/writers/sound_writers.h"

namespace {

// BLASTER belongs to the whole process and outlives a test, so the fixture clears it on both
// sides: before, so that a value from the shell or another test cannot change the flags, and
// after, so that none is passed on.
class SetupDrivers : public SetupScreen {
protected:
    void SetUp() override
    {
        SetupScreen::SetUp();
        ::unsetenv("BLASTER");
    }
    void TearDown() override
    {
        ::unsetenv("BLASTER");
        SetupScreen::TearDown();
    }
    // Reads `list` as MSSDRVR0.LST over the given driver files.
    void read_list(const std::string& list)
    {
        write_file("MSSDRVR0.LST", list);
        // A failed ASSERT here leaves only this helper, not the calling test, so tests that index
        // into drivers.choices check its size themselves.
        ASSERT_EQ(driver_read_list(), 1);
    }
    temp_directory folder;
};

// Flattens the list to one string, such as "SB.DIG:0 SB.DIG:1 ", so that a single comparison
// covers the number, order and flags of the choices. A blank follows the last entry too, so
// expected strings must end in one.
std::string names_and_flags()
{
    std::string out;
    for (const driver_choice& c : drivers.choices)
        out += c.file->name + ":" + std::to_string(c.flags) + " ";
    return out;
}

}  // namespace

TEST_F(SetupDrivers, BlasterValues)
{
    blaster_settings b;
    EXPECT_EQ(blaster_parse(b), 0);
    ::setenv("BLASTER", "A220 I7 D1 H5 P330 T6", 1);
    // The address is read as hexadecimal: A220 gives 0x220, which is 544.
    ASSERT_EQ(blaster_parse(b), 1);
    EXPECT_EQ(b.io_address, 0x220);
    EXPECT_EQ(b.irq, 7);
    EXPECT_EQ(b.dma_8_bit, 1);
    EXPECT_EQ(b.dma_16_bit, 5);
    EXPECT_EQ(b.type, 6);
    ::setenv("BLASTER", "a2x2g0 i5", 1);  // other letters and digits are skipped
    // Lower-case letters count as well, and the x and g inside the number do not end it: the
    // digits 2, 2 and 0 still make 0x220.
    ASSERT_EQ(blaster_parse(b), 1);
    EXPECT_EQ(b.io_address, 0x220);
    EXPECT_EQ(b.irq, 5);
    // The same b held 1 here from the parse before, so -1 shows that a channel missing from the
    // string is reset and not kept.
    EXPECT_EQ(b.dma_8_bit, -1);
    EXPECT_EQ(b.type, 1);  // no T: type 1
    ::setenv("BLASTER", "", 1);
    // A variable that is set but empty gives the same result as one that is not set.
    EXPECT_EQ(blaster_parse(b), 0);
}

TEST_F(SetupDrivers, TypeDirectivesFollowBlaster)
{
    write_file("SB.DIG", driver_image_bytes(false, "Card", {0x220, 5, 1, -1}));
    // Three sections for one file make three choices, each with one type directive. Flag 0 is a
    // suggested choice, 1 one that is not. The directive's number is not the BLASTER type: types 1
    // and 3 match .T1, type 4 matches .T2 and type 6 matches .T3.
    const std::string list = "[SB.DIG]\r\n.T1\r\n[SB.DIG]\r\n.T3\r\n[SB.DIG]\r\n.T2\r\n";
    struct row {
        const char* blaster;
        const char* flags;
    } rows[] = {
        {"A220 I5 D1 T3", "SB.DIG:0 SB.DIG:1 SB.DIG:1 "}, {"A220 I5 D1 T6", "SB.DIG:1 SB.DIG:0 SB.DIG:1 "},
        {"A220 I5 D1", "SB.DIG:0 SB.DIG:1 SB.DIG:1 "},    {"A220 I5 D1 T4", "SB.DIG:1 SB.DIG:1 SB.DIG:0 "},
        {nullptr, "SB.DIG:1 SB.DIG:1 SB.DIG:1 "},
    };
    for (const row& r : rows) {
        if (r.blaster)
            ::setenv("BLASTER", r.blaster, 1);
        else
            ::unsetenv("BLASTER");
        // Each read must replace the choices of the one before. If they piled up, the second row
        // would show six entries instead of three.
        read_list(list);
        EXPECT_EQ(names_and_flags(), r.flags) << (r.blaster ? r.blaster : "no BLASTER");
    }
}

TEST_F(SetupDrivers, SectionsNamesHelpAndUnlistedFiles)
{
    write_file("SB16.DIG", driver_image_bytes(false, "Sound card 16", {0x220, 5, 1, 5}));
    write_file("NULL.MDI", driver_image_bytes(true, "Nothing", {}));
    write_file("OTHER.MDI", driver_image_bytes(true, "Other synthesizer", {0x330, -1, -1, -1}));
    // The extension alone brings this file into the list; its contents are no driver image, which
    // shows below as type 0 and the extra flag 4.
    write_file("notes.dig", "plain text, no driver");
    std::string list = "; comment\r\n.ND\r\n\r\n[SB16.DIG]\r\n.E BLASTER\r\n.NAME\r\nMy Card   \r\n"
                       ".SPECIAL_TEXT\r\n";
    for (int i = 1; i <= 12; ++i)
        list += "line " + std::to_string(i) + "\r\n";
    // The lower-case section name must find SB16.DIG, and .ND under the absent file must not reach
    // the section after it, whose flags stay 0.
    list += ".END_SPECIAL_TEXT\r\n[ABSENT.DIG]\r\n.ND\r\n.HIGH_DMA_PAIRS\r\n[sb16.dig]\r\n.IOD\r\n.IOL";
    read_list(list);
    // Two sections for SB16.DIG plus the unlisted NOTES.DIG and OTHER.MDI make four; ABSENT.DIG
    // and NULL.MDI add none.
    ASSERT_EQ(drivers.choices.size(), 4u);
    const driver_choice& first = drivers.choices[0];
    EXPECT_EQ(first.display_name, "My Card");
    EXPECT_EQ(first.flags, 1);  // .E BLASTER without BLASTER: not suggested, still listed
    ASSERT_EQ(first.help.size(), 9u);
    EXPECT_EQ(first.help[0], " line 1" + std::string(69, ' '));
    EXPECT_EQ(first.help[8].substr(0, 7), " line 9");
    // This section has no .IO directive and so shows -2, not the 0x220 in the driver image.
    EXPECT_EQ(first.default_io.io_address, -2);
    // The absent file's section changed nothing; the second section of the
    // same file is a choice of its own, and its last line (no line end) is read.
    const driver_choice& second = drivers.choices[1];
    EXPECT_EQ(second.display_name, "Sound card 16");
    EXPECT_EQ(second.flags, 0);
    EXPECT_EQ(second.default_io.io_address, 0x220);
    EXPECT_EQ(second.default_io.irq, 5);
    // The image names 16-bit channel 5, but .IOD and .IOL alone do not take it over.
    EXPECT_EQ(second.default_io.dma_16_bit, -1);
    // Unlisted files follow, not suggested; NULL* gets no choice.
    EXPECT_EQ(drivers.choices[2].file->name, "NOTES.DIG");
    EXPECT_EQ(drivers.choices[2].flags, 1 | 4);
    EXPECT_EQ(drivers.choices[2].file->type, 0);
    EXPECT_EQ(drivers.choices[3].file->name, "OTHER.MDI");
    EXPECT_EQ(drivers.choices[3].flags, 1);
    EXPECT_EQ(drivers.choices[3].default_io.io_address, 0x330);
    // These count files, not choices: SB16.DIG counts once despite its two sections, and NULL.MDI
    // counts although it gets no choice.
    EXPECT_EQ(drivers.dig_file_count, 2);
    EXPECT_EQ(drivers.mdi_file_count, 2);
}

TEST_F(SetupDrivers, ConfigSysAndAutoexecSearches)
{
    write_file("CONFIG.TXT", "DEVICE=C:\\SB16\\DRV\\CTSB16.SYS /UNIT=0\nFILES=30");
    drivers.config_sys_path = "CONFIG.TXT";
    // A start-up file that is not there counts as one without the text: .A SET then fails and .NA
    // SET holds.
    drivers.autoexec_bat_path = "MISSING.TXT";
    write_file("SB.DIG", driver_image_bytes(false, "Card", {0x220, 5, 1, -1}));
    read_list("[SB.DIG]\n.C ctsb16.sys\n[SB.DIG]\n.NC FILES=30\n[SB.DIG]\n.A SET\n[SB.DIG]\n.NA "
              "SET\n[SB.DIG]\n.C NOTHERE");
    // In order: .C finds ctsb16.sys in either case, 0; .NC fails because FILES=30 is there, on a
    // last line without a line end, 1; .A fails, 1; .NA holds, 0; .C NOTHERE fails, 1.
    EXPECT_EQ(names_and_flags(), "SB.DIG:0 SB.DIG:1 SB.DIG:1 SB.DIG:0 SB.DIG:1 ");
}

// A driver list and the start-up files it searches read alike whether
// their lines end in CR LF, LF alone or CR alone; a start-up file's line
// is searched whole, however long.
TEST_F(SetupDrivers, ListsAndStartUpFilesWithAnyLineEnd)
{
    write_file("SB.DIG", driver_image_bytes(false, "Card", {0x220, 5, 1, -1}));
    drivers.config_sys_path = "CONFIG.TXT";
    drivers.autoexec_bat_path = "AUTOEXEC.TXT";
    const auto joined = [](const std::vector<std::string>& lines, const std::string& end) {
        std::string text;
        for (const std::string& line : lines)
            text += line + end;
        return text;
    };
    for (const char* end : {"\r\n", "\n", "\r"}) {
        // The second character tells CR LF from CR alone, where it is the string's closing zero.
        SCOPED_TRACE(end[0] == '\n' ? "LF" : end[1] ? "CR LF" : "CR");
        // After 75 blanks, "REM SB16" fills columns 76 to 83, so a search that cut lines at 79
        // characters would miss its end.
        write_file("CONFIG.TXT",
                   joined({"DEVICE=C:\\DOS\\HIMEM.SYS", "DEVICE=C:\\DOS\\EMM386.EXE NOEMS", "FILES=30",
                           "DEVICE=C:\\SB16\\DRV\\CTSB16.SYS /UNIT=0", std::string(75, ' ') + "REM SB16"},
                          end));
        // The variable itself stays unset in this test, so .A SET BLASTER can only be met from
        // this file.
        write_file("AUTOEXEC.TXT", joined({"@ECHO OFF", "SET BLASTER=A220 I5 D1 T4"}, end));
        EXPECT_EQ(text_file_contains("CONFIG.TXT", "sb16\\drv\\ctsb16.sys"), 1);
        EXPECT_EQ(text_file_contains("CONFIG.TXT", "REM SB16"), 1);  // across the 79th character
        read_list(joined({"; Sound drivers", "[SB.DIG]", ".NAME", "My Card", ".C SB16\\DRV\\CTSB16.SYS",
                          ".A SET BLASTER", ".SPECIAL_TEXT", "First help line", "Second", ".END_SPECIAL_TEXT",
                          ".IOA", "[SB.DIG]", ".NC FILES=30"},
                         end));
        EXPECT_EQ(names_and_flags(), "SB.DIG:0 SB.DIG:1 ");
        ASSERT_EQ(drivers.choices.size(), 2u);
        const driver_choice& first = drivers.choices[0];
        EXPECT_EQ(first.display_name, "My Card");
        ASSERT_EQ(first.help.size(), 2u);
        EXPECT_EQ(first.help[1], " Second" + std::string(69, ' '));
        // The image has IRQ 5, but .IOA by itself leaves the IRQ at -1.
        EXPECT_EQ(first.default_io.irq, -1);
    }
}

TEST_F(SetupDrivers, MalformedListsAreReadSafely)
{
    write_file("SB.DIG", driver_image_bytes(false, "Card", {0x220, 5, 1, -1}));
    // Between the two real sections stand an overlong line, lone and empty brackets and a blank
    // line; none of them may open a section or end the read.
    read_list("[SB.DIG]\n" + std::string(500, 'x') + "\n[\n[]\n]\n\t \n[SB.DIG]\n.NAME");
    ASSERT_EQ(drivers.choices.size(), 2u);
    EXPECT_EQ(drivers.choices[0].display_name, "Card");
    EXPECT_EQ(drivers.choices[1].display_name, "Card");  // .NAME without a next line
    // The help text starts on the last line of the file, so the read must stop at its end and
    // leave no help line.
    read_list("[SB.DIG]\n.SPECIAL_TEXT");
    ASSERT_EQ(drivers.choices.size(), 1u);
    EXPECT_TRUE(drivers.choices[0].help.empty());
}

// A list line of any length is one line, cut to its 79 characters: the
// rest is never read as the next line (a section, a name, a help line).
TEST_F(SetupDrivers, ALongListLineIsOneLine)
{
    write_file("SB.DIG", driver_image_bytes(false, "Card", {0x220, 5, 1, -1}));
    // In the first row "; " and 77 letters fill the 79 characters exactly, so [SB.DIG] starts at
    // the 80th. Read as a line of its own it would open a section and take the name Mine; dropped,
    // the file stays unlisted, with flag 1 and its own name.
    const struct {
        const char* name;
        std::string list;
        // For the long name, a tail read as a new line would add a second "SB.DIG" entry. For the
        // long help line, flag 1 comes from the .ND after the text and shows that reading went on
        // past it.
        std::string expected;  // names_and_flags()
        std::string display_name;
        // The 100 letters give one help line; the 21 beyond the limit would otherwise make a
        // second.
        std::size_t help_lines;
    } rows[] = {
        {"a section in a comment's tail", "; " + std::string(77, 'x') + "[SB.DIG]\r\n.NAME\r\nMine\r\n",
         "SB.DIG:1 ", "Card", 0},
        {"a long name", "[SB.DIG]\r\n.NAME\r\n" + std::string(79, 'N') + "[SB.DIG]\r\n", "SB.DIG:0 ",
         std::string(79, 'N').substr(0, DRIVER_DISPLAY_NAME_SIZE), 0},
        {"a long help line",
         "[SB.DIG]\r\n.SPECIAL_TEXT\r\n" + std::string(100, 'h') + "\r\n.END_SPECIAL_TEXT\r\n.ND\r\n",
         "SB.DIG:1 ", "Card", 1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        read_list(row.list);
        EXPECT_EQ(names_and_flags(), row.expected);
        ASSERT_FALSE(drivers.choices.empty());
        EXPECT_EQ(drivers.choices[0].display_name, row.display_name);
        EXPECT_EQ(drivers.choices[0].help.size(), row.help_lines);
    }
}

TEST_F(SetupDrivers, NoDriversOrNoListEndTheRead)
{
    setup_start({pc_card_default(), "tap Enter"});
    EXPECT_EQ(driver_read_list(), 0);  // error kind 1 shown, one key
    setup_stop();
    // Now there is a driver file but still no MSSDRVR0.LST, so the read gets past the search for
    // drivers and ends at the list.
    write_file("SB.DIG", driver_image_bytes(false, "Card", {0x220, 5, 1, -1}));
    setup_start({pc_card_default(), "tap Enter"});
    EXPECT_EQ(driver_read_list(), 0);  // error kind 2
    setup_stop();
    // Leaves the setup started for TearDown, as the other tests that restart it do.
    setup_start();
}

TEST_F(SetupDrivers, InstallationTestsAgainstTheSoundBlaster)
{
    // The image's own IRQ is 7 while the card is on 5, so the 5 expected in the first row can only
    // come from detection.
    const std::string sb = driver_image_bytes(false, "Card", {0x220, 7, 1, -1});
    const std::string sb16 = driver_image_bytes(false, "Card 16", {0x220, 5, 1, 5});
    const std::string host = driver_image_bytes(false, "Host", {});
    const auto size = [](const std::string& s) { return static_cast<std::int32_t>(s.size()); };
    struct row {
        const std::string* image;
        // With 1 and no settings given, the card is looked for; with 0 the given settings are
        // tried as they stand. The three failing rows for sb each have one wrong value: IRQ 7,
        // address 0x240, DMA 3.
        int detect;
        ail_io_parms given;
        bool use_given;
        bool installs;
        // Compared only when the driver installs. The image without settings of its own needs no
        // card and reports -1 throughout; the one with 16-bit channel 5 finds none on this card.
        ail_io_parms found;
    } rows[] = {
        {&sb, 1, {}, false, true, {0x220, 5, 1, -1, {}}},
        {&sb, 0, {0x220, 5, 1, -1, {}}, true, true, {0x220, 5, 1, -1, {}}},
        {&sb, 0, {0x220, 7, 1, -1, {}}, true, false, {}},
        {&sb, 0, {0x240, 5, 1, -1, {}}, true, false, {}},
        {&sb, 0, {0x220, 5, 3, -1, {}}, true, false, {}},
        {&sb16, 1, {}, false, false, {}},
        {&host, 1, {}, false, true, {-1, -1, -1, -1, {}}},
    };
    for (const row& r : rows) {
        AIL_set_preference(AIL_PREF_DETECT_HARDWARE, r.detect);
        HDIGDRIVER driver =
            AIL_install_DIG_driver_image(r.image->data(), size(*r.image), r.use_given ? &r.given : nullptr);
        EXPECT_EQ(driver != nullptr, r.installs) << r.given.io_address << " " << r.given.irq;
        if (!driver)
            continue;
        const ail_io_parms io = AIL_DIG_driver_io(driver);
        EXPECT_EQ(io.io_address, r.found.io_address);
        EXPECT_EQ(io.irq, r.found.irq);
        EXPECT_EQ(io.dma_8_bit, r.found.dma_8_bit);
        EXPECT_EQ(io.dma_16_bit, r.found.dma_16_bit);
        // Uninstalled within the loop, so that the next row's test does not meet this row's
        // driver.
        AIL_uninstall_DIG_driver(driver);
    }
    // A MIDI driver image is no digital driver.
    const std::string midi = driver_image_bytes(true, "Synth", {});
    EXPECT_EQ(AIL_install_DIG_driver_image(midi.data(), size(midi), nullptr), nullptr);
    // The same bytes install as a MIDI driver, so the refusal above is due to the kind of driver
    // and not to a damaged image.
    EXPECT_NE(AIL_install_MDI_driver_image(midi.data(), size(midi), nullptr), nullptr);
}

TEST_F(SetupDrivers, SettingsFilesForDetectedAndManualDrivers)
{
    driver_file sb{"SB.DIG", "Creative Labs Sound Blaster", true, DRIVER_TYPE_DIGITAL, {}};
    driver_file synth{"HOSTSYN.MDI", "Host wavetable synthesizer", true, DRIVER_TYPE_MIDI, {}};
    driver_choice manual;
    // The choice holds only a pointer, so the driver_file must outlive it.
    manual.file = &sb;
    manual.display_name = sb.display_name;
    // The settings to be written are taken from detected_io, whether they were detected or entered
    // by hand.
    manual.detected_io = {0x220, 7, 1, 5, {}};
    driver_choice none;
    none.file = &synth;
    none.display_name = synth.display_name;
    none.detected_io = {-1, -1, -1, -1, {}};
    ASSERT_EQ(driver_write_ini(manual, "DIG.INI"), 1);
    ASSERT_EQ(driver_write_ini(none, "MDI.INI"), 1);
    EXPECT_TRUE(matches_golden("DIG.INI", read_file("DIG.INI")));
    EXPECT_TRUE(matches_golden("MDI.INI", read_file("MDI.INI")));
    // The sound kit reads them back.
    ail_ini ini;
    ASSERT_TRUE(AIL_API_read_INI(&ini, "DIG.INI"));
    EXPECT_STREQ(ini.driver_name, "SB.DIG");
    // The address stands in the file as 220h and must come back as the same number.
    EXPECT_EQ(ini.io.io_address, 0x220);
    EXPECT_EQ(ini.io.dma_16_bit, 5);
}

// The settings files are DOS text: every line ends in CR LF. A name that
// is a symbolic link (of either case) stays one: the file at its end is
// written, also when it is not there yet. A name that cannot take the
// file shows the save-failure box, stays as it was, and the run then ends
// in failure.
TEST_F(SetupDrivers, SettingsFilesThroughLinksAndFailures)
{
    namespace fs = std::filesystem;
    setup_stop();
    // The Enter keys close the save-failure boxes of the two cases that cannot be written, the
    // folder and the loop.
    setup_start({pc_card_default(), "tap Enter\ntap Enter\ntap Enter\n"});
    driver_file sb{"SB.DIG", "Creative Labs Sound Blaster", true, DRIVER_TYPE_DIGITAL, {}};
    driver_choice choice;
    choice.file = &sb;
    choice.display_name = sb.display_name;
    choice.detected_io = {0x220, 5, 1, -1, {}};
    const std::string written = ";\r\n;Miles Sound System V3.50F of 22-Oct-96\r\n;\r\n\r\n"
                                "DEVICE      Creative Labs Sound Blaster\r\nDRIVER      SB.DIG\r\n"
                                "IO_ADDR     220h\r\nIRQ         5\r\nDMA_8_BIT   1\r\nDMA_16_BIT  -1\r\n";
    const struct {
        const char* name;
        // A link's target is relative to the folder the link is in, so "../mine.ini" in
        // keep/first.ini leads to mine.ini beside the folder keep.
        std::vector<std::pair<const char*, const char*>> links;  // link, what it holds
        const char* end;  // the file written ("": none can be)
        bool there;       // the file is there before
    } cases[] = {
        {"plain", {}, "DIG.INI", true},
        {"new", {}, "DIG.INI", false},
        {"beside", {{"DIG.INI", "mine.ini"}}, "mine.ini", true},
        {"lower-case link in a folder", {{"dig.ini", "keep/dig.ini"}}, "keep/dig.ini", true},
        {"chain", {{"DIG.INI", "keep/first.ini"}, {"keep/first.ini", "../mine.ini"}}, "mine.ini", true},
        {"dangling", {{"DIG.INI", "keep/new.ini"}}, "keep/new.ini", false},
        {"folder", {}, "", false},
        {"loop", {{"DIG.INI", "DIG.INI"}}, "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both spellings go, since either may be left from the case before. Removing a link leaves
        // its target, which is why mine.ini and keep are cleared as well.
        for (const char* name : {"keep", "mine.ini", "DIG.INI", "dig.ini"})
            fs::remove_all(name);
        fs::create_directory("keep");
        for (const auto& [link, to] : c.links)
            fs::create_symlink(to, link);
        // The old file has other values and LF line ends, so the exact comparison below shows that
        // it was replaced as a whole.
        if (c.there)
            write_file(c.end, "DEVICE      Old card\nDRIVER      OLD.DIG\n");
        if (std::string(c.name) == "folder")
            fs::create_directory("DIG.INI");
        // A failed save sets this flag; cleared here, it tells of this case alone.
        setup.config_save_failed = false;
        const bool saved = *c.end != 0;
        EXPECT_EQ(driver_write_ini(choice, "DIG.INI"), saved ? 1 : 0);
        EXPECT_EQ(setup.config_save_failed, !saved);
        for (const auto& [link, to] : c.links)
            EXPECT_TRUE(fs::is_symlink(link)) << link;
        if (saved) {
            EXPECT_EQ(read_file(c.end), written);
        }
        std::error_code error;
        // The error_code form is needed for the loop, where following DIG.INI fails and the plain
        // form would throw.
        EXPECT_EQ(fs::is_directory("DIG.INI", error), std::string(c.name) == "folder");
        // No plain file is made beside a link.
        if (!c.links.empty()) {
            // symlink_status looks at the name itself; following the link would find the regular
            // file at its end and fail the check. With the lower-case link, DIG.INI must not exist
            // at all.
            EXPECT_FALSE(fs::is_regular_file(fs::symlink_status("DIG.INI", error)));
        }
        // A save first writes its new file under this name, beside the file the link leads to.
        // Neither a finished nor a failed save may leave it in either folder.
        EXPECT_FALSE(fs::exists("DIG.$$$", error));
        EXPECT_FALSE(fs::exists("keep/DIG.$$$", error));
    }
    // The flag is in the shared setup state, and the last case, the loop, has just set it; later
    // tests must not start with it.
    setup.config_save_failed = false;
}

TEST_F(SetupDrivers, TheListReopensWithTheRememberedChoiceSelectedAtTheTop)
{
    setup_stop();
    setup_start({pc_card_default(), "tap Enter"});
    write_demo_drivers();
    ASSERT_EQ(driver_read_list(), 1);
    // Digital choices in list order: SB.DIG, SB16.DIG, HOSTWAVE.DIG; the
    // last was chosen with the list scrolled to its top.
    int index = 2, top = 0;
    // index and top go in as the remembered position and come back as the dialog left them; index
    // counts the digital choices only.
    const driver_choice* chosen = driver_list_dialog("Digital", DRIVER_TYPE_DIGITAL, index, top);
    ASSERT_NE(chosen, nullptr);
    EXPECT_EQ(chosen->file->name, "HOSTWAVE.DIG");
    EXPECT_EQ(index, 2);
    // top went in as 0 and comes back equal to index: the list opened with the remembered choice
    // in its first visible row, not at the old scroll position.
    EXPECT_EQ(top, 2);
}
