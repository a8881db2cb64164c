// Paths: the seven types, play modes at the ends of the range, chains
// with PATH_LEVEL messages and RESET, sounds at turning points, and the
// errors of their attributes.
#include <cmath>

#include "core/oat.h"
#include "tests/support/exit_trap.h"
#include "tests/world/classes_fixture.h"
#include "world/actions/message.h"
#include "world/classes/path.h"

namespace {

class paths : public classes_test {
protected:
    paths() { file_name_ = "PATHS"; }
    void TearDown() override
    {
        path_free(path_);
        classes_test::TearDown();
    }
    path* make(const char* name)
    {
        path_free(path_);
        path_ = path_create(oat_need_record(&file_, name));
        return path_;
    }
    vec3 advance(float dt)
    {
        path_update(path_, &position_, &rotation_, dt);
        return position_;
    }
    void send(const std::string& lines)
    {
        oat_scope* params = scope_from_text(lines);
        object_message m{};
        message_init(&m, TARGET_PATH, params);
        scope_delete(params);
        path_message(path_, &m);
        message_free(&m);
    }

    path* path_ = nullptr;
    vec3 position_{};
    quat rotation_{};
};

TEST_F(paths, a_stopping_path_ends_exactly_at_its_range_and_turns_itself_off)
{
    make("SLIDE_STOP");
    EXPECT_FLOAT_EQ(advance(1.0f).y, 4.0f);  // the axis is made unit
    EXPECT_FLOAT_EQ(advance(2.0f).y, 10.0f);
    EXPECT_EQ(path_->control.on, 0);
    send("CONTENTS TURN_ON");
    EXPECT_FLOAT_EQ(advance(1.0f).y, 10.0f);  // clamped again
    EXPECT_EQ(path_->control.on, 0);
    send("CONTENTS RESET");
    EXPECT_FLOAT_EQ(path_->parameter, 0.0f);
    EXPECT_EQ(path_->control.on, 1);
}

TEST_F(paths, bounce_reflects_and_reverses_and_wrap_comes_round)
{
    make("SLIDE_BOUNCE");
    EXPECT_FLOAT_EQ(advance(1.0f).x, 7.0f);  // 13 reflected from 10
    EXPECT_FLOAT_EQ(path_->control.direction, -1.0f);
    EXPECT_FLOAT_EQ(advance(1.0f).x, 3.0f);
    EXPECT_FLOAT_EQ(advance(1.0f).x, 1.0f);  // -1 reflected from 0
    EXPECT_FLOAT_EQ(path_->control.direction, 1.0f);
    make("SLIDE_WRAP");
    EXPECT_FLOAT_EQ(advance(1.0f).x, 5.0f);  // backward
    EXPECT_FLOAT_EQ(advance(1.5f).x, 9.0f);  // -1 wraps to 9
}

TEST_F(paths, oscillation_and_rotation_types_follow_their_parameter)
{
    make("SWING");  // PERIOD 2: pi per second
    EXPECT_NEAR(path_->rate, PI, 1e-5f);
    EXPECT_NEAR(advance(0.5f).y, 2.0f, 1e-5f);  // sin(pi/2) x AMPLITUDE
    EXPECT_NEAR(advance(0.5f).y, 0.0f, 1e-5f);

    make("SPIN");  // with an OFFSET child in its turning frame
    EXPECT_NEAR(advance(0.0f).x, 1.0f, 1e-5f);
    const vec3 turned = advance(1.0f);  // a quarter turn about y
    EXPECT_NEAR(turned.x, 0.0f, 1e-5f);
    EXPECT_NEAR(std::fabs(turned.z), 1.0f, 1e-5f);
    EXPECT_NEAR(std::fabs(rotation_.y), std::sin(PI / 4), 1e-5f);

    make("TILT");
    EXPECT_FLOAT_EQ(advance(5.0f).z, 3.0f);
    EXPECT_NEAR(rotation_.z, std::sin(PI / 4), 1e-5f);

    make("HOP");  // a hop of AMPLITUDE 1: 0 at phase 0 and 2 pi, 1 at pi
    EXPECT_NEAR(advance(0.0f).y, 0.0f, 1e-6f);
    EXPECT_NEAR(advance(1.0f).y, 1.0f, 1e-5f);
    EXPECT_NEAR(advance(0.5f).y, 0.75f, 1e-5f);
    EXPECT_NEAR(advance(0.5f).y, 0.0f, 1e-5f);
}

TEST_F(paths, a_rocking_swing_pauses_where_it_crosses_its_pause_angle)
{
    make("ROCK");
    advance(0.0f);
    EXPECT_NEAR(rotation_.z, std::sin(0.25f), 1e-5f);  // CENTER 0.5 about z
    advance(0.6f);                                     // 0.5 + sin(0.6) = 1.06: crosses 1.0
    EXPECT_FLOAT_EQ(path_->pause_timer, 2.0f);
    const float held = path_->parameter;
    advance(1.5f);
    EXPECT_FLOAT_EQ(path_->parameter, held);
    EXPECT_FLOAT_EQ(path_->pause_timer, 0.5f);
    advance(1.0f);
    EXPECT_FLOAT_EQ(path_->pause_timer, 0.0f);
    advance(0.1f);
    EXPECT_GT(path_->parameter, held);
}

TEST_F(paths, a_conveyor_goes_round_both_ends_of_its_loop)
{
    make("BELT");
    const struct {
        float travel;
        vec3 expected;
    } cases[] = {
        {0, {0, 0, -1}},   {PI, {0, 0, 1}},  {10, {10, 0, 1}},
        {PI, {10, 0, -1}}, {10, {0, 0, -1}},  // 2 pi + 20: back at the start
    };
    for (const auto& c : cases) {
        const vec3 p = advance(c.travel);
        EXPECT_NEAR(p.x, c.expected.x, 1e-4f) << c.travel;
        EXPECT_NEAR(p.y, c.expected.y, 1e-4f) << c.travel;
        EXPECT_NEAR(p.z, c.expected.z, 1e-4f) << c.travel;
    }
    EXPECT_NEAR(path_->control.range_high, 2 * PI + 20, 1e-4f);
}

TEST_F(paths, path_level_picks_one_link_and_reset_reaches_down_the_chain)
{
    make("CHAIN");
    advance(2.0f);
    send("CONTENTS TURN_OFF\nPATH_LEVEL 1");
    const vec3 p = advance(1.0f);
    EXPECT_FLOAT_EQ(p.x, 3.0f);
    EXPECT_FLOAT_EQ(p.y, 2.0f);  // only the child stopped
    EXPECT_FLOAT_EQ(p.z, 3.0f);
    send("CONTENTS DIR_REVERSE");  // every link
    EXPECT_FLOAT_EQ(path_->control.direction, -1.0f);
    EXPECT_FLOAT_EQ(path_->child->control.direction, -1.0f);
    send("CONTENTS RESET\nPATH_LEVEL 1");
    EXPECT_FLOAT_EQ(path_->parameter, 3.0f);
    EXPECT_FLOAT_EQ(path_->child->parameter, 0.0f);
    EXPECT_FLOAT_EQ(path_->child->child->parameter, 0.0f);
    EXPECT_EQ(path_->child->control.on, 1);
    EXPECT_FLOAT_EQ(path_->child->child->control.direction, 1.0f);
    send("CONTENTS DIR_BACKWARD\nPATH_LEVEL 7");  // beyond the chain: nobody
    EXPECT_FLOAT_EQ(path_->child->control.direction, 1.0f);
    EXPECT_FATAL(send("CONTENTS JUMP"), "ERROR: \"JUMP\" is not a valid Path_Message_Type");
}

struct idle_path_case {
    const char* name;  // off from the start
    float idle;        // the offset along the axis while off, and after RESET
    float moved;       // one second after TURN_ON
};

TEST_F(paths, a_path_that_starts_off_holds_the_place_of_its_initial_parameter)
{
    const idle_path_case cases[] = {
        {"IDLE_SLIDE", -3, -2},  // its range leaves out 0; it stops at the ends
        {"IDLE_SWING", 2, 0},    // sin(pi/2) x AMPLITUDE, then a quarter turn on
    };
    for (const idle_path_case& k : cases) {
        SCOPED_TRACE(k.name);
        make(k.name);
        EXPECT_NEAR(advance(1.0f).z, k.idle, 1e-5f);
        send("CONTENTS TURN_ON");
        EXPECT_NEAR(advance(1.0f).z, k.moved, 1e-5f);
        send("CONTENTS RESET");
        EXPECT_NEAR(advance(1.0f).z, k.idle, 1e-5f);
    }
}

TEST_F(paths, sounds_start_at_the_turning_points_and_stop_when_off)
{
    make("SWING");
    const audio_manager& sounds = audio_manager_get();
    ASSERT_EQ(sounds.used, 3);  // SWISH, UP, DOWN with flags 1
    EXPECT_EQ(sounds.sound_table[0].flags, 0x01);
    std::vector<int>& started = fake_sound_output.started;
    // Between the ticks every sound ends, so that each start is heard; a
    // second start within a tick finds its sound busy and is skipped.
    advance(0.25f);                           // phase pi/4: no turn
    EXPECT_EQ(started, std::vector<int>{0});  // the first link's sounds each tick
    sounds_stop_all();
    started.clear();
    advance(0.5f);  // 3 pi/4: into the upper half
    EXPECT_EQ(started, (std::vector<int>{0, 1}));
    sounds_stop_all();
    started.clear();
    advance(1.0f);  // 7 pi/4: out of it
    EXPECT_EQ(started, (std::vector<int>{0, 2}));
    send("CONTENTS TURN_OFF");
    ASSERT_EQ(sounds.sound_table[0].play_state, SOUND_PLAYING);
    fake_sound_output.ended.clear();
    advance(0.1f);
    EXPECT_EQ(fake_sound_output.ended, std::vector<int>{0});
    EXPECT_EQ(sounds.sound_table[0].play_state, SOUND_IDLE);
}

TEST_F(paths, a_period_of_zero_stands_still_and_bad_paths_are_fatal)
{
    make("STILL");
    advance(1.0f);
    EXPECT_FLOAT_EQ(rotation_.w, 1.0f);
    EXPECT_FALSE(std::isnan(rotation_.x));
    const struct {
        const char* record;
        const char* message;
    } cases[] = {
        // The lines that clash, or the record that lacks its rate.
        {"BOTH_RATES",
         "ERROR: both ANGULAR_VELOCITY or PERIOD specified\nfile PATHS.OAT line 116\nfile PATHS.OAT line 115"},
        {"NO_RATE", "ERROR: no ANGULAR_VELOCITY or PERIOD specified\nfile PATHS.OAT line 118"},
        {"BOTH_MODES",
         "ERROR: can't use PLAY_MODE and END_STOP at the same time\nfile PATHS.OAT line 128\nfile PATHS.OAT line 129"},
        {"WIGGLE", "ERROR: path TYPE \"WIGGLE\" not found\nfile PATHS.OAT line 132"},
        {"SHORT_BELT",
         "ERROR: SIMPLE_CONVEYOR with CENTER_A equal to CENTER_B\nfile PATHS.OAT line 156\nfile PATHS.OAT line 157"},
        {"ALONG_BELT", "ERROR: SIMPLE_CONVEYOR with its AXIS along its length\nfile PATHS.OAT line 170"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.record);
        EXPECT_FATAL(path_create(oat_need_record(&file_, c.record)), c.message);
    }
}

}  // namespace
