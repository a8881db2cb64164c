// areagen: a file it cannot make or write in its output folder is named
// on standard error with the system's reason, the run fails, and no half
// of an area is left behind.
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/child_run.h"
#include "tests/tools/tool_files.h"

#ifdef AREAGEN_SOURCES

namespace {

namespace fs = std::filesystem;

TEST(area_generator, a_file_it_cannot_write_is_named_with_the_reason)
{
    temp_directory folder;
    const fs::perms read_only = fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec;
    const struct {
        const char* name;
        child_conditions conditions;  // a read-only folder needs a user other than root
        bool log_there;               // a writable areagen.log from an earlier run
        const char* said;
    } cases[] = {
        {"a read-only folder", {.other_user = true}, true,
         "areagen: areas/DEEPS.hdr: cannot be written: Permission denied\n"
         "areagen: areas/DEN.hdr: cannot be written: Permission denied\n"
         "areagen: areas/ARENA.hdr: cannot be written: Permission denied\n"},
        {"a read-only folder without its log", {.other_user = true}, false,
         "areagen: areas/areagen.log: cannot be written: Permission denied\n"},
        // The header fits under the limit, the map does not.
        {"a file size limit", {.file_size_limit = 8192}, false,
         "areagen: areas/DEEPS.map: cannot be written: File too large\n"},
    };
    const std::string command =
        std::string(AREAGEN) + " depths " AREAGEN_SOURCES " " AREAGEN_ASSETS " areas 2>&1 >/dev/null";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all("areas");
        fs::create_directory("areas");
        if (c.log_there)
            write_file("areas/areagen.log", "");
        if (c.conditions.other_user)
            fs::permissions("areas", read_only);
        const child_result run = run_in_child(c.conditions, [&command] {
            const int status = std::system(command.c_str());
            return WIFEXITED(status) ? WEXITSTATUS(status) : 126;
        });
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.output, c.said);
        EXPECT_FALSE(fs::exists("areas/DEEPS.hdr"));
        EXPECT_FALSE(fs::exists("areas/DEEPS.map"));
        fs::permissions("areas", fs::perms::owner_all, fs::perm_options::add);
    }
}

}  // namespace

#endif
