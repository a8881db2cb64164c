// wprpack: archives it creates are read by wpr_open and zopen byte for
// byte; list and extract show and restore what went in.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/resource.h"
#include "tests/tools/tool_files.h"

namespace {

namespace fs = std::filesystem;

// Exit status of wprpack with the arguments; its standard output in *out.
int wprpack(const std::string& args, std::string* out = nullptr)
{
    std::string text;
    const int status = command_output(std::string(WPRPACK) + " " + args + " 2>/dev/null", &text);
    if (out)
        *out = text;
    return status;
}

class packer : public ::testing::Test {
protected:
    void SetUp() override
    {
        fs::create_directories("in");
        search_path_default();
    }
    void TearDown() override { resource_reset(); }

private:
    temp_directory folder_;
};

TEST_F(packer, created_archive_reads_back_through_zopen)
{
    std::mt19937 gen(7);
    std::string big(300000, 0);
    for (char& c : big)
        c = static_cast<char>(gen());
    const std::vector<std::pair<std::string, std::string>> files = {
        {"ROOM1.RAT", "ROOM 1\r\nLINK 2\r\n"},
        {"Sound.Wav", "RIFF...."},
        {"TEX.BIN", big},
        {"EMPTY.TXT", ""},
    };
    std::string args = "create MAIN.WPR";
    for (const auto& [name, data] : files) {
        write_file(fs::path("in") / name, data);
        args += " in/" + name;
    }
    ASSERT_EQ(wprpack(args), 0);
    resource_state.main_archive = wpr_open("main.wpr");
    ASSERT_EQ(resource_state.main_archive->count, 4);
    for (const auto& [name, data] : files) {
        zfile* f = zopen(name.c_str(), "rb");
        ASSERT_NE(f, nullptr) << name;
        EXPECT_EQ(std::string(reinterpret_cast<char*>(f->start), f->size), data) << name;
        zclose(f);
    }

    std::string listing;
    ASSERT_EQ(wprpack("list MAIN.WPR", &listing), 0);
    EXPECT_NE(listing.find("ROOM1.RAT"), std::string::npos);
    EXPECT_NE(listing.find("Sound.Wav"), std::string::npos);
    EXPECT_NE(listing.find("300000"), std::string::npos);

    ASSERT_EQ(wprpack("extract MAIN.WPR out"), 0);  // makes the folder
    for (const auto& [name, data] : files)
        EXPECT_EQ(read_file(fs::path("out") / name), data) << name;
}

TEST_F(packer, refuses_what_the_format_cannot_hold)
{
    write_file("in/A_NAME_OF_16_CHS", "x");
    write_file("in/OK.TXT", "x");
    const struct {
        std::string args;
        int status;
    } cases[] = {
        {"", 2},
        {"create ONLY.WPR", 2},
        {"bogus A B", 2},
        {"create OUT.WPR in/A_NAME_OF_16_CHS", 1},
        {"create OUT.WPR in/MISSING.TXT", 1},
        {"list NONE.WPR", 1},
        {"list in/OK.TXT", 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(wprpack(c.args), c.status) << c.args;
    EXPECT_FALSE(fs::exists("OUT.WPR"));
}

TEST_F(packer, bad_inputs_fail_cleanly_and_leave_the_old_archive)
{
    write_file("in/A.TXT", "a");
    write_file("in/B.TXT", "b");
    fs::create_directories("in/sub");
    write_file("in/sub/a.txt", "other a");
    ASSERT_EQ(wprpack("create OLD.WPR in/A.TXT"), 0);
    const std::string old_archive = read_file("OLD.WPR");
    const char* cases[] = {
        "create OLD.WPR in/A.TXT in/sub",          // a directory
        "create OLD.WPR in/A.TXT in/MISSING.TXT",  // a missing file
        "create OLD.WPR in/A.TXT in/sub/a.txt",    // the same member name twice
        "create OLD.WPR in/B.TXT in/B.TXT",
        "create in/sub in/A.TXT",  // the archive path is a directory
    };
    for (const char* args : cases) {
        EXPECT_EQ(wprpack(args), 1) << args;
        EXPECT_EQ(read_file("OLD.WPR"), old_archive) << args;
    }
    for (const auto& entry : fs::recursive_directory_iterator("."))
        EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();
}

// A member name quoted in a message shows the bytes a terminal would not
// print as escapes.
TEST_F(packer, member_names_in_messages_are_escaped)
{
    fs::create_directories("in/sub");
    write_file("in/E\x1b[2J", "one");
    write_file("in/sub/e\x1b[2J", "two");
    std::string said;
    EXPECT_EQ(command_output(std::string(WPRPACK) + " create T.WPR in/E* in/sub/e* 2>&1", &said), 1);
    EXPECT_NE(said.find("\\x1b[2J (names ignore case)"), std::string::npos) << said;
    EXPECT_EQ(said.find('\x1b'), std::string::npos) << said;
}

// extract makes DIR with every missing folder above it, and each member
// is a new file in DIR: a symbolic link planted there under a member's
// name is replaced, never written through to a file outside.
TEST_F(packer, extract_makes_the_whole_path_and_writes_only_inside_it)
{
    write_file("in/A.TXT", "member a");
    ASSERT_EQ(wprpack("create T.WPR in/A.TXT"), 0);
    const struct {
        const char* name;
        const char* dir;
        const char* planted;  // what a link DIR/A.TXT leads to, if any
    } cases[] = {
        {"a path whose folders are all missing", "a/b/c", nullptr},
        {"a link to a file outside", "out", "../outside.txt"},
        {"a link to a file not yet there", "out", "../made.txt"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all("a");
        fs::remove_all("out");
        fs::remove("made.txt");
        write_file("outside.txt", "NOT YOURS");
        if (c.planted) {
            fs::create_directory(c.dir);
            fs::create_symlink(c.planted, fs::path(c.dir) / "A.TXT");
        }
        EXPECT_EQ(wprpack(std::string("extract T.WPR ") + c.dir), 0);
        const fs::path member = fs::path(c.dir) / "A.TXT";
        EXPECT_FALSE(fs::is_symlink(member));
        EXPECT_EQ(read_file(member), "member a");
        EXPECT_EQ(read_file("outside.txt"), "NOT YOURS");
        EXPECT_FALSE(fs::exists("made.txt"));
    }
}

TEST_F(packer, damaged_archives_are_reported)
{
    write_file("in/A.TXT", std::string(5000, 'a'));
    write_file("in/B.TXT", "b");
    ASSERT_EQ(wprpack("create T.WPR in/A.TXT in/B.TXT"), 0);
    const std::string whole = read_file("T.WPR");
    write_file("CUT.WPR", whole.substr(0, 64 + 40));
    EXPECT_EQ(wprpack("list CUT.WPR"), 1);
    write_file("SHORT.WPR", whole.substr(0, whole.size() - 20));
    fs::create_directory("out");
    EXPECT_EQ(wprpack("extract SHORT.WPR out"), 1);
}

}  // namespace
