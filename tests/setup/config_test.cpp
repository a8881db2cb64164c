// The setup's reading and writing of vurda.cfg.
#include <filesystem>
#include <utility>
#include <vector>

#include "setup/config.h"
#include "setup/setup.h"
#include "setup/texts.h"
#include "setup_fixture.h"
#include "tests/support/child_run.h"

namespace {

class SetupConfig : public ::testing::Test {
protected:
    void SetUp() override { setup_reset(); }
    temp_directory folder;
};

}  // namespace

TEST_F(SetupConfig, RAndLFirstThenTheOtherLinesInTheirOrder)
{
    write_file("vurda.cfg", "R640x480x256 1\nM9\nS7\nFMV=ON\nPATH=C:\\GAME\nL1\nV2");
    ASSERT_TRUE(setup_read_config());
    EXPECT_EQ(setup_config.setup_language, 1);
    EXPECT_EQ(setup_config.current_r_line, "R640x480x256 1\n");
    setup_config.chosen_video_mode = {800, 600, 65536, 0};
    ASSERT_TRUE(setup_write_config());
    EXPECT_EQ(read_file("vurda.cfg"), "R800x600x65536 0\nL1\nM9\nS7\nFMV=ON\nPATH=C:\\GAME\nV2");
}

TEST_F(SetupConfig, MissingFileIsCreatedInGerman)
{
    ASSERT_TRUE(setup_read_config());
    EXPECT_EQ(setup_config.setup_language, 1);
    EXPECT_EQ(read_file("vurda.cfg"), "R320x200x256 0\r\nL1\r\n");
}

TEST_F(SetupConfig, LanguageOutsideTheTablesIsEnglishAndWrittenAsL0)
{
    // Each file's L line, the language the setup runs in, the L line it writes.
    const struct {
        const char* file;
        int language;
        const char* written;
    } cases[] = {
        {"L3\r\nM9\r\n", 0, "R320x200x256 0\r\nL0\r\nM9\r\n"},
        {"L\nM9\n", 0, "R320x200x256 0\nL0\nM9\n"},
        {"L/\n", 0, "R320x200x256 0\nL0\n"},
        {"L1\n", 1, "R320x200x256 0\nL1\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        write_file("vurda.cfg", c.file);
        ASSERT_TRUE(setup_read_config());
        EXPECT_EQ(setup_config.setup_language, c.language);
        EXPECT_EQ(setup_text(55), setup_text_in(c.language, 55));
        ASSERT_TRUE(setup_write_config());
        EXPECT_EQ(read_file("vurda.cfg"), c.written);
    }
}

TEST_F(SetupConfig, NoLLineIsEnglishAndLowerCaseRIsKept)
{
    write_file("vurda.cfg", "r800x600x256 0\nM9\n");
    ASSERT_TRUE(setup_read_config());
    EXPECT_EQ(setup_config.setup_language, 0);
    EXPECT_TRUE(setup_config.current_r_line.empty());
    ASSERT_TRUE(setup_write_config());
    EXPECT_EQ(read_file("vurda.cfg"), "R320x200x256 0\nL0\nr800x600x256 0\nM9\n");
}

TEST_F(SetupConfig, AnRLineOfAModeNotOfferedBecomesTheVgaModeAfterACancel)
{
    // The video dialog finds no entry for the line and chooses nothing.
    write_file("vurda.cfg", "R1024x768x256 0");
    ASSERT_TRUE(setup_read_config());
    ASSERT_TRUE(setup_write_config());
    EXPECT_EQ(read_file("vurda.cfg"), "R320x200x256 0\r\nL0\r\n");
}

TEST_F(SetupConfig, AFileThatCannotBeWrittenIsLeftAsItWas)
{
    write_file("vurda.cfg", "R640x480x256 0\nL0\n");
    ASSERT_TRUE(setup_read_config());
    std::filesystem::create_directory("vurda.$$$");  // the new file cannot be made
    setup_config.chosen_video_mode = {320, 200, 256, 0};
    EXPECT_FALSE(setup_write_config());
    EXPECT_EQ(read_file("vurda.cfg"), "R640x480x256 0\nL0\n");
}

TEST_F(SetupConfig, ANewFileLeftUnderADosNameDoesNotStopTheWrite)
{
    // A copy from a DOS disk brings the new file of an interrupted write
    // under its upper-case name.
    write_file("vurda.cfg", "R640x480x256 0\nL0\n");
    write_file("VURDA.$$$", "R320x200x256 0\n");
    ASSERT_TRUE(setup_read_config());
    setup_config.chosen_video_mode = {800, 600, 256, 0};
    EXPECT_TRUE(setup_write_config());
    EXPECT_EQ(read_file("vurda.cfg"), "R800x600x256 0\nL0\n");
}

TEST_F(SetupConfig, LongLinesAndManyLinesAreKept)
{
    std::string text = "L0\n" + std::string(700, 'K') + "\n";
    for (int i = 0; i < 150; ++i)
        text += "X" + std::to_string(i) + "\n";
    write_file("vurda.cfg", text);
    ASSERT_TRUE(setup_read_config());
    ASSERT_TRUE(setup_write_config());
    EXPECT_EQ(read_file("vurda.cfg"), "R320x200x256 0\n" + text);
}

TEST_F(SetupConfig, LinesWithANulByteComeBackWhole)
{
    const std::string text = std::string("L0\nM9\0tail\nX", 12) + std::string(1, '\0') + "Y\n";
    write_file("vurda.cfg", text);
    ASSERT_TRUE(setup_read_config());
    ASSERT_TRUE(setup_write_config());
    EXPECT_EQ(read_file("vurda.cfg"), "R320x200x256 0\n" + text);
}

// The R and L lines end as the file's lines do: a file has one line end.
// The first line that has an end gives it; a file that shows none (new,
// or one line without an end) gets CR LF, as the shipped file has.
TEST_F(SetupConfig, TheRAndLLinesEndAsTheFilesLinesDo)
{
    const struct {
        const char* file;  // nullptr: no file
        const char* written;
    } cases[] = {
        {"R640x480x65536 0\r\nM9\r\nS9\r\nFMV=ON\r\nPATH=\r\nL0\r\n",
         "R320x200x256 0\r\nL0\r\nM9\r\nS9\r\nFMV=ON\r\nPATH=\r\n"},
        {"M9\r\nL1\nV2", "R320x200x256 0\r\nL1\r\nM9\r\nV2"},
        {"L1\nM9\r\n", "R320x200x256 0\nL1\nM9\r\n"},
        {"M9", "R320x200x256 0\r\nL0\r\nM9"},
        {nullptr, "R320x200x256 0\r\nL1\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file ? c.file : "no file");
        std::filesystem::remove("vurda.cfg");
        if (c.file)
            write_file("vurda.cfg", c.file);
        ASSERT_TRUE(setup_read_config());
        ASSERT_TRUE(setup_write_config());
        EXPECT_EQ(read_file("vurda.cfg"), c.written);
    }
}

// A vurda.cfg that is a symbolic link stays one: the file at the end of
// its links is written (also when it is not there yet), and nothing is
// left beside the link.
TEST_F(SetupConfig, ALinkStaysALinkAndItsFileIsWritten)
{
    namespace fs = std::filesystem;
    const struct {
        const char* name;
        std::vector<std::pair<const char*, const char*>> links;  // link, what it holds
        const char* end;                                         // the file at the end of the links
        const char* before;                                      // its lines ("": not there)
        const char* written;
    } cases[] = {
        {"beside", {{"vurda.cfg", "mine.cfg"}}, "mine.cfg", "L0\r\nM9\r\n", "R640x480x256 0\r\nL0\r\nM9\r\n"},
        {"in a folder",
         {{"vurda.cfg", "keep/vurda.cfg"}},
         "keep/vurda.cfg",
         "L0\r\nM9\r\n",
         "R640x480x256 0\r\nL0\r\nM9\r\n"},
        {"chain",
         {{"vurda.cfg", "keep/first.cfg"}, {"keep/first.cfg", "../mine.cfg"}},
         "mine.cfg",
         "L0\nM9\n",
         "R640x480x256 0\nL0\nM9\n"},
        {"dangling", {{"vurda.cfg", "keep/new.cfg"}}, "keep/new.cfg", "", "R640x480x256 0\r\nL1\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all("keep");
        fs::remove("mine.cfg");
        fs::remove("vurda.cfg");
        fs::create_directory("keep");
        for (const auto& [link, to] : c.links)
            fs::create_symlink(to, link);
        if (*c.before)
            write_file(c.end, c.before);
        setup_read_config();
        setup_config.chosen_video_mode = {640, 480, 256, 0};
        ASSERT_TRUE(setup_write_config());
        for (const auto& [link, to] : c.links)
            EXPECT_TRUE(fs::is_symlink(link)) << link;
        EXPECT_EQ(read_file(c.end), c.written);
        EXPECT_FALSE(fs::exists("vurda.$$$"));
        EXPECT_FALSE(fs::exists("keep/vurda.$$$"));
    }
}

// A vurda.cfg that is a folder, or a link that leads back to itself,
// holds no settings and takes none: the read says so (the setup then shows
// its save-failure box) and the name stays as it was.
TEST_F(SetupConfig, ANameThatIsNoFileCannotBeSaved)
{
    namespace fs = std::filesystem;
    const struct {
        const char* name;
        void (*make)();
        bool (*still)();
    } cases[] = {
        {"folder", [] { fs::create_directory("vurda.cfg"); }, [] { return fs::is_directory("vurda.cfg"); }},
        {"loop", [] { fs::create_symlink("vurda.cfg", "vurda.cfg"); },
         [] { return fs::read_symlink("vurda.cfg") == "vurda.cfg"; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all("vurda.cfg");
        c.make();
        EXPECT_FALSE(setup_read_config());
        EXPECT_FALSE(setup_write_config());
        EXPECT_TRUE(c.still());
        EXPECT_FALSE(fs::exists("vurda.$$$"));
    }
}

// A vurda.cfg its user made read-only is left as it was, as a save that
// fails is: the setup then shows its save-failure box. Run as a user other
// than root (root may write any file).
TEST_F(SetupConfig, AReadOnlyFileIsLeftAsItWas)
{
    namespace fs = std::filesystem;
    const fs::perms read_only = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
    write_file("vurda.cfg", "R640x480x256 0\nL0\n");
    fs::permissions("vurda.cfg", read_only);
    ASSERT_TRUE(setup_read_config());
    setup_config.chosen_video_mode = {320, 200, 256, 0};
    const child_result run = run_in_child({.other_user = true}, [] { return setup_write_config() ? 1 : 0; });
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(read_file("vurda.cfg"), "R640x480x256 0\nL0\n");
    EXPECT_EQ(fs::status("vurda.cfg").permissions(), read_only);
    EXPECT_FALSE(fs::exists("vurda.$$$"));
}
