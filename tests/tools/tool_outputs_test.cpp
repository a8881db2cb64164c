// The tools' outputs are replaced by the one writer of whole files: the
// file named OUT is written and nothing else, as a user left it (mode,
// link), whatever lies beside it.
#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/tools/tool_files.h"

namespace {

namespace fs = std::filesystem;

// Runs the five tools through the four cases, 20 runs in all, each in its own temporary folder. A
// case's prepare sets up OUT, the tool runs, and check looks at what became of it; a last pass
// over the folder catches new files.
TEST(tool_outputs, the_output_is_replaced_and_nothing_else)
{
    const struct {
        const char* name;
        // Files are named relative to the current folder, so one command string serves every run.
        std::string command;  // writes OUT
    } tools[] = {
        {"mkdisk", std::string(MKDISK) + " OUT DISK.TXT=demo.txt"},
        {"demorec", std::string(DEMOREC) + " demo.txt OUT"},
        {"wprpack create", std::string(WPRPACK) + " create OUT demo.txt"},
        {"vcontent exit-text", std::string(VCONTENT) + " exit-text exit.txt OUT"},
        {"vcontent loose", std::string(VCONTENT) + " loose demo.txt OUT"},
    };
    const fs::perms private_file = fs::perms::owner_read | fs::perms::owner_write;
    const struct {
        const char* name;
        std::function<void()> prepare;
        std::function<void()> check;
    } cases[] = {
        {"a private file stays private",
         [&] {
             write_file("OUT", "OLD");
             fs::permissions("OUT", private_file);
         },
         [&] {
             // Shows that the tool did write: an OUT left alone would keep its mode too and pass
             // the next check.
             EXPECT_NE(read_file("OUT"), "OLD");
             EXPECT_EQ(fs::status("OUT").permissions(), private_file);
         }},
        {"a link planted at OUT.tmp is not followed",
         [] {
             write_file("outside.txt", "NOT YOURS");
             write_file("OUT", "OLD");
             fs::create_symlink("outside.txt", "OUT.tmp");
         },
         [] {
             EXPECT_EQ(read_file("outside.txt"), "NOT YOURS");
             EXPECT_TRUE(fs::is_symlink("OUT.tmp"));
             // Renaming OUT.tmp over OUT would put the link itself there.
             EXPECT_FALSE(fs::is_symlink("OUT"));
             EXPECT_NE(read_file("OUT"), "OLD");
         }},
        {"a user's own OUT.tmp stays",
         [] {
             write_file("OUT", "OLD");
             write_file("OUT.tmp", "MINE");
         },
         [] {
             EXPECT_EQ(read_file("OUT.tmp"), "MINE");
             EXPECT_NE(read_file("OUT"), "OLD");
         }},
        {"OUT that is a link stays one",
         [] {
             fs::create_directory("keep");
             write_file("keep/real", "OLD");
             // The target is relative to the link's own folder, so OUT leads to ./keep/real, where
             // the new bytes must arrive.
             fs::create_symlink("keep/real", "OUT");
         },
         [] {
             EXPECT_TRUE(fs::is_symlink("OUT"));
             EXPECT_NE(read_file("keep/real"), "OLD");
         }},
    };
    for (const auto& tool : tools)
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(tool.name) + ": " + c.name);
            temp_directory folder;
            write_file("demo.txt", "END 100\n");
            write_file("exit.txt", "One\n");
            c.prepare();
            // Taken after prepare, so that what the case planted counts as there before the run.
            // The empty braces stand for the end iterator.
            const std::vector<fs::path> before(fs::directory_iterator("."), {});
            std::string out;
            EXPECT_EQ(command_output(tool.command + " 2>&1", &out), 0) << out;
            c.check();
            // Entries come as ./NAME, hence the comparison with ./OUT. Only the top folder is
            // listed, and only new names fail here.
            for (const auto& entry : fs::directory_iterator("."))
                EXPECT_TRUE(entry.path() == "./OUT" || std::ranges::count(before, entry.path()) == 1)
                    << "left behind: " << entry.path();
        }
}

}  // namespace
