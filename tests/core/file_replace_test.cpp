// Files replaced whole, by the game's saves and the tools' one writer: a
// file its user may not write stays as it was, root saves any, the owner
// and permissions stay, and nothing but the file named is written.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "base/whole_file.h"
#include "host/file_replace.h"
#include "tests/support/child_run.h"
#include "tests/support/test_files.h"

namespace {

namespace fs = std::filesystem;

constexpr fs::perms READ_ONLY = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;

}  // namespace

// A user (not root) saves in a folder of their own: a file they made
// read-only, also one a link leads to, is left as it was, with no new file
// beside it; a read-only new file a killed save left stops no save.
TEST(file_replace, a_file_its_user_may_not_write_is_left_as_it_was)
{
    const struct {
        const char* name;
        std::vector<std::pair<const char*, const char*>> links;  // link, what it holds
        const char* file;                                        // the file the name stands for
        const char* leftover;                                    // a read-only new file there, or null
        bool saved;
    } cases[] = {
        {"a read-only file", {}, "saved.txt", nullptr, false},
        {"a read-only file behind a link", {{"saved.txt", "keep/real.txt"}}, "keep/real.txt", nullptr, false},
        {"a writable file", {}, "saved.txt", nullptr, true},
        {"a read-only leftover of a killed save", {}, "saved.txt", "saved.txt.new", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        temp_directory folder;
        fs::create_directory("keep");
        for (const auto& [link, to] : c.links)
            fs::create_symlink(to, link);
        write_file(c.file, "OLD");
        if (!c.saved)
            fs::permissions(c.file, READ_ONLY);
        if (c.leftover) {
            write_file(c.leftover, "HALF");
            fs::permissions(c.leftover, READ_ONLY);
        }
        const child_result run = run_in_child(
            {.other_user = true}, [] { return host_save_file("saved.txt", ".new", "NEW") ? 1 : 0; });
        EXPECT_EQ(run.status, c.saved ? 1 : 0);
        EXPECT_EQ(read_file(c.file), c.saved ? "NEW" : "OLD");
        if (!c.saved) {
            EXPECT_EQ(fs::status(c.file).permissions(), READ_ONLY);
        }
        EXPECT_FALSE(fs::exists(std::string(c.file) + ".new"));
        for (const auto& [link, to] : c.links)
            EXPECT_TRUE(fs::is_symlink(link)) << link;
    }
}

// Root may write any file: a read-only file of another user is replaced,
// and stays that user's and read-only.
TEST(file_replace, root_saves_a_read_only_file_that_stays_its_owners)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root";
    temp_directory folder;
    write_file("saved.txt", "OLD");
    fs::permissions("saved.txt", READ_ONLY);
    ASSERT_EQ(::chown("saved.txt", 65534, 65534), 0);
    EXPECT_TRUE(host_save_file("saved.txt", ".new", "NEW"));
    EXPECT_EQ(read_file("saved.txt"), "NEW");
    struct stat info {};
    ASSERT_EQ(::stat("saved.txt", &info), 0);
    EXPECT_EQ(info.st_uid, 65534u);
    EXPECT_EQ(info.st_gid, 65534u);
    EXPECT_EQ(fs::status("saved.txt").permissions(), READ_ONLY);
}

// Both ways to the one writer (a save with its own new-file suffix, a
// tool's output under a name of its own) replace OUT and only OUT: its
// mode stays, a symbolic link planted at the new file's name is not
// followed, a user's own OUT.tmp stays (the tools' writer), OUT that is a
// link stays one, and a pipe named OUT is not replaced.
TEST(file_replace, the_file_named_is_replaced_and_nothing_else)
{
    using writer = std::function<bool(std::string_view)>;
    const struct {
        const char* name;
        writer write;
        const char* new_name;  // the fixed name of its new file, if any
    } writers[] = {
        {"a save", [](std::string_view bytes) { return host_save_file("OUT", ".tmp", bytes); }, "OUT.tmp"},
        {"a tool's output", [](std::string_view bytes) { return replace_whole_file("OUT", bytes).empty(); },
         nullptr},
    };
    const fs::perms private_file = fs::perms::owner_read | fs::perms::owner_write;
    const struct {
        const char* name;
        bool tools_only;
        std::function<void()> prepare;
        std::function<void()> check;
    } cases[] = {
        {"a private file stays private", false,
         [&] {
             write_file("OUT", "OLD");
             fs::permissions("OUT", private_file);
         },
         [&] {
             EXPECT_EQ(read_file("OUT"), "NEW");
             EXPECT_EQ(fs::status("OUT").permissions(), private_file);
         }},
        {"a link planted at OUT.tmp is not followed", false,
         [] {
             write_file("outside.txt", "NOT YOURS");
             write_file("OUT", "OLD");
             fs::create_symlink("outside.txt", "OUT.tmp");
         },
         [] {
             EXPECT_EQ(read_file("outside.txt"), "NOT YOURS");
             EXPECT_FALSE(fs::is_symlink("OUT"));
             EXPECT_EQ(read_file("OUT"), "NEW");
         }},
        {"a user's own OUT.tmp stays", true,
         [] {
             write_file("OUT", "OLD");
             write_file("OUT.tmp", "MINE");
         },
         [] {
             EXPECT_EQ(read_file("OUT.tmp"), "MINE");
             EXPECT_EQ(read_file("OUT"), "NEW");
         }},
        {"OUT that is a link stays one", false,
         [] {
             fs::create_directory("keep");
             write_file("keep/real", "OLD");
             fs::create_symlink("keep/real", "OUT");
         },
         [] {
             EXPECT_TRUE(fs::is_symlink("OUT"));
             EXPECT_EQ(read_file("keep/real"), "NEW");
         }},
    };
    for (const auto& w : writers)
        for (const auto& c : cases) {
            if (c.tools_only && w.new_name)
                continue;
            SCOPED_TRACE(std::string(w.name) + ": " + c.name);
            temp_directory folder;
            c.prepare();
            const std::vector<fs::path> before(fs::directory_iterator("."), {});
            EXPECT_TRUE(w.write("NEW"));
            c.check();
            for (const auto& entry : fs::directory_iterator("."))
                EXPECT_TRUE(entry.path() == "./OUT" || std::ranges::count(before, entry.path()) == 1)
                    << "left behind: " << entry.path();
        }
    for (const auto& w : writers) {
        SCOPED_TRACE(std::string(w.name) + ": a pipe");
        temp_directory folder;
        ASSERT_EQ(::mkfifo("OUT", 0600), 0);
        EXPECT_FALSE(w.write("NEW"));
        EXPECT_TRUE(fs::is_fifo(fs::symlink_status("OUT")));
        EXPECT_EQ(std::vector<fs::path>(fs::directory_iterator("."), {}).size(), 1u);
    }
}
