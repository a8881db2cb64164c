// Saved files replaced whole: a file its user may not write stays as it
// was, root saves any, and the owner and permissions stay.
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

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
