// The frame step's end tests, the level timer, death with cheat_god, and
// the playback's pacing on a fake timer.
#include <vector>

#include <gtest/gtest.h>

#include "shell/cheats.h"
#include "shell/frame_clock.h"
#include "shell/level.h"
#include "world/level_state.h"
#include "shell/state_machine.h"
#include "shell/shell_reset.h"

namespace {

struct end_case {
    const char* name;
    int lives;
    int leave;
    float timer;
    int found, total;
    uint8_t state;  // after the tests (started from playing)
};

const end_case ends[] = {
    {"untimed level plays on", 3, 0, -1.0f, 2, 2, GAME_STATE_PLAYING},
    {"untimed level with every treasure plays on", 3, 0, -1.0f, 5, 5, GAME_STATE_PLAYING},
    {"no lives: game over", 0, 0, -1.0f, 0, 5, GAME_STATE_GAME_OVER},
    {"no lives wins over the leave request", 0, 1, 0.0f, 5, 5, GAME_STATE_GAME_OVER},
    {"leave request", 2, 1, -1.0f, 0, 5, GAME_STATE_LEVEL_OVER},
    {"timer exactly 0: time up", 1, 0, 0.0f, 0, 5, GAME_STATE_LEVEL_OVER},
    {"timer running, treasures left", 1, 0, 12.5f, 4, 5, GAME_STATE_PLAYING},
    {"timed level with all treasures", 1, 0, 12.5f, 5, 5, GAME_STATE_LEVEL_OVER},
    {"timed level without treasures ends at once", 1, 0, 30.0f, 0, 0, GAME_STATE_LEVEL_OVER},
};

class FrameStep : public ::testing::Test {
protected:
    void SetUp() override
    {
        shell_reset();
        level_state = level_record{};
        level_state.leave_level_request = 0;
        frame_clock = {};
    }
    void TearDown() override { SetUp(); }
};

TEST_F(FrameStep, EndTests)
{
    for (const end_case& c : ends) {
        SCOPED_TRACE(c.name);
        level_state.live.lives = c.lives;
        level_state.leave_level_request = c.leave;
        level_state.level_timer = c.timer;
        level_state.live.treasures_found = c.found;
        level_state.treasures_total = c.total;
        state_machine.game_state = GAME_STATE_PLAYING;
        game_frame_end_tests();
        EXPECT_EQ(state_machine.game_state, c.state);
    }
}

// The timer stops at exactly 0, however far the last frame overshoots, and
// the level then ends as time up; an untimed level's timer is left alone.
TEST_F(FrameStep, TimerRunsOutToExactlyZero)
{
    level_state.live.lives = 1;
    level_state.level_timer = 0.1f;
    level_state.treasures_total = 3;
    state_machine.frame_dt = 0.033333335f;
    int frames = 0;
    state_machine.game_state = GAME_STATE_PLAYING;
    while (state_machine.game_state == GAME_STATE_PLAYING && frames < 10) {
        level_timer_update();
        game_frame_end_tests();
        ++frames;
    }
    EXPECT_EQ(frames, 3);
    EXPECT_EQ(level_state.level_timer, 0.0f);
    EXPECT_EQ(state_machine.game_state, GAME_STATE_LEVEL_OVER);

    level_state.level_timer = -1.0f;
    level_timer_update();
    EXPECT_EQ(level_state.level_timer, -1.0f);
}

TEST_F(FrameStep, GodCheatKeepsThePlayerAlive)
{
    shell_cheats.cheat_god = 1;
    level_state.live.lives = 3;
    level_state.live.health = -0.5f;
    game_frame_death();
    EXPECT_EQ(level_state.live.health, 1.0f);
    EXPECT_EQ(level_state.live.lives, 3);
}

// A death movie taken over by the frame step does not outlive a reset.
TEST_F(FrameStep, ResetForgetsThePendingDeathMovie)
{
    state_machine.death_movie_pending = "vekfaint.flm";
    shell_reset();
    EXPECT_EQ(state_machine.death_movie_pending, nullptr);
}

// ---- Playback pacing ---------------------------------------------------------

struct fake_timer {
    std::vector<float> waits;
    int deltas = 0;
};
fake_timer fake;

void install_fake_timer()
{
    fake = {};
    frame_clock.frame_delta = [] {
        ++fake.deltas;
        return 0.0f;
    };
    frame_clock.wait = [](float seconds) { fake.waits.push_back(seconds); };
}

// A machine faster than the recording waits for the rest of each frame
// (at most 0.5 s) and measures again from there.
TEST_F(FrameStep, FastMachineWaitsForTheRecording)
{
    install_fake_timer();
    state_machine.playback_slow_sum = state_machine.playback_fast_sum = 0;
    EXPECT_EQ(playback_pace(0.01f, 0.04f), 0);
    EXPECT_EQ(playback_pace(0.0f, 2.0f), 0);
    EXPECT_EQ(playback_pace(0.04f, 0.04f), 0);
    ASSERT_EQ(fake.waits.size(), 2u);
    EXPECT_FLOAT_EQ(fake.waits[0], 0.03f);
    EXPECT_FLOAT_EQ(fake.waits[1], 0.5f);
    EXPECT_EQ(fake.deltas, 2);
}

// More than 10 % slower than the recording: each 3 s of slow frames
// shrinks the view by one step; up to 10 % slower counts as on time.
TEST_F(FrameStep, SlowMachineShrinksTheViewEveryThreeSeconds)
{
    install_fake_timer();
    state_machine.playback_slow_sum = state_machine.playback_fast_sum = 0;
    const float recorded = 0.1f;
    std::vector<int> shrink_frames;
    for (int frame = 1; frame <= 200; ++frame)
        if (playback_pace(0.125f, recorded))
            shrink_frames.push_back(frame);
    EXPECT_EQ(shrink_frames, (std::vector<int>{24, 48, 72, 96, 120, 144, 168, 192}));
    EXPECT_TRUE(fake.waits.empty());
    EXPECT_EQ(playback_pace(0.105f, recorded), 0) << "less than 10 % slower is on time";
    EXPECT_TRUE(fake.waits.empty());
}

// 0.3 s of frames on time forget the slow time gathered so far.
TEST_F(FrameStep, FramesOnTimeForgetTheSlowTime)
{
    install_fake_timer();
    state_machine.playback_slow_sum = state_machine.playback_fast_sum = 0;
    const float recorded = 0.1f;
    for (int i = 0; i < 23; ++i)
        ASSERT_EQ(playback_pace(0.125f, recorded), 0);
    EXPECT_FLOAT_EQ(state_machine.playback_slow_sum, 2.875f);
    for (int i = 0; i < 4; ++i)
        playback_pace(0.1f, recorded);
    EXPECT_EQ(state_machine.playback_slow_sum, 0.0f);
    EXPECT_FLOAT_EQ(state_machine.playback_fast_sum, 0.1f);
    // The slow time starts again from nothing.
    for (int i = 0; i < 23; ++i)
        EXPECT_EQ(playback_pace(0.125f, recorded), 0);
    EXPECT_EQ(playback_pace(0.125f, recorded), 1);
}

// ---- Live play's frame time -------------------------------------------------

// A clock that moves only when the frame waits.
struct live_clock {
    float now = 0, mark = 0;
    std::vector<float> waits;
};
live_clock live;

// A frame shorter than the shortest frame waits out the rest, so that no
// time is simulated that did not pass (on a virtual clock the wait is what
// moves it on).
TEST_F(FrameStep, LiveFramesNeverRunAheadOfTheClock)
{
    const float shortest = 1.0f / 120.0f;
    const struct {
        const char* name;
        float took;
        float frame;
    } cases[] = {
        {"fast frame waits", 0.0015f, shortest},
        {"frame that took no time", 0.0f, shortest},
        {"frame as long as the shortest", shortest, shortest},
        {"slow frame", 0.05f, 0.05f},
    };
    frame_clock.frame_delta = [] {
        const float t = live.now - live.mark;
        live.mark = live.now;
        return t;
    };
    frame_clock.wait = [](float seconds) {
        live.waits.push_back(seconds);
        live.now += seconds;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        live = {};
        live.now = c.took;
        EXPECT_FLOAT_EQ(frame_clock_live_delta(shortest), c.frame);
        EXPECT_FLOAT_EQ(live.now, c.frame) << "the clock has moved only by the wait";
        EXPECT_EQ(live.waits.size(), c.frame > c.took ? 1u : 0u);
    }
}

// A movie played inside the level is not play time: the frame after it
// simulates a fresh clock's frame, not the long frame clamped; a long
// frame without a movie is still clamped.
TEST_F(FrameStep, FrameAfterALevelMovieStartsOnAFreshClock)
{
    const struct {
        const char* name;
        bool movie;
        float next_frame;
    } cases[] = {
        {"movie of 5 s in the frame", true, 1.0f / 30.0f},
        {"frame of 5 s without a movie", false, 0.2f},
    };
    frame_clock.frame_delta = [] {
        const float t = live.now - live.mark;
        live.mark = live.now;
        return t;
    };
    frame_clock.wait = [](float seconds) { live.now += seconds; };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        live = {};
        live.now = 5.0f;
        state_machine.frame_dt = 1.0f / 30.0f;
        state_machine.level_movie_played = c.movie;
        game_frame_timing();
        EXPECT_NEAR(state_machine.frame_dt, c.next_frame, 1e-4f);
        EXPECT_FALSE(state_machine.level_movie_played);
    }
}

}  // namespace
