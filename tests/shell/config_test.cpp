// vurda.cfg: the reader's table of lines, its fatal lines, and the
// writer's file.
// Tables here are laid out by hand; the formatter leaves this file alone.
// clang-format off
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "core/resource.h"
#include "graphics/video/vidsys_state.h"
#include "platform/common/actions.h"
#include "platform/common/common_state.h"
#include "shell/config.h"
#include "shell/movie.h"
#include "shell/shell_reset.h"
#include "shell/startup.h"
#include "shell/unfinished_saves.h"
#include "tests/support/child_run.h"
#include "tests/support/exit_trap.h"
#include "tests/support/test_files.h"

namespace {

void fresh_video()
{
    vidsys_reset();
}

// Everything the reader sets, back at its start values.
void fresh_settings()
{
    fresh_video();
    shell_reset();
    resource_reset();
    platform_common.game_language = 0;
}

class Config : public ::testing::Test {
protected:
    void SetUp() override
    {
        fresh_settings();
        std::remove(CONFIG_FILE_NAME);
    }
    void TearDown() override
    {
        std::remove(CONFIG_FILE_NAME);
        fresh_settings();
    }
};

struct movie_mode {
    int width, height, flag;
};

movie_mode current_movie_mode()
{
    movie_mode m{};
    movie_mode_get(&m.width, &m.height, &m.flag);
    return m;
}

struct read_case {
    const char* name;
    const char* text;
    int width, height, colours;
    int music, sound, movies;
    const char* path;
    int language;
    int texture_kb;
    movie_mode movie;
};

const read_case reads[] = {
    {"only an R line, page flip asked", "R640x480x256 1\n", 640, 480, 256, 9, 9, 1, "", 0, 0, {0, 0, 1}},
    {"lower-case key", "r320x200x256 0\n", 320, 200, 256, 9, 9, 1, "", 0, 0, {0, 0, 1}},
    {"every line", "R800x600x65536 0\nM3\nS0x7\nFMV=OFF\nPATH=/data/x\nL1\nK4096\nV640x480x256 1", 800, 600,
     65536, 3, 7, 0, "/data/x", 1, 4096, {640, 480, 1}},
    {"octal volume", "R320x200x256 0\nM010\n", 320, 200, 256, 8, 9, 1, "", 0, 0, {0, 0, 1}},
    {"FMV on in lower case is off", "R320x200x256 0\nFMV=on\n", 320, 200, 256, 9, 9, 0, "", 0, 0, {0, 0, 1}},
    {"V with width 0 ignored", "R320x200x256 0\nV000x000x256 0", 320, 200, 256, 9, 9, 1, "", 0, 0, {0, 0, 1}},
    {"V with three values ignored", "R320x200x256 0\nV640x480x256\n", 320, 200, 256, 9, 9, 1, "", 0, 0, {0, 0, 1}},
    {"language out of range is 0", "R320x200x256 0\nL7\n", 320, 200, 256, 9, 9, 1, "", 0, 0, {0, 0, 1}},
    {"volumes held to the slider's", "R320x200x256 0\nM2147483647\nS-2147483648\n", 320, 200, 256, 10, 0, 1, "", 0,
     0, {0, 0, 1}},
    {"numbers past the int held to it", "R320x200x256 0\nM99999999999\nS-0x80000001\nK99999999999\n", 320, 200, 256,
     10, 0, 1, "", 0, 2147483647, {0, 0, 1}},
    {"unknown lines and CR LF", "R320x200x32768 0\r\nQ what\r\nM5\r\n", 320, 200, 32768, 5, 9, 1, "", 0, 0, {0, 0, 1}},
    {"line longer than the buffer: its rest is dropped", nullptr, 320, 200, 256, 9, 9, 1, nullptr, 0, 0, {0, 0, 1}},
};

TEST_F(Config, ReadTable)
{
    const std::string long_path(300, 'p');
    for (const read_case& c : reads) {
        SCOPED_TRACE(c.name);
        SetUp();
        const std::string text = c.text ? c.text : "R320x200x256 0\nPATH=" + long_path + "\nL0\n";
        write_file(CONFIG_FILE_NAME, text);
        exit_trap trap;
        ASSERT_NO_THROW(read_config_file());
        EXPECT_EQ(vidsys.width, c.width);
        EXPECT_EQ(vidsys.height, c.height);
        EXPECT_EQ(vidsys.colours, c.colours);
        EXPECT_EQ(vidsys.flag, 0) << "the DOS game never flips pages";
        EXPECT_EQ(game_config.music_volume, c.music);
        EXPECT_EQ(game_config.sound_volume, c.sound);
        EXPECT_EQ(game_config.movies_on, c.movies);
        if (c.path)
            EXPECT_STREQ(resource_state.data_path, c.path);
        else
            EXPECT_EQ(std::string(resource_state.data_path), std::string(CONFIG_LINE_SIZE - 6, 'p'));
        EXPECT_EQ(game_config.language, c.language);
        EXPECT_EQ(platform_common.game_language, c.language);
        EXPECT_EQ(startup_flags.texture_memory_kb, c.texture_kb);
        const movie_mode m = current_movie_mode();
        EXPECT_EQ(m.width, c.movie.width);
        EXPECT_EQ(m.height, c.movie.height);
        EXPECT_EQ(m.flag, c.movie.flag);
    }
}

// A NUL byte cuts the text of its own line; the line after it is read
// all the same.
struct nul_line_case {
    const char* name;
    std::string text;
    int width, music, movies;
};

TEST_F(Config, NulByteKeepsTheNextLine)
{
    using namespace std::string_literals;
    const nul_line_case cases[] = {
        {"before the R line", "#\0x\nR640x480x256 0\n"s, 640, 9, 1},
        {"before FMV", "R320x200x256 0\n#\0\nFMV=OFF\n"s, 320, 9, 0},
        {"inside a kept line, before M", "R320x200x256 0\nQab\0cd\nM3\n"s, 320, 3, 1},
        {"at the start of a line", "\0\nR800x600x256 0\nM4\n"s, 800, 4, 1},
    };
    for (const nul_line_case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        write_file(CONFIG_FILE_NAME, c.text);
        exit_trap trap;
        ASSERT_NO_THROW(read_config_file());
        EXPECT_EQ(vidsys.width, c.width);
        EXPECT_EQ(game_config.music_volume, c.music);
        EXPECT_EQ(game_config.movies_on, c.movies);
    }
}

struct config_fatal_case {
    const char* text;   // null: no file
    const char* message;
};

const config_fatal_case config_fatals[] = {
    {nullptr, "read_config_file: VURDA.CFG configuration file not found!"},
    {"M5\nS5\n", "read_config_file: Outdated VURDA.CFG configuration file!\nfile vurda.cfg"},
    {"", "read_config_file: Outdated VURDA.CFG configuration file!\nfile vurda.cfg"},
    {"R320x200x16 0\n", "read_config_file: Invalid line: R320x200x16 0\n\nfile vurda.cfg line 1"},
    {"R1024x768x256 0\n", "read_config_file: Invalid line: R1024x768x256 0\n\nfile vurda.cfg line 1"},
    {"R300x200x256 0\n", "read_config_file: Invalid line: R300x200x256 0\n\nfile vurda.cfg line 1"},
    {"R640x768x256 0\n", "read_config_file: Invalid line: R640x768x256 0\n\nfile vurda.cfg line 1"},
    {"Rgarbage\n", "read_config_file: Invalid line: Rgarbage\n\nfile vurda.cfg line 1"},
    {"R4294967616x200x256 0\n", "read_config_file: Invalid line: R4294967616x200x256 0\n\nfile vurda.cfg line 1"},
    {"R320x200x256 0\nV99999999999x480x256 1",
     "read_config_file: Invalid line: V99999999999x480x256 1\nfile vurda.cfg line 2"},
    {"R320x200x256 0\nV640x480x32768 0",
     "read_config_file: Invalid line: V640x480x32768 0\nfile vurda.cfg line 2"},
    {"R320x200x256 0\nV200x480x256 0",
     "read_config_file: Invalid line: V200x480x256 0\nfile vurda.cfg line 2"},
};

TEST_F(Config, FatalLines)
{
    for (const config_fatal_case& c : config_fatals) {
        SCOPED_TRACE(c.text ? c.text : "(no file)");
        SetUp();
        if (c.text)
            write_file(CONFIG_FILE_NAME, c.text);
        const trapped_exit e = run_to_exit([] { read_config_file(); });
        EXPECT_EQ(e.code, 1);
        EXPECT_EQ(e.message, c.message);
    }
}

// A line past the 255-byte cut keeps its first 255 bytes and drops the
// rest of it: the rest is never read as the next line, and the lines
// after it keep their numbers.
TEST_F(Config, LongLineIsCutAndTheNextLineKeepsItsNumber)
{
    const std::string long_line = "Q" + std::string(299, 'x');
    const struct {
        std::string text;
        const char* message;
    } rows[] = {
        {long_line + "\r\nR320x200x16 0\r\n",
         "read_config_file: Invalid line: R320x200x16 0\n\nfile vurda.cfg line 2"},
        {"R320x200x256 0\n" + long_line + "\nV640x480x32768 0\n",
         "read_config_file: Invalid line: V640x480x32768 0\n\nfile vurda.cfg line 3"},
    };
    for (const auto& r : rows) {
        SetUp();
        write_file(CONFIG_FILE_NAME, r.text);
        const trapped_exit e = run_to_exit([] { read_config_file(); });
        EXPECT_EQ(e.message, r.message);
    }
    SetUp();
    write_file(CONFIG_FILE_NAME, long_line + "\r\nR320x200x256 0\r\nM7\r\n");
    exit_trap trap;
    ASSERT_NO_THROW(read_config_file());
    EXPECT_EQ(vidsys.width, 320);
    EXPECT_EQ(game_config.music_volume, 7);
    ASSERT_EQ(game_config.kept_lines.size(), 1u);
    EXPECT_EQ(game_config.kept_lines[0], long_line.substr(0, CONFIG_LINE_SIZE - 1));
}

// A damaged line is quoted with its unprintable bytes escaped and never
// cut at a NUL; its line end is no part of the quote. The log names the
// file of a line it skips.
struct quoted_line_case {
    const char* name;
    std::string text;
    const char* fatal;  // null: the read goes on
    const char* log;    // the last line the read logs when it goes on
};

TEST_F(Config, DamagedLinesAreQuotedEscaped)
{
    using namespace std::string_literals;
    const quoted_line_case cases[] = {
        {"tab inside an R line", "R640x\t80x65536 0\n"s,
         "read_config_file: Invalid line: R640x\\t80x65536 0\n\nfile vurda.cfg line 1", nullptr},
        {"a CR alone ends an R line", "R640x\r80x65536 0\n"s,
         "read_config_file: Invalid line: R640x\n\nfile vurda.cfg line 1",
         nullptr},
        {"NUL inside an R line", "R640x480x16\0 0\n"s,
         "read_config_file: Invalid line: R640x480x16\\x00 0\n\nfile vurda.cfg line 1", nullptr},
        {"CR LF line end", "R640x480x16 0\r\n"s,
         "read_config_file: Invalid line: R640x480x16 0\n\nfile vurda.cfg line 1", nullptr},
        {"bytes of a V line", "R320x200x256 0\nV640x480x32768 0\x1b[2J"s,
         "read_config_file: Invalid line: V640x480x32768 0\\x1b[2J\nfile vurda.cfg line 2", nullptr},
        {"an unknown line", "R320x200x256 0\r\nQ\x1b[1mx\0y\xff\r\n"s, nullptr,
         "read_config_file: Ignoring line: 'Q\\x1b[1mx\\x00y\\xff' in vurda.cfg\n"},
    };
    for (const quoted_line_case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        write_file(CONFIG_FILE_NAME, c.text);
        if (c.fatal) {
            EXPECT_FATAL(read_config_file(), c.fatal);
            continue;
        }
        exit_trap trap;
        testing::internal::CaptureStdout();
        read_config_file();
        const std::string log = testing::internal::GetCapturedStdout();
        EXPECT_TRUE(log.ends_with(c.log)) << log;
    }
}

// The writer keeps the lines it does not write (K and unknown keys) in
// their order and the language it read, ends with the V line without a
// line feed, and its file reads back the same.
TEST_F(Config, WriteKeepsLinesAndReadsBack)
{
    write_file(CONFIG_FILE_NAME, "R640x480x65536 1\nK2048\nM4\nXkeep me\nS6\nFMV=OFF\nPATH=data\nL1\n"
                                 "V320x240x256 1");
    exit_trap trap;
    read_config_file();
    write_config_file();
    EXPECT_EQ(read_file(CONFIG_FILE_NAME), "R640x480x65536 0\nM4\nS6\nFMV=OFF\nPATH=data\nL1\nK2048\n"
                                           "Xkeep me\nV320x240x256 1");
    EXPECT_FALSE(std::filesystem::exists(std::string(CONFIG_FILE_NAME) + ".new"));
    fresh_video();
    read_config_file();
    EXPECT_EQ(vidsys.width, 640);
    EXPECT_EQ(game_config.music_volume, 4);
    EXPECT_EQ(game_config.sound_volume, 6);
    EXPECT_EQ(game_config.movies_on, 0);
    EXPECT_EQ(game_config.language, 1);
    EXPECT_EQ(startup_flags.texture_memory_kb, 2048);
    EXPECT_EQ(current_movie_mode().width, 320);
}

// A file that cannot be written leaves the old one as it was, and the log
// says so.
TEST_F(Config, FailedWriteKeepsTheOldFile)
{
    write_file(CONFIG_FILE_NAME, "R320x200x256 0\nM2\n");
    exit_trap trap;
    read_config_file();
    const std::string blocker = std::string(CONFIG_FILE_NAME) + ".new";
    std::filesystem::create_directory(blocker);
    testing::internal::CaptureStdout();
    write_config_file();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "configuration not saved: vurda.cfg\n");
    std::filesystem::remove(blocker);
    EXPECT_EQ(read_file(CONFIG_FILE_NAME), "R320x200x256 0\nM2\n");
}

// The lines the game writes end as the file's lines do: the first line
// that has an end gives it, and a file that shows none gets CR LF, as the
// shipped file has. Kept lines keep their own end; one whose end was cut
// off (by a NUL or its length) gets the file's. The V line has none.
TEST_F(Config, WrittenLinesEndAsTheFilesLinesDo)
{
    using namespace std::string_literals;
    const struct {
        const char* name;
        std::string file;
        std::string written;
    } cases[] = {
        {"CR LF", "R640x480x256 0\r\nM4\r\nXkeep\r\nL0\r\n"s,
         "R640x480x256 0\r\nM4\r\nS9\r\nFMV=ON\r\nPATH=\r\nL0\r\nXkeep\r\nV000x000x256 1"s},
        {"LF", "R640x480x256 0\nXkeep\n"s,
         "R640x480x256 0\nM9\nS9\nFMV=ON\nPATH=\nL0\nXkeep\nV000x000x256 1"s},
        {"no line end at all", "R640x480x256 0"s,
         "R640x480x256 0\r\nM9\r\nS9\r\nFMV=ON\r\nPATH=\r\nL0\r\nV000x000x256 1"s},
        {"CR alone", "R640x480x256 0\rXkeep\rM3\r"s,
         "R640x480x256 0\rM3\rS9\rFMV=ON\rPATH=\rL0\rXkeep\rV000x000x256 1"s},
        {"the first end counts", "R640x480x256 0\nXkeep\r\n"s,
         "R640x480x256 0\nM9\nS9\nFMV=ON\nPATH=\nL0\nXkeep\r\nV000x000x256 1"s},
        {"a kept line cut at a NUL", "R640x480x256 0\r\nQab\0cd\r\n"s,
         "R640x480x256 0\r\nM9\r\nS9\r\nFMV=ON\r\nPATH=\r\nL0\r\nQab\r\nV000x000x256 1"s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        write_file(CONFIG_FILE_NAME, c.file);
        exit_trap trap;
        testing::internal::CaptureStdout();
        read_config_file();
        write_config_file();
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(read_file(CONFIG_FILE_NAME), c.written);
    }
}

// A vurda.cfg that is a symbolic link stays one: the file at the end of
// its links is written, with the permissions it had, and no new file is
// left beside it or the link.
TEST_F(Config, ALinkStaysALinkAndItsFileIsWritten)
{
    namespace fs = std::filesystem;
    const struct {
        const char* name;
        std::vector<std::pair<const char*, const char*>> links;  // link, what it holds
        const char* end;                                         // the file at the end of the links
    } cases[] = {
        {"beside", {{"vurda.cfg", "mine.cfg"}}, "mine.cfg"},
        {"in a folder", {{"vurda.cfg", "keep/game.cfg"}}, "keep/game.cfg"},
        {"chain", {{"vurda.cfg", "keep/first.cfg"}, {"keep/first.cfg", "../mine.cfg"}}, "mine.cfg"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        temp_directory folder;
        fresh_settings();
        fs::create_directory("keep");
        for (const auto& [link, to] : c.links)
            fs::create_symlink(to, link);
        write_file(c.end, "R640x480x256 0\r\nM4\r\n");
        fs::permissions(c.end, fs::perms::owner_read | fs::perms::owner_write);  // kept too
        exit_trap trap;
        read_config_file();
        game_config.music_volume = 7;
        write_config_file();
        for (const auto& [link, to] : c.links)
            EXPECT_TRUE(fs::is_symlink(link)) << link;
        EXPECT_EQ(fs::status(c.end).permissions(), fs::perms::owner_read | fs::perms::owner_write);
        EXPECT_EQ(read_file(c.end), "R640x480x256 0\r\nM7\r\nS9\r\nFMV=ON\r\nPATH=\r\nL0\r\nV000x000x256 1");
        for (const char* leftover : {"vurda.cfg.new", "mine.cfg.new", "keep/game.cfg.new"})
            EXPECT_FALSE(fs::exists(leftover)) << leftover;
    }
}

// A save that cannot be made is never taken for one: the log says so and
// the name stays as it was, also when it has become a loop of links.
TEST_F(Config, ALoopOfLinksIsNotSaved)
{
    namespace fs = std::filesystem;
    temp_directory folder;
    write_file(CONFIG_FILE_NAME, "R320x200x256 0\nM2\n");
    exit_trap trap;
    read_config_file();
    fs::remove(CONFIG_FILE_NAME);
    fs::create_symlink(CONFIG_FILE_NAME, CONFIG_FILE_NAME);
    testing::internal::CaptureStdout();
    write_config_file();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "configuration not saved: vurda.cfg\n");
    EXPECT_TRUE(fs::is_symlink(CONFIG_FILE_NAME));
    EXPECT_EQ(fs::read_symlink(CONFIG_FILE_NAME).string(), CONFIG_FILE_NAME);
}

// A vurda.cfg its user made read-only, or the file it links to, is left
// as it was, as a save that fails is (run as a user other than root: root
// may write any file).
TEST_F(Config, AFileItsUserMayNotWriteIsNotSaved)
{
    namespace fs = std::filesystem;
    const fs::perms read_only = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
    for (const char* link_to : {static_cast<const char*>(nullptr), "keep/game.cfg"}) {
        SCOPED_TRACE(link_to ? link_to : "vurda.cfg");
        temp_directory folder;
        fs::create_directory("keep");
        const std::string file = link_to ? link_to : CONFIG_FILE_NAME;
        if (link_to)
            fs::create_symlink(link_to, CONFIG_FILE_NAME);
        write_file(file, "R320x200x256 0\nM2\n");
        fs::permissions(file, read_only);
        exit_trap trap;
        read_config_file();
        game_config.music_volume = 7;
        const child_result run = run_in_child({.other_user = true}, [] {
            write_config_file();
            return 0;
        });
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.output, "configuration not saved: vurda.cfg\n");
        EXPECT_EQ(read_file(file), "R320x200x256 0\nM2\n");
        EXPECT_EQ(fs::status(file).permissions(), read_only);
        EXPECT_FALSE(fs::exists(file + ".new"));
    }
}

// What a killed save left is gone at the next start: beside vurda.cfg,
// or beside the file it links to.
TEST_F(Config, StartRemovesAnUnfinishedSave)
{
    namespace fs = std::filesystem;
    const struct {
        const char* link_to;  // null: a plain vurda.cfg
        const char* leftover;
    } cases[] = {
        {nullptr, "vurda.cfg.new"},
        {"keep/game.cfg", "keep/game.cfg.new"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.leftover);
        temp_directory folder;
        fs::create_directory("keep");
        if (c.link_to) {
            fs::create_symlink(c.link_to, CONFIG_FILE_NAME);
            write_file(c.link_to, "R320x200x256 0\n");
        }
        write_file(c.leftover, "R320x200x256 0\n");
        unfinished_saves_remove();
        EXPECT_FALSE(fs::exists(c.leftover));
    }
}

} // namespace
