// The content build gives the same bytes for the same sources: the
// generator twice into two folders, then the packer twice over the same
// files.
#include <cstdlib>
#include <filesystem>

#include <gtest/gtest.h>

#include "tests/content/content_fixture.h"
#include "tests/support/test_files.h"

namespace {

namespace fs = std::filesystem;

// Builds the content twice with the content tool, into folders a and b, compares the two trees
// file by file, then packs the files of a twice and compares the archives. Here run hands a
// command line to the system shell and returns what std::system gives, and each caller requires
// that to be 0.
int run(const std::string& command) { return std::system(command.c_str()); }

TEST(content_build, same_sources_give_identical_assets_and_archives)
{
    temp_directory folder;
    const fs::path root = folder.path();
    const std::string world_src = content_source_dir() + "/" + DEMO_WORLD;
    for (const char* run_dir : {"a", "b"}) {
        const fs::path main_dir = root / run_dir / "main", world_dir = root / run_dir / "world";
        fs::create_directories(main_dir);
        fs::create_directories(world_dir);
        ASSERT_EQ(run(std::string(VURDA_CONTENT_TOOL) + " main " + main_dir.string()), 0);
        ASSERT_EQ(run(std::string(VURDA_CONTENT_TOOL) + " world " + world_src + " " + DEMO_LEVEL + " " +
                      world_dir.string()),
                  0);
    }
    int files = 0;
    std::string pack_inputs;
    for (const auto& entry : fs::recursive_directory_iterator(root / "a")) {
        if (!entry.is_regular_file())
            continue;
        const fs::path other = root / "b" / fs::relative(entry.path(), root / "a");
        EXPECT_EQ(read_file(entry.path()), read_file(other)) << entry.path();
        // The list is built once and used for both archives, so both packer runs get the same
        // files in the same order, whatever order the directory iterator gave.
        pack_inputs += " " + entry.path().string();
        ++files;
    }
    // Without this floor an empty folder a would pass, since the loop would have compared nothing.
    EXPECT_GE(files, 30);
    for (const char* archive : {"one.wpr", "two.wpr"})
        ASSERT_EQ(run(std::string(VURDA_PACK_TOOL) + " create " + (root / archive).string() + pack_inputs),
                  0);
    EXPECT_EQ(read_file(root / "one.wpr"), read_file(root / "two.wpr"));
}

}  // namespace
