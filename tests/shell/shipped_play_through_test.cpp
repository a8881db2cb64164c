// A player who starts the game as it ships, in a folder of the shipped
// data: the shell (a new player, START GAME), then every line of the world
// list in order. Each level is left as its end zone leaves it, with every
// treasure found, so that its world's bonus round follows; the round ends
// when its time is up. Each level shows its own title, and the tally after
// each one opens the next.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "shell/player_files.h"
#include "shell/state_machine.h"
#include "shell/world_list.h"
#include "tests/shell/shipped_game.h"
#include "world/level_state.h"

namespace {

// State machine steps from the end of one level to play in the next (its
// tally, the bonus round's announcement, the level's start).
constexpr int STEPS_TO_PLAY = 50;

TEST(ShippedPlayThrough, EveryLevelAndItsWorldsBonusRoundInOrderEachWithItsTitle)
{
    // Each level as it starts: its name and, for a level (not a bonus
    // round), the title it shows.
    const std::vector<std::string> expected = {
        "world0 HALLS",   "bonus0", "depths DEPTHS", "bonus0", "spire SPIRE", "bonus0",
        "world1 CAVERNS", "bonus1", "grotto GROTTO", "bonus1", "chasm CHASM", "bonus1",
    };
    std::vector<std::string> played;
    shipped_game game;
    game.files = shipped_archives();
    game.files.push_back("vurda.gam");
    // The name left empty (a new player), then START GAME.
    game.key_script = "5000 tap Enter\n6000 tap Enter\n";
    shipped_game_run(game, [&] {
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
    });
    EXPECT_EQ(played, expected);
}

}  // namespace
