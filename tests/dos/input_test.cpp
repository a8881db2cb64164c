// The language line, joystick calibration on the game port, and the
// action keys with the joystick's share.
#include <cstdio>
#include <cstdlib>

#include "platform/common/actions.h"
#include "platform/common/common_state.h"
#include "platform/common/game_links.h"
#include "platform/common/keyboard.h"
#include "platform/dos/dos_joystick.h"
#include "platform/pc/interrupts.h"
#include "platform/pc/ports.h"
#include "tests/dos/dos_machine.h"
#include "tests/support/window_host.h"

namespace {

// The machine's start resets the language, the keys and the joystick.
class InputTest : public DosMachine {
protected:
    temp_directory directory;

    // input_init with the language line L0; what it printed to standard output.
    static std::string start_printing()
    {
        write_file("vurda.cfg", "L0\r\n");
        std::FILE* saved = stdout;
        std::FILE* log = std::fopen("calibration.txt", "w");
        stdout = log;
        input_init();
        stdout = saved;
        std::fclose(log);
        return read_file("calibration.txt");
    }
};

TEST_F(InputTest, LanguageLine)
{
    struct language_case {
        const char* config;
        int language;
    };
    const language_case cases[] = {
        {"R 640 480 8 0\r\nL1\r\n", 1},
        {"l2\r\n", 2},
        {"L7\r\n", 0},
        {"L-1\r\n", 0},
        {"L1\r\nL3\r\n", 3},
        {"X1\r\n", 0},
    };
    for (const language_case& c : cases) {
        platform_common.game_language = 0;
        write_file("vurda.cfg", c.config);
        input_init();
        EXPECT_EQ(platform_common.game_language, c.language) << c.config;
    }
}

// Without vurda.cfg nothing happens, even with a joystick attached.
class NoConfigTest : public InputTest {
    machine_options options() const override
    {
        machine_options o;
        o.key_script = "0 joy 0 0 1\n";
        return o;
    }
};

TEST_F(NoConfigTest, NoCalibrationWithoutConfiguration)
{
    platform_common.game_language = 0;
    input_init();
    EXPECT_EQ(platform_common.game_language, 0);
    EXPECT_EQ(platform_common.joystick_calibration.calibrated, 0);
}

TEST_F(InputTest, NoJoystickEndsTheCalibrationAtOnce)
{
    write_file("vurda.cfg", "L0\r\n");
    input_init();
    EXPECT_EQ(platform_common.joystick_calibration.calibrated, 0);
    EXPECT_EQ(platform_common.joystick.x, 0xFFFFu);
    EXPECT_EQ(input_calibrate_joystick(), -1);
}

class CalibrationTest : public InputTest {
    machine_options options() const override
    {
        machine_options o;
        // The stick reaches each corner before the button goes down.
        o.key_script = "0 joy 0 0 1\n"
                       "100 joy 0 0 0\n"
                       "150 joy -32768 -32768 0\n"
                       "200 joy -32768 -32768 1\n"
                       "300 joy -32768 -32768 0\n"
                       "350 joy 32767 32767 0\n"
                       "400 joy 32767 32767 1\n"
                       "500 joy 32767 32767 0\n";
        return o;
    }
};

TEST_F(CalibrationTest, ThreePositionsCalibrate)
{
    write_file("vurda.cfg", "L1\r\n");
    input_init();
    const joystick_calibration_record& c = platform_common.joystick_calibration;
    ASSERT_EQ(c.calibrated, 1);
    EXPECT_LT(c.left, c.centre_x);
    EXPECT_LT(c.centre_x, c.right);
    EXPECT_LT(c.top, c.centre_y);
    EXPECT_LT(c.centre_y, c.bottom);
    // Centre about 574 loops (24.2 us + 550 us at 1 us per port read);
    // the corners far out on either side.
    EXPECT_NEAR(double(c.centre_x), 574.0, 60.0);
    EXPECT_LT(c.left + 300, c.centre_x);
    EXPECT_GT(c.right, c.centre_x + 200);
}

// The key script holds at a wait for the level, which comes only after
// the calibration; the grace is 1 s.
class HeldCalibrationTest : public InputTest {
protected:
    std::string script;
    machine_options options() const override
    {
        machine_options o;
        o.key_script = script;
        o.keys_grace_ns = 1'000'000'000;
        return o;
    }
    void start_with(const std::string& text)
    {
        stop_machine();
        script = text;
        start_machine(options());
    }
};

namespace {

// A timer handler that ends with status 0 a run still going on after a
// minute of machine time.
void end_after_a_minute()
{
    if (pc_time_ns() > 60'000'000'000u)
        std::exit(0);
    outp(0x20, 0x20);
}

}  // namespace

// Every position at the centre: each calibration fails and starts again
// until the script's input has ended; held at the wait, no key comes to
// cut it short, and the run ends as one that waits in vain.
TEST_F(HeldCalibrationTest, AFailingCalibrationEndsTheRunWhileTheScriptHoldsAtAWait)
{
    start_with("0 joy 0 0 0\n500 joy 0 0 1\n+300 joy 0 0 0\n+300 joy 0 0 1\n+300 joy 0 0 0\n"
               "+300 joy 0 0 1\n+300 joy 0 0 0\nwait level\n");
    EXPECT_EXIT(
        {
            pc_set_vector(8, end_after_a_minute);
            start_printing();
            std::exit(0);
        },
        ::testing::ExitedWithCode(3),
        "PC: the key script has ended \\(or none was given\\), and the program still waits for keys");
}

// The script's last move before its wait still counts: the calibration
// it completes stands.
TEST_F(HeldCalibrationTest, ACalibrationDoneBeforeTheWaitStands)
{
    start_with("0 joy 0 0 1\n100 joy 0 0 0\n150 joy -32768 -32768 0\n200 joy -32768 -32768 1\n"
               "300 joy -32768 -32768 0\n350 joy 32767 32767 0\n400 joy 32767 32767 1\n"
               "500 joy 32767 32767 0\nwait level\n");
    start_printing();
    EXPECT_EQ(platform_common.joystick_calibration.calibrated, 1);
}

class CalibrationErrorTest : public InputTest {
    machine_options options() const override
    {
        machine_options o;
        // Corners given the wrong way round, then a key aborts.
        o.key_script = "0 joy 0 0 1\n"
                       "100 joy 0 0 0\n"
                       "200 joy 32767 32767 1\n"
                       "300 joy 32767 32767 0\n"
                       "400 joy -32768 -32768 1\n"
                       "500 joy -32768 -32768 0\n"
                       "600 tap Space\n";
        return o;
    }
};

TEST_F(CalibrationErrorTest, ACentreOutsideTheCornersIsAnErrorAndAKeyAborts)
{
    const std::string printed = start_printing();
    EXPECT_EQ(platform_common.joystick_calibration.calibrated, 0);
    EXPECT_NE(printed.find("Joystick detected - SPACE to abort calibration\n"
                           "Center joystick and push button\n"
                           "Move joystick to upper left and push button\n"
                           "Move joystick to lower right and push button\n"
                           "***CALIBRATION ERROR***\n"),
              std::string::npos)
        << printed;
}

// A host with a window that shows the text screen: a joystick held in the
// centre, Space typed at 0.5 s, on a virtual clock.
class window_host final : public window_host_base {
public:
    bool next_scancode(std::uint64_t now, std::uint8_t& code) override
    {
        if (now < 500'000'000 || typed_ == 2)
            return false;
        code = typed_++ == 0 ? 0x39 : 0xB9;
        return true;
    }
    host_joystick joystick(std::uint64_t) override { return {.present = true}; }

private:
    int typed_ = 0;
};

class WindowCalibrationTest : public InputTest {
    machine_options options() const override
    {
        machine_options o;
        o.host = std::make_shared<window_host>();
        return o;
    }
};

// In a window the prompts are written on the PC's text screen, line by
// line as DOS writes its console, and the window's Space aborts.
TEST_F(WindowCalibrationTest, ThePromptsGoToTheTextScreenAndSpaceAborts)
{
    EXPECT_EQ(start_printing(), "");
    EXPECT_EQ(platform_common.joystick_calibration.calibrated, 0);
    pc_video_present();
    const host_text_screen& screen = pc_host().last_text();
    auto row = [&](int number) {
        std::string line;
        for (int column = 0; column < HOST_TEXT_COLUMNS; ++column)
            line += char(screen.cells[size_t(2 * (number * HOST_TEXT_COLUMNS + column))]);
        return line.substr(0, line.find_last_not_of(' ') + 1);
    };
    EXPECT_EQ(row(0), "Joystick detected - SPACE to abort calibration");
    EXPECT_EQ(row(1), "Center joystick and push button");
    EXPECT_EQ(row(2), "");
    EXPECT_EQ(screen.cursor_row, 2);
    EXPECT_EQ(screen.cursor_column, 0);
}

TEST_F(InputTest, LimitsMoveFivePercentTowardsTheCentre)
{
    joystick_calibration_record c{500, 400, 100, 900, 0, 1000, 0};
    input_shrink_limits(c);
    EXPECT_EQ(c.left, 120u);
    EXPECT_EQ(c.right, 880u);
    EXPECT_EQ(c.top, 20u);
    EXPECT_EQ(c.bottom, 970u);
}

TEST_F(InputTest, ActionKeys)
{
    InitKeyboard();
    platform_common.key_bindings[ACTION_JUMP_SWIM] = 0x1E;  // A instead of left Ctrl
    type_bytes({0x1E, 0x9E, 0x1D});
    UpdateKeyboard();
    EXPECT_TRUE(input_action_down(ACTION_JUMP_SWIM));  // the tap, once
    EXPECT_FALSE(input_action_down(ACTION_JUMP_SWIM));
    EXPECT_FALSE(input_action_hit(ACTION_JUMP_SWIM));

    // A demo uses the default keys: left Ctrl (pressed above), not A.
    platform_common.playback_requested = 1;
    EXPECT_TRUE(input_action_hit(ACTION_JUMP_SWIM));
    EXPECT_FALSE(input_action_hit(ACTION_JUMP_SWIM));
    EXPECT_TRUE(input_action_down(ACTION_JUMP_SWIM));  // still held
    type_bytes({0x9D, 0x1E});                          // Ctrl up, A down
    UpdateKeyboard();
    EXPECT_FALSE(input_action_down(ACTION_JUMP_SWIM));
    EXPECT_FALSE(input_action_hit(ACTION_JUMP_SWIM));
    platform_common.playback_requested = 0;
    EXPECT_TRUE(input_action_down(ACTION_JUMP_SWIM));  // A, the player's own key
    EXPECT_FALSE(input_action_down(-1));
    EXPECT_FALSE(input_action_down(KEY_ACTIONS));
}

TEST_F(InputTest, CalibratedJoystickStandsInForActions)
{
    platform_common.joystick_calibration = {500, 500, 100, 900, 100, 900, 1};
    struct stick_case {
        joystick_reading reading;
        int action;
        bool on;
    };
    const stick_case cases[] = {
        {{50, 500, 0, 0}, ACTION_ROTATE_LEFT, true},    {{50, 500, 0, 0}, ACTION_ROTATE_RIGHT, false},
        {{950, 500, 0, 0}, ACTION_ROTATE_RIGHT, true},  {{500, 50, 0, 0}, ACTION_MOVE_FORWARD, true},
        {{500, 950, 0, 0}, ACTION_MOVE_BACKWARD, true}, {{500, 500, 1, 0}, ACTION_JUMP_SWIM, true},
        {{500, 500, 0, 1}, ACTION_PUNCH, true},         {{500, 500, 1, 0}, ACTION_KICK, false},
        {{500, 500, 1, 1}, ACTION_KICK, true},          {{500, 500, 1, 1}, ACTION_LOOK_UP, false},
    };
    for (const stick_case& c : cases) {
        platform_common.joystick = c.reading;
        EXPECT_EQ(input_action_down(c.action) != 0, c.on) << c.action;
    }
    // Ignored during a demo; and when not calibrated.
    platform_common.joystick = {50, 500, 1, 1};
    platform_common.playback_requested = 1;
    EXPECT_FALSE(input_action_down(ACTION_ROTATE_LEFT));
    platform_common.playback_requested = 0;
    platform_common.joystick_calibration.calibrated = 0;
    EXPECT_FALSE(input_action_down(ACTION_ROTATE_LEFT));
}

}  // namespace
