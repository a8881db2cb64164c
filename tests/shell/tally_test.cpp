// The end-of-level tally: health and lives counted into points, the
// level's and the bonus round's records in the player file, and the
// tally's screens against golden pictures in English and German.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

#include "base/byte_order.h"
#include "platform/common/actions.h"
#include "platform/common/common_state.h"
#include "platform/pc/machine.h"
#include "shell/player_files.h"
#include "shell/level.h"
#include "shell/tally.h"
#include "shell/world_list.h"
#include "tests/shell/screen_fixture.h"
#include "tests/support/golden/golden.h"
#include "tests/support/test_files.h"
#include "world/level_state.h"

namespace {

// Machine time for the last picture drawn to reach the screen.
constexpr uint64_t SCAN_OUT_NS = 100'000'000;

// Resets the whole level record, so a test sets health, play time and enemy counts after this
// call, not before. A negative timer stands for an untimed level, zero or more for a bonus round.
// The single life leaves none to spare, so lives add no points unless a test raises them.
void level(float timer, int found, int total, int score)
{
    level_state = level_record{};
    level_state.level_timer = timer;
    level_state.live.treasures_found = found;
    level_state.treasures_total = total;
    level_state.live.score = score;
    level_state.live.lives = 1;
}

// One tally run: the level's timer, treasures and score going in, and the same world's record
// before and after it.
struct records_case {
    const char* name;
    float timer;
    int found, total, score;
    player_world_record before;
    player_world_record after;
};

// Without the screen (the pause menu's QUIT in shell mode): a new high
// score is kept, no world opens and no mark is set; a bonus round's
// result is recorded.
TEST(TallyRecords, RecordsWithoutTheScreen)
{
    // The records read best score, best time, completion, bonus result. Finding 1 of 4 treasures
    // is 25 percent: it replaces a stored 10 but not a stored 50, and completion stays 1. Only the
    // full 100 percent raises completion to 2.
    const records_case cases[] = {
        {"untimed: new high score only", -1.0f, 4, 4, 900, {500, 80, 0, 0}, {900, 80, 0, 0}},
        {"untimed: lower score", -1.0f, 4, 4, 100, {500, 80, 0, 0}, {500, 80, 0, 0}},
        {"bonus: all found", 10.0f, 3, 3, 0, {500, 80, 1, 20}, {500, 80, 2, 100}},
        {"bonus: a better share", 10.0f, 1, 4, 0, {0, 0, 1, 10}, {0, 0, 1, 25}},
        {"bonus: a worse share", 10.0f, 1, 4, 0, {0, 0, 1, 50}, {0, 0, 1, 50}},
        {"bonus without treasures counts 100 %", 10.0f, 0, 0, 0, {0, 0, 1, 0}, {0, 0, 2, 100}},
    };
    for (const records_case& c : cases) {
        SCOPED_TRACE(c.name);
        profile = profile_state{};
        profile.record.world[0] = c.before;
        level(c.timer, c.found, c.total, c.score);
        level_tally(0);
        const player_world_record& w = profile.record.world[0];
        EXPECT_EQ(w.best_score, c.after.best_score);
        EXPECT_EQ(w.best_time, c.after.best_time);
        EXPECT_EQ(w.completion, c.after.completion);
        EXPECT_EQ(w.bonus_result, c.after.bonus_result);
        // Holds for the untimed cases too, although all 4 of 4 treasures are found there.
        EXPECT_EQ(profile.record.worlds_reached, 0);
    }
    // Both records are globals shared with the other tests, so they go back to their defaults.
    profile = profile_state{};
    level_state = level_record{};
}

TEST(TallyRecords, Percentages)
{
    // The share is cut, not rounded: 2 of 3 is 66.67 and gives 66. A total of zero must give 100
    // rather than divide by zero.
    EXPECT_EQ(tally_percent(2, 3), 66);
    EXPECT_EQ(tally_percent(3, 3), 100);
    EXPECT_EQ(tally_percent(0, 7), 0);
    EXPECT_EQ(tally_percent(0, 0), 100);
}

class TallyScreen : public ::testing::Test {
protected:
    // The screen starts first because it provides the scratch folder that the world list and the
    // player file are written to. The list has to be on disk before it is loaded.
    void start(int language)
    {
        screen_options options;
        options.scratch_folder = true;
        screen.start(options);
        platform_common.game_language = language;
        std::ofstream(WORLD_LIST_NAME) << "world0 HALLS bonus0 0 0\r\nworld1 CAVES\r\n";
        world_list_load();
        start_record rec{};
        world_start_record(&rec, 0);
        profile.current = "TALLY";
        player_record_fresh();
    }
    // Also reached when an ASSERT leaves a test body early. After a full run the loop has already
    // stopped the screen, so a second stop has to be harmless.
    void TearDown() override
    {
        screen.stop();
        level_state = level_record{};
    }
    shell_screen screen;
};

TEST_F(TallyScreen, HealthAndLivesBecomePointsAndTheWorldOpens)
{
    const char* languages[] = {"english", "german"};
    // The index serves both as the game's language number and as the choice of golden picture.
    for (int language = 0; language < 2; ++language) {
        SCOPED_TRACE(languages[language]);
        start(language);
        level(-1.0f, 4, 4, 0);
        // Health of 0.55 counts as six steps of 500, the started tenth included, and the two lives
        // beyond the last give 5000 each: 3000 + 10000 = 13000.
        level_state.live.health = 0.55f;
        level_state.live.lives = 3;
        level_state.live.play_time = 125.5f;
        level_state.enemies_total = 3;
        level_state.live.enemies_killed = 2;
        level_tally(1);
        pc_advance_time(SCAN_OUT_NS);
        EXPECT_EQ(golden_compare(std::string("tally_") + languages[language], screen.frame()), "");
        EXPECT_EQ(level_state.live.score, 6 * 500 + 2 * 5000);
        // What was turned into points is used up: one life remains and health is empty.
        EXPECT_EQ(level_state.live.lives, 1);
        EXPECT_EQ(level_state.live.health, 0.0f);
        const player_world_record& w = profile.record.world[0];
        EXPECT_EQ(profile.record.worlds_reached, 1);
        EXPECT_EQ(w.completion, WORLD_TREASURES_FOUND);
        // The play time of 125.5 seconds is stored as whole seconds, with the fraction dropped.
        EXPECT_EQ(w.best_time, 125);
        EXPECT_EQ(w.best_score, 13000);
        // The world list carries its own copy of the bests, which must agree with the player's
        // record.
        EXPECT_EQ(world_at(0)->best_score, 13000);
        EXPECT_EQ(world_at(0)->best_time, 125);

        // The file holds the new bests, and world 1 is now in the select.
        const std::string bytes = read_file("TALLY___.plr");
        // An ASSERT, since the reads below would run past the end of a shorter file. They find the
        // worlds reached at offset 0, the best score at 52 and the best time at 56, all
        // little-endian.
        ASSERT_EQ(bytes.size(), 1934u);
        const auto* p = reinterpret_cast<const uint8_t*>(bytes.data());
        EXPECT_EQ(le32(p + 0), 1u);
        EXPECT_EQ(le32(p + 52), 13000u);
        EXPECT_EQ(le32(p + 56), 125u);
        world_select_build();
        EXPECT_EQ(profile.world_select.count, 3);

        // Played again more slowly with a bonus already won: the mark stays.
        profile.record.world[0].completion = WORLD_BONUS_FOUND;
        // All treasures are found again, which by itself earns only the lower mark. The score
        // starts at 100 with little health and no spare life, and 300 seconds is slower than 125,
        // so no record may change.
        level(-1.0f, 4, 4, 100);
        level_state.live.health = 0.05f;
        level_state.live.play_time = 300.0f;
        level_tally(1);
        EXPECT_EQ(profile.record.world[0].completion, WORLD_BONUS_FOUND);
        EXPECT_EQ(profile.record.world[0].best_time, 125);
        EXPECT_EQ(profile.record.world[0].best_score, 13000);
        screen.stop();
    }
}

TEST_F(TallyScreen, BonusRoundWithAllTreasures)
{
    const char* languages[] = {"english", "german"};
    for (int language = 0; language < 2; ++language) {
        SCOPED_TRACE(languages[language]);
        start(language);
        // The timer of 12 makes this a bonus round, and 5 of 5 treasures is the 100 percent that
        // earns the bonus mark.
        level(12.0f, 5, 5, 0);
        level_tally(1);
        pc_advance_time(SCAN_OUT_NS);
        EXPECT_EQ(golden_compare(std::string("tally_bonus_") + languages[language], screen.frame()), "");
        EXPECT_EQ(profile.record.world[0].completion, WORLD_BONUS_FOUND);
        EXPECT_EQ(profile.record.world[0].bonus_result, 100);
        EXPECT_EQ(profile.record.worlds_reached, 0) << "a bonus round opens no world";
        screen.stop();
    }
}

}  // namespace
