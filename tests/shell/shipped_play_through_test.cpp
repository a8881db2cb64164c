// A player who starts the game as it ships, in a folder of the shipped
// data: the shell (a new player, START GAME), then every line of the world
// list in order. Each level is left as its end zone leaves it, with every
// treasure found, so that its world's bonus round follows; the round ends
// when its time is up. Each level shows its own title, and the tally after
// each one opens the next.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/resource.h"
#include "host/host.h"
#include "platform/dos/dos_platform.h"
#include "platform/pc/machine.h"
#include "shell/frame_clock.h"
#include "shell/level.h"
#include "shell/player_files.h"
#include "shell/startup.h"
#include "shell/state_machine.h"
#include "shell/world_list.h"
#include "tests/support/exit_trap.h"
#include "tests/support/test_files.h"
#include "world/level_state.h"
#include "world/world.h"

namespace {

namespace fs = std::filesystem;

// State machine steps from the end of one level to play in the next (its
// tally, the bonus round's announcement, the level's start).
constexpr int STEPS_TO_PLAY = 50;

class ShippedPlayThrough : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder_.emplace();
        for (const auto& entry : fs::directory_iterator(VURDA_SHELL_DATA_DIR)) {
            const fs::path name = entry.path().filename();
            // The archives, the loose compressed files beside them (a
            // name ending in '_') and the world list.
            const std::string text = name.string();
            if (name.extension() == ".wpr" || text.back() == '_' || name == "vurda.gam")
                fs::create_symlink(entry.path(), name);
        }
        // A short run: the standard mode, no movies, sound as shipped.
        write_file("vurda.cfg", "R320x200x256 0\r\nM9\r\nS9\r\nFMV=OFF\r\nPATH=\r\nL0\r\n");
        // The name left empty (a new player), then START GAME.
        host_headless_options host;
        host.virtual_clock = true;
        host.key_script = "5000 tap Enter\n6000 tap Enter\n";
        pc_machine_config config;
        config.host = host_create_headless(host);
        ASSERT_TRUE(config.host);
        pc_machine_init(config);
        platform_dos_reset();
        frame_clock = {[] { return 1.0f / 30; }, [](float) {}};
    }

    void TearDown() override
    {
        frame_clock = {};
        // The game's start installed the world's mesh comment reader; the
        // tests after this one load rooms without the world's surfaces.
        world_render_hooks_remove();
        platform_dos_reset();
        pc_machine_shutdown();
        folder_.reset();
        // An empty world list again for the tests after this one.
        world_list_load();
    }

    std::optional<temp_directory> folder_;
};

TEST_F(ShippedPlayThrough, EveryLevelAndItsWorldsBonusRoundInOrderEachWithItsTitle)
{
    // Each level as it starts: its name and, for a level (not a bonus
    // round), the title it shows.
    const std::vector<std::string> expected = {
        "world0 HALLS",   "bonus0", "depths DEPTHS", "bonus0", "spire SPIRE", "bonus0",
        "world1 CAVERNS", "bonus1", "grotto GROTTO", "bonus1", "chasm CHASM", "bonus1",
    };
    std::vector<std::string> played;
    exit_trap trap;
    try {
        char program[] = "vurda";
        char* argv[] = {program, nullptr};
        vurda_init(1, argv);
        while (played.size() < expected.size()) {
            for (int i = 0; i < STEPS_TO_PLAY && state_machine.game_state != GAME_STATE_PLAYING; ++i)
                game_state_step();
            ASSERT_EQ(state_machine.game_state, GAME_STATE_PLAYING) << "after " << played.size() << " levels";
            const bool timed = level_state.level_timer >= 0;
            played.push_back(std::string(level_state.level_name) +
                             (timed ? "" : " " + std::string(world_title())));
            game_state_step();
            if (timed) {
                level_state.level_timer = 0.001f;  // the time is up
            } else {
                level_state.live.treasures_found = level_state.treasures_total;
                level_state.leave_level_request = 1;  // the level's end zone
            }
            game_state_step();
            ASSERT_EQ(state_machine.game_state, GAME_STATE_LEVEL_OVER) << played.back();
        }
        // Each level's tally opened the next line and marked every
        // treasure of its level found.
        EXPECT_EQ(profile.current, "DRELIX");
        EXPECT_EQ(profile.record.worlds_reached, world_count());
        for (int i = 0; i < world_count(); ++i)
            EXPECT_EQ(profile.record.world[size_t(i)].completion, WORLD_TREASURES_FOUND) << i;
        level_end();
        vurda_deinit();
        resource_reset();
    } catch (const trapped_exit& e) {
        ADD_FAILURE() << "the game ended in the fatal path: " << e.message;
    }
    EXPECT_EQ(played, expected);
}

}  // namespace
