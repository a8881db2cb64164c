// wprpack: archives it creates are read by wpr_open and zopen byte for
// byte; list and extract show and restore what went in.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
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

// The listing shows a member name as the messages quote it: the bytes a
// terminal would act on are escapes.
TEST_F(packer, the_listing_escapes_member_names)
{
    write_file("in/E\x1b[2J", "one");
    write_file("in/T\tAB", "two");
    ASSERT_EQ(wprpack("create T.WPR in/E* in/T*"), 0);
    std::string listing;
    ASSERT_EQ(wprpack("list T.WPR", &listing), 0);
    EXPECT_NE(listing.find("E\\x1b[2J"), std::string::npos) << listing;
    EXPECT_NE(listing.find("T\\tAB"), std::string::npos) << listing;
    EXPECT_EQ(listing.find('\x1b'), std::string::npos) << listing;
    EXPECT_EQ(listing.find('\t'), std::string::npos) << listing;
}

// Where `wprpack list` sends its listing, lost on the way.
enum class lost_output { full_device, closed, reader_gone };

// Runs `wprpack list ARCHIVE` with its standard output lost as `how`
// (a reader gone with SIGPIPE ignored, as a shell that ignores it leaves
// it); its exit status (-1 when it did not exit), and in *said what it
// wrote on standard error.
int list_into_lost_output(lost_output how, const std::string& archive, std::string* said)
{
    int errors[2];
    int out[2] = {-1, -1};
    if (::pipe(errors) != 0 || (how == lost_output::reader_gone && ::pipe(out) != 0))
        return -1;
    if (out[0] >= 0)
        ::close(out[0]);  // the reader is gone before the first write
    const pid_t child = ::fork();
    if (child == 0) {
        ::dup2(errors[1], STDERR_FILENO);
        ::close(errors[0]);
        ::close(errors[1]);
        if (how == lost_output::full_device) {
            const int full = ::open("/dev/full", O_WRONLY);
            ::dup2(full, STDOUT_FILENO);
            ::close(full);
        } else if (how == lost_output::closed) {
            ::close(STDOUT_FILENO);
        } else {
            std::signal(SIGPIPE, SIG_IGN);
            ::dup2(out[1], STDOUT_FILENO);
            ::close(out[1]);
        }
        ::execl(WPRPACK, WPRPACK, "list", archive.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(errors[1]);
    if (out[1] >= 0)
        ::close(out[1]);
    said->clear();
    char buffer[256];
    for (ssize_t n; (n = ::read(errors[0], buffer, sizeof buffer)) > 0;)
        said->append(buffer, size_t(n));
    ::close(errors[0]);
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

// A listing that does not reach its reader is a failure that says why,
// whether it is lost at the close (a short listing) or at a write while
// the listing is made (one longer than the output's buffer).
TEST_F(packer, a_lost_listing_fails_and_says_why)
{
    if (!fs::exists("/dev/full"))
        GTEST_SKIP() << "no /dev/full";
    write_file("in/A.TXT", "a");
    ASSERT_EQ(wprpack("create SHORT.WPR in/A.TXT"), 0);
    std::string args = "create LONG.WPR";
    for (int i = 0; i < 400; ++i) {
        write_file("in/M" + std::to_string(i), "m");
        args += " in/M" + std::to_string(i);
    }
    ASSERT_EQ(wprpack(args), 0);
    std::string listing;
    ASSERT_EQ(wprpack("list LONG.WPR", &listing), 0);
    ASSERT_GT(listing.size(), 8192u);
    const struct {
        const char* name;
        lost_output how;
        const char* reason;
    } cases[] = {
        {"a full device", lost_output::full_device, "No space left on device"},
        {"a closed output", lost_output::closed, "Bad file descriptor"},
        {"a pipe whose reader is gone", lost_output::reader_gone, "Broken pipe"},
    };
    for (const auto& c : cases) {
        for (const char* archive : {"SHORT.WPR", "LONG.WPR"}) {
            SCOPED_TRACE(std::string(c.name) + ", " + archive);
            std::string said;
            EXPECT_EQ(list_into_lost_output(c.how, archive, &said), 1);
            EXPECT_EQ(said, std::string("wprpack: cannot write standard output: ") + c.reason + "\n");
        }
    }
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
