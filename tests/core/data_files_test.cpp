// The game's files in a per-user folder over the installed data: reads
// fall through to the installed folder, writes stay in the current one
// and never change an installed file.
#include <stdlib.h>
#include <sys/resource.h>
#include <zlib.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/resource.h"
#include "host/data_files.h"
#include "host/host.h"
#include "tests/support/test_files.h"

namespace {

namespace fs = std::filesystem;

// Every file below a folder with its bytes.
std::map<std::string, std::string> snapshot(const std::string& folder)
{
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        files[fs::relative(entry.path(), folder).string()] = entry.is_regular_file() ? read_file(entry.path()) : "/";
    return files;
}

std::string read_through(const char* name)
{
    FILE* f = dos_fopen(name, "rb");
    if (!f)
        return "(none)";
    std::string text;
    for (int c; (c = std::fgetc(f)) != EOF;)
        text += char(c);
    std::fclose(f);
    return text;
}

// Files grow to `bytes` at most while it lives, as on a disk about to be
// full (the limit binds the superuser too): a write beyond it fails.
class file_size_limit {
public:
    explicit file_size_limit(rlim_t bytes) : handler_(std::signal(SIGXFSZ, SIG_IGN))
    {
        ::getrlimit(RLIMIT_FSIZE, &before_);
        rlimit limit = before_;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~file_size_limit()
    {
        ::setrlimit(RLIMIT_FSIZE, &before_);
        std::signal(SIGXFSZ, handler_);
    }
    file_size_limit(const file_size_limit&) = delete;
    file_size_limit& operator=(const file_size_limit&) = delete;

private:
    void (*handler_)(int);
    rlimit before_{};
};

class data_beneath : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const auto& [name, text] : std::map<std::string, std::string>{{"vurda.gam", "installed list"},
                                                                            {"vurda.cfg", "installed settings"},
                                                                            {"Worlds/World0.WPR", "archive"},
                                                                            {"scores.dat", "0123456789"}}) {
            fs::create_directories(fs::path(installed.path() + "/" + name).parent_path());
            write_file(installed.path() + "/" + name, text);
            // Installed read-only, as in a prefix the user cannot write.
            fs::permissions(installed.path() + "/" + name,
                            fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                            fs::perm_options::remove);
        }
        host_set_data_beneath(installed.path() + "/");
        before = snapshot(installed.path());
    }
    void TearDown() override
    {
        host_set_data_beneath("");
        EXPECT_EQ(snapshot(installed.path()), before) << "an installed file changed";
    }
    temp_directory installed;
    temp_directory user;
    std::map<std::string, std::string> before;
};

TEST_F(data_beneath, reads_find_the_installed_file_when_the_user_has_none)
{
    write_file("vurda.cfg", "my settings");
    const struct {
        const char* name;
        const char* read;
    } cases[] = {
        {"VURDA.GAM", "installed list"},        // beneath, whatever the case
        {"vurda.cfg", "my settings"},           // the user's own wins
        {"worlds/world0.wpr", "archive"},       // each element of a path
        {"none.txt", "(none)"},
        {"./vurda.gam", "installed list"},
    };
    for (const auto& row : cases)
        EXPECT_EQ(read_through(row.name), row.read) << row.name;
    // An absolute name is only ever itself.
    EXPECT_EQ(read_through((user.path() + "/vurda.gam").c_str()), "(none)");
    EXPECT_EQ(dos_local_path("VURDA.GAM"), "VURDA.GAM") << "nothing of the user's to remove";
}

TEST_F(data_beneath, writes_land_in_the_users_folder)
{
    const struct {
        const char* name;
        const char* mode;
        const char* wrote;
        const char* local;  // the user's file afterwards
    } cases[] = {
        {"vurda.gam", "wb", "new", "new"},             // replaced: starts empty
        {"SCORES.DAT", "r+b", "AB", "AB23456789"},     // updated: a copy first
        {"worlds/world0.hdr", "wb", "area", "area"},   // the folder is made here
        {"worlds/World0.WPR", "ab", "+", "archive+"},  // appended to a copy
    };
    for (const auto& row : cases) {
        FILE* f = dos_fopen(row.name, row.mode);
        ASSERT_NE(f, nullptr) << row.name;
        std::fputs(row.wrote, f);
        std::fclose(f);
        EXPECT_EQ(read_file(dos_local_path(row.name)), row.local) << row.name;
        EXPECT_EQ(read_through(row.name), row.local) << row.name;
        // A copy of a read-only installed file is the user's to write.
        const fs::perms mode = fs::status(dos_local_path(row.name)).permissions();
        EXPECT_NE(mode & fs::perms::owner_write, fs::perms::none) << row.name;
    }
    // The same through open(2) flags: a gzip member written into an
    // archive that is only installed goes to the user's copy.
    gzFile gz = gzopen_at("VURDA.CFG", "ab", 0);
    ASSERT_NE(gz, nullptr);
    gzclose(gz);
    EXPECT_GT(read_file("vurda.cfg").size(), std::string("installed settings").size());
}

// An update or an append of a file that is only installed needs its copy
// here: when the copy cannot be made, the open fails (with the copy's
// reason) rather than start an empty file in the installed one's place,
// and no part of the copy stays to pass for the user's file later.
TEST_F(data_beneath, an_open_that_needs_a_copy_fails_without_it)
{
    {
        const file_size_limit full_disk(4);
        const struct {
            const char* name;
            const char* mode;
            bool opens;
        } cases[] = {
            {"SCORES.DAT", "r+b", false},
            {"worlds/World0.WPR", "ab", false},
            {"vurda.gam", "wb", true},  // replaced: needs no copy
        };
        for (const auto& row : cases) {
            errno = 0;
            FILE* f = dos_fopen(row.name, row.mode);
            EXPECT_EQ(f != nullptr, row.opens) << row.name;
            if (f)
                std::fclose(f);
            else
                EXPECT_EQ(errno, EFBIG) << row.name;
        }
        // The same through open(2) flags.
        gzFile gz = gzopen_at("VURDA.CFG", "ab", 0);
        EXPECT_EQ(gz, nullptr);
        if (gz)
            gzclose(gz);
    }
    EXPECT_EQ(snapshot(user.path()),
              (std::map<std::string, std::string>{{"Worlds", "/"}, {"vurda.gam", ""}}));
    EXPECT_EQ(read_through("scores.dat"), "0123456789");
}

TEST_F(data_beneath, folder_entries_merge_both_folders)
{
    write_file("VURDA.GAM", "mine");
    write_file("player.lst", "ANNA\n");
    EXPECT_EQ(host_folder_entries(""),
              (std::vector<std::string>{"VURDA.GAM", "Worlds", "player.lst", "scores.dat", "vurda.cfg"}));
    EXPECT_EQ(host_folder_entries("WORLDS"), (std::vector<std::string>{"World0.WPR"}));
}

// $XDG_DATA_HOME/vurda, else ~/.local/share/vurda; a relative setting is
// not taken.
TEST(user_data_folder, follows_the_environment)
{
    const std::string home = getenv("HOME") ? getenv("HOME") : "";
    const std::string data = getenv("XDG_DATA_HOME") ? getenv("XDG_DATA_HOME") : "";
    const struct {
        const char* xdg;
        const char* home;
        const char* folder;
    } cases[] = {
        {"/data", "/home/u", "/data/vurda"},
        {"", "/home/u", "/home/u/.local/share/vurda"},
        {"relative", "/home/u", "/home/u/.local/share/vurda"},
        {"", "", ""},
    };
    for (const auto& row : cases) {
        ::setenv("XDG_DATA_HOME", row.xdg, 1);
        ::setenv("HOME", row.home, 1);
        EXPECT_EQ(host_user_data_folder(), row.folder) << row.xdg << " " << row.home;
    }
    ::setenv("HOME", home.c_str(), 1);
    if (data.empty())
        ::unsetenv("XDG_DATA_HOME");
    else
        ::setenv("XDG_DATA_HOME", data.c_str(), 1);
}

}  // namespace
