// The setup's reading and writing of vurda.cfg.
#include <filesystem>

#include "setup/config.h"
#include "setup/setup.h"
#include "setup/texts.h"
#include "setup_fixture.h"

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
    EXPECT_EQ(read_file("vurda.cfg"), "R320x200x256 0\nL1\n");
}

TEST_F(SetupConfig, LanguageOutsideTheTablesIsEnglishAndWrittenAsL0)
{
    // Each file's L line, the language the setup runs in, the L line it writes.
    const struct {
        const char* file;
        int language;
        const char* written;
    } cases[] = {
        {"L3\r\nM9\r\n", 0, "R320x200x256 0\nL0\nM9\r\n"},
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
    EXPECT_EQ(read_file("vurda.cfg"), "R320x200x256 0\nL0\n");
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
