// The world list the game ships, read by the shell: every level of both
// worlds in order, each with its own title and its world's bonus round,
// and an archive in the data folder for every level the list leads to.
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "shell/level.h"
#include "shell/startup.h"
#include "shell/world_list.h"
#include "tests/support/exit_trap.h"
#include "tests/support/test_files.h"

namespace {

namespace fs = std::filesystem;

class ShippedWorlds : public ::testing::Test {
protected:
    void TearDown() override
    {
        // An empty world list again for the tests after these: read in a
        // folder without one.
        temp_directory empty;
        world_list_load();
    }
    current_folder data{VURDA_SHELL_DATA_DIR};
    exit_trap trap;
};

TEST_F(ShippedWorlds, EveryLevelIsListedWithItsTitleAndItsWorldsBonusRound)
{
    ASSERT_EQ(world_list_load(), 1);
    ASSERT_EQ(world_count(), 6);
    EXPECT_EQ(startup_flags.shell_mode, 1);
    struct expected {
        const char* base;
        const char* title;
        const char* bonus;
    };
    const expected worlds[] = {{"world0", "HALLS", "bonus0"},  {"depths", "DEPTHS", "bonus0"},
                               {"spire", "SPIRE", "bonus0"},   {"world1", "CAVERNS", "bonus1"},
                               {"grotto", "GROTTO", "bonus1"}, {"chasm", "CHASM", "bonus1"}};
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        start_record rec{};
        world_start_record(&rec, i);
        EXPECT_STREQ(world_title(), worlds[i].title);
        EXPECT_EQ(world_has_bonus(), 1);
        EXPECT_STREQ(world_bonus_base(), worlds[i].bonus);
        EXPECT_STREQ(rec.archive, (std::string(worlds[i].base) + ".wpr").c_str());
        EXPECT_STREQ(rec.level, worlds[i].base);
        EXPECT_TRUE(fs::exists(rec.archive)) << rec.archive;
        world_bonus_start_record(&rec, i);
        EXPECT_STREQ(rec.archive, (std::string(worlds[i].bonus) + ".wpr").c_str());
        EXPECT_STREQ(rec.level, worlds[i].bonus);
        EXPECT_TRUE(fs::exists(rec.archive)) << rec.archive;
        EXPECT_EQ(world_current(), i);
    }
    // Each level leads on to the next, and the chasm is the last.
    start_record rec{};
    world_start_record(&rec, 0);
    for (int i = 1; i < 6; ++i) {
        ASSERT_EQ(world_next(&rec), 1);
        EXPECT_STREQ(rec.level, worlds[i].base);
    }
    EXPECT_EQ(world_next(&rec), 0);
}

}  // namespace
