// vcontent: damaged sources and unwritable outputs end the run with one
// message naming the file and line, and leave no output behind.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

#include "core/resource.h"
#include "platform/common/exit_text.h"
#include "tests/tools/tool_files.h"

namespace {

namespace fs = std::filesystem;

struct run_result {
    int status;
    std::string errors;
};

run_result vcontent(const std::string& args)
{
    run_result result;
    // Standard error is sent to the pipe before standard output is turned to /dev/null; the other
    // way round both would end in /dev/null and errors would stay empty.
    result.status = command_output(std::string(VCONTENT) + " " + args + " 2>&1 >/dev/null", &result.errors);
    return result;
}

// A copy of the demo world's sources to damage, and an empty output folder.
class world_sources : public ::testing::Test {
protected:
    // Starts by removing both folders, as they may remain from an earlier run and one test calls
    // this again for each of its cases.
    void SetUp() override
    {
        fs::remove_all("src");
        fs::remove_all("out");
        fs::copy(fs::path(VURDA_SOURCE_DIR) / "content/world0", "src");
        fs::create_directory("out");
    }
    // Changes the first match only. A text that is not found fails the test, but the assertion
    // leaves only this helper, so the caller still runs the tool.
    void replace(const std::string& file, const std::string& from, const std::string& to)
    {
        std::string text = read_file(fs::path("src") / file);
        const size_t at = text.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        text.replace(at, from.size(), to);
        write_file(fs::path("src") / file, text);
    }
    // Keeps everything up to and including the first match. Cutting after "WEST {\r\n" leaves
    // whole lines and an open block, while cutting after part of a ROOM line leaves a last line
    // with no end.
    void cut(const std::string& file, const std::string& after)
    {
        std::string text = read_file(fs::path("src") / file);
        const size_t at = text.find(after);
        ASSERT_NE(at, std::string::npos) << after;
        write_file(fs::path("src") / file, text.substr(0, at + after.size()));
    }
    static bool out_is_empty() { return fs::is_empty("out"); }
};

TEST_F(world_sources, whole_sources_give_every_output_and_nothing_else)
{
    const run_result run = vcontent("world src world0 out");
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(run.errors, "");
    EXPECT_TRUE(fs::exists("out/mappal.pal"));
    EXPECT_TRUE(fs::exists("out/HALL.vrx"));
    EXPECT_TRUE(fs::exists("out/CRITWALK.KIP"));
    for (const auto& entry : fs::directory_iterator("out"))
        EXPECT_EQ(entry.path().string().find(".tmp"), std::string::npos) << entry.path();
}

TEST_F(world_sources, damaged_sources_are_refused_with_file_and_line)
{
    // Each case damages a fresh copy of the sources.
    const struct {
        const char* name;
        bool cut_after;  // cut the file after `from`, else replace it by `to`
        const char* file;
        const char* from;
        const char* to;
        // Without the prefix and line end, which the check adds. A control byte in a quoted line
        // shows as ?, so x\x01 is expected as x?.
        const char* message;
    } cases[] = {
        {"level cut inside its last line", true, "world0.lev", "ROOM VAULT   -26   0", "",
         "src/world0.lev:13: the file ends early: the last line has no line end"},
        {"ROOM line without its links", false, "world0.lev",
         "ROOM FORGE    14   0   -7  NULL CORR1 NULL NULL NULL NULL", "ROOM FORGE    14   0   -7",
         "src/world0.lev:7: a ROOM line wants a name, the origin x y z and six links: 'ROOM FORGE    14   0  "
         " -7'"},
        {"portal list cut inside a block", true, "HALL.POR", "WEST {\r\n", "",
         "src/HALL.POR:8: the file ends early: this block is not closed"},
        {"portal vertex not a number", false, "HALL.POR", "? 8 4 -2", "? 8 x\x01 -2",
         "src/HALL.POR:4: a portal vertex wants x y z: '? 8 x? -2'"},
        {"room file cut inside a block", true, "HALL.RAT", "? EXTRALINK EE\r\n", "",
         "src/HALL.RAT:3: the file ends early: this block is not closed"},
    };
    for (const auto& c : cases) {
        // gtest has called this once for the test; calling it again undoes the last case's damage
        // and empties out.
        SetUp();
        if (c.cut_after)
            cut(c.file, c.from);
        else
            replace(c.file, c.from, c.to);
        const run_result run = vcontent("world src world0 out");
        EXPECT_EQ(run.status, 1) << c.name;
        EXPECT_EQ(run.errors, std::string("vcontent: ") + c.message + "\n") << c.name;
        EXPECT_TRUE(out_is_empty()) << c.name;
    }
}

TEST(vcontent_output, unwritable_output_is_one_message_and_no_partial_data)
{
    fs::remove_all("out");
    fs::create_directory("out");
    // A folder under the output's name stops the write even for root, whom file permissions would
    // not stop.
    fs::create_directory("out/HALL.vrx");  // one output that cannot be written
    const run_result run = vcontent(std::string("world ") + VURDA_SOURCE_DIR + "/content/world0 world0 out");
    EXPECT_EQ(run.status, 1);
    // Found at 0 means the text begins with this; what follows the name is left open.
    EXPECT_EQ(run.errors.find("vcontent: cannot write out/HALL.vrx"), 0u) << run.errors;
    // The first line end is the last character, so there is one message. Empty errors would pass
    // as well, since npos equals 0 - 1, but the check above rules them out.
    EXPECT_EQ(run.errors.find('\n'), run.errors.size() - 1) << run.errors;
    // Outputs written before the failure must be gone too, leaving just the folder made above.
    for (const auto& entry : fs::directory_iterator("out"))
        EXPECT_EQ(entry.path(), fs::path("out/HALL.vrx")) << "left behind: " << entry.path();

    const run_result missing = vcontent("main no-such-folder");
    EXPECT_EQ(missing.status, 1);
    // Ends at the slash, so the test does not depend on which file is tried first.
    EXPECT_EQ(missing.errors.find("vcontent: cannot write no-such-folder/"), 0u) << missing.errors;
    EXPECT_EQ(missing.errors.find('\n'), missing.errors.size() - 1) << missing.errors;
}

TEST(vcontent_exit_text, lines_end_in_zero_bytes_and_faults_leave_no_file)
{
    const struct {
        const char* name;
        std::string source;
        const char* message;  // "" when the source is whole
        // Given with a length where zeros lie inside, as a literal would otherwise end at the
        // first one: One, zero, zero, Two, zero are 9 bytes, the second zero being the blank line.
        std::string shown;    // the descrambled file
    } cases[] = {
        {"comments left out, blank lines kept", "# note\r\nOne\r\n\r\n  Two  \n", "",
         std::string("One\0\0Two\0", 9)},
        {"CR alone ends a line", "# note\rOne\r\rTwo\r", "", std::string("One\0\0Two\0", 9)},
        {"80 columns fit", std::string(80, 'x') + "\n", "", std::string(80, 'x') + '\0'},
        {"81 columns", std::string(81, 'x') + "\n", "exit.txt:1: wider than the text screen's 80 columns",
         ""},
        {"25 lines",
         [] {
             std::string lines;
             for (int i = 0; i < 25; ++i)
                 lines += "line\n";
             return lines;
         }(),
         "exit.txt:25: more than 24 lines", ""},
        {"code page letter", "gr\x81n\n", "exit.txt:1: only printable ASCII shows the same in both programs",
         ""},
        {"no line end", "cut", "exit.txt:1: the file ends early: the last line has no line end", ""},
    };
    for (const auto& c : cases) {
        // A file from the case before would make the check for no output fail.
        fs::remove("exit.bin");
        write_file("exit.txt", c.source);
        const run_result run = vcontent("exit-text exit.txt exit.bin");
        if (*c.message) {
            EXPECT_EQ(run.status, 1) << c.name;
            EXPECT_EQ(run.errors, std::string("vcontent: ") + c.message + "\n") << c.name;
            EXPECT_FALSE(fs::exists("exit.bin")) << c.name;
            continue;
        }
        ASSERT_EQ(run.status, 0) << c.name << run.errors;
        std::string bytes = read_file("exit.bin");
        // Must hold before the descrambling, which works in place on the bytes read.
        ASSERT_EQ(bytes.size(), c.shown.size()) << c.name;
        exit_text_descramble(reinterpret_cast<uint8_t*>(bytes.data()), bytes.size());
        EXPECT_EQ(bytes, c.shown) << c.name;
    }
}

// A resource as a loose compressed file: the game reads the resource back
// from it alone, and its gzip header is the DOS program's (method 8, no
// flags, no time, no extra flags, system byte 0). A source that cannot be
// read is one message and no file.
TEST(vcontent_loose, the_game_reads_the_resource_back_under_the_dos_programs_header)
{
    temp_directory folder;
    std::string plain;
    // 12305 bytes, no multiple of 4096, whose values repeat every 251. A lost block of 4096 would
    // shift the pattern by 80 and show in the comparison.
    for (int i = 0; i < 3 * 4096 + 17; ++i)
        plain += static_cast<char>(i * 7 % 251);
    write_file("RUNE.iac", plain);
    const run_result run = vcontent("loose RUNE.iac RUNE.ia_");
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(read_file("RUNE.ia_").substr(0, 10), std::string("\x1f\x8b\x08\0\0\0\0\0\0\0", 10));
    // With the plain file gone, zopen has to take the bytes from RUNE.ia_, though it is asked for
    // RUNE.iac.
    fs::remove("RUNE.iac");
    zfile_ptr read(zopen("RUNE.iac", "rb"));
    ASSERT_TRUE(read);
    EXPECT_EQ(std::string(read->start, read->start + read->size), plain);
    EXPECT_FALSE(fs::exists("RUNE.iac"));

    const run_result missing = vcontent("loose NONE.iac NONE.ia_");
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.errors, "vcontent: NONE.iac: cannot be read\n");
    EXPECT_FALSE(fs::exists("NONE.ia_"));
}

}  // namespace
