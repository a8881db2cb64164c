// The build tools on a full disk (a file size limit of 512 bytes, or a
// file that is the device /dev/full): each ends with status 1, says which
// file and why, and leaves no cut file behind; a file it replaces stays
// as it was.
#include <unistd.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/tools/tool_files.h"

namespace {

namespace fs = std::filesystem;

struct full_disk_case {
    std::string command;
    const char* limit;  // ulimit -f, in blocks of 512 bytes
    const char* report;
    const char* not_left;  // the cut file that must not be there (nor a name it begins), if any
};

TEST(tools_on_a_full_disk, fail_and_leave_no_cut_file)
{
    temp_directory folder;
    // A member under the stream's buffer reaches its file only at the close.
    write_file("SMALL.TXT", std::string(600, 'x'));
    std::string out;
    ASSERT_EQ(command_output(std::string(WPRPACK) + " create T.WPR SMALL.TXT", &out), 0);
    fs::create_directory("members");
    write_file("demo.txt", "END 100\n");
    write_file("OLD.REC", "old");
    write_file("OLD.ATR", "old");
    std::mt19937 noise(5);
    std::string bytes(4000, 0);  // that no archive shrinks to 512
    for (char& byte : bytes)
        byte = char(noise());
    write_file("NOISE.BIN", bytes);
    std::vector<full_disk_case> cases = {
        {std::string(WPRPACK) + " extract T.WPR members", "1",
         "wprpack: cannot write members/SMALL.TXT: File too large", "members/SMALL.TXT"},
        {std::string(WPRPACK) + " create BIG.WPR NOISE.BIN", "1",
         "wprpack: write error on BIG.WPR: File too large", "BIG.WPR"},
        {std::string(DEMOREC) + " demo.txt OLD.REC", "1",
         "demorec: OLD.REC: cannot be written: File too large", "OLD.REC.tmp"},
        {std::string(MKDISK) + " OLD.ATR DISK.TXT=demo.txt", "1",
         "mkdisk: OLD.ATR: cannot be written: File too large", "OLD.ATR.tmp"},
    };
#ifdef AREAGEN_SOURCES
    const std::string areagen = std::string(AREAGEN) + " depths " AREAGEN_SOURCES " " AREAGEN_ASSETS " ";
    cases.push_back(
        {areagen + "areas", "1",
         "areagen: areas/DEEPS.hdr: cannot be written: File too large",
         "areas/DEEPS.hdr"});
    fs::create_directory("logless");
    fs::create_symlink("/dev/full", "logless/areagen.log");
    cases.push_back({areagen + "logless", "unlimited",
                     "areagen: logless/areagen.log: cannot be written: No space left on device", nullptr});
#endif
    for (const full_disk_case& c : cases) {
        const std::string shell =
            "sh -c \"trap '' XFSZ; ulimit -f " + std::string(c.limit) + "; exec " + c.command + "\" 2>&1";
        EXPECT_EQ(command_output(shell, &out), 1) << c.command;
        EXPECT_NE(out.find(c.report), std::string::npos) << c.command << "\n" << out;
        if (!c.not_left)
            continue;
        for (const auto& entry : fs::recursive_directory_iterator(".")) {
            EXPECT_NE(entry.path().lexically_relative(".").string().find(c.not_left), 0u)
                << c.command << " left " << entry.path();
        }
    }
    EXPECT_EQ(read_file("OLD.REC"), "old");
    EXPECT_EQ(read_file("OLD.ATR"), "old");
}

}  // namespace
