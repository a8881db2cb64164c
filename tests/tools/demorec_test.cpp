// demorec: a cut-scene's movie file, read in the folder given, gives the
// number of key batches its recording holds; a movie it cannot read fails
// the script and writes nothing.
#include <unistd.h>

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/striped_movie.h"
#include "tests/tools/tool_files.h"

namespace {

namespace fs = std::filesystem;

// Exit status of demorec with the arguments; its error output in *err.
int demorec_run(const std::string& args, std::string* err)
{
    return command_output(std::string(DEMOREC) + " " + args + " 2>&1", err);
}

class demo_recorder : public ::testing::Test {
protected:
    void SetUp() override { fs::create_directories("movies"); }

private:
    temp_directory folder_;
};

TEST_F(demo_recorder, a_cutscene_holds_a_batch_for_each_frame_of_its_movie_and_one_more)
{
    // The game opens a movie by its name in capitals.
    ASSERT_TRUE(write_striped_movie("movies/END.FLC", 16, 8, 7));
    write_file("S.DEM", "2 cutscene end.flc\r\n+1 cutscene 3\r\nEND 4\r\n");
    std::string err;
    ASSERT_EQ(demorec_run("S.DEM S.REC movies", &err), 0) << err;
    // Four empty frames of 22 bytes, then 6 bytes for each extra batch.
    EXPECT_EQ(fs::file_size("S.REC"), 4u + 4 * 22 + 6 * (7 + 1) + 6 * (3 + 1));
}

TEST_F(demo_recorder, a_movie_it_cannot_read_fails_the_script_and_writes_nothing)
{
    write_file("movies/BAD.FLC", "not a movie");
    const std::pair<std::string, std::string> cases[] = {
        {"1 cutscene GONE.FLC\nEND 2\n", "S.DEM: line 1: GONE.FLC: cannot be read"},
        {"1 cutscene BAD.FLC\nEND 2\n", "S.DEM: line 1: BAD.FLC: the movie kit does not play it"},
    };
    for (const auto& [script, report] : cases) {
        write_file("S.DEM", script);
        std::string err;
        EXPECT_EQ(demorec_run("S.DEM S.REC movies", &err), 1) << script;
        EXPECT_NE(err.find(report), std::string::npos) << err;
        EXPECT_FALSE(fs::exists("S.REC")) << script;
    }
    // Without the folder only counts can be given.
    write_file("S.DEM", "1 cutscene END.FLC\nEND 2\n");
    std::string err;
    EXPECT_EQ(demorec_run("S.DEM S.REC", &err), 1);
    EXPECT_NE(err.find("no movie folder to count the frames of 'END.FLC' in"), std::string::npos) << err;
}

}  // namespace
