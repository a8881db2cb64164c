// Key transitions from the host through the buffered keyboard device into
// key_state_table: batches, overflow, a lost device, the focus, the set-up
// failures and the recorded "UK" batches.
#include <cstdlib>
#include <vector>

#include "platform/common/common_state.h"
#include "platform/common/keyboard.h"
#include "platform/common/platform_ops.h"
#include "platform/common/recording.h"
#include "platform/win/win_entry.h"
#include "platform/win/win_keyboard.h"
#include "platform/win32/system.h"
#include "platform/win32/window.h"
#include "tests/win/win_fixture.h"

namespace {

void type(const std::vector<uint8_t>& bytes) { win32_feed_scancodes(bytes); }

class KeyboardTest : public WinLayer {
protected:
    void SetUp() override
    {
        WinLayer::SetUp();
        InitKeyboard();
    }
};

struct key_case {
    const char* name;
    std::vector<uint8_t> bytes;
    int code;
    uint8_t state;  // key_state_table entry after one UpdateKeyboard
};

TEST_F(KeyboardTest, TransitionsReachTheKeyStateTable)
{
    const key_case cases[] = {
        {"press sets down and hit", {0x1E}, 0x1E, KEY_STATE_DOWN | KEY_STATE_HIT},
        {"press and release between frames leaves the hit", {0x1E, 0x9E}, 0x1E, KEY_STATE_HIT},
        {"right ctrl is extended", {0xE0, 0x1D}, KEY_RIGHT_CTRL, KEY_STATE_DOWN | KEY_STATE_HIT},
        {"extended does not touch the plain key", {0xE0, 0x1D}, KEY_LEFT_CTRL, 0},
        {"extended release", {0xE0, 0x48, 0xE0, 0xC8}, KEY_UP, KEY_STATE_HIT},
        {"repeats are one press", {0x39, 0x39, 0x39, 0xB9}, KEY_SPACE, KEY_STATE_HIT},
    };
    for (const key_case& c : cases) {
        // A fresh device: no key is down.
        DeinitKeyboard();
        InitKeyboard();
        type(c.bytes);
        UpdateKeyboard();
        EXPECT_EQ(platform_common.key_state_table[c.code], c.state) << c.name;
    }
}

TEST_F(KeyboardTest, OverflowIsLoggedAndTheDeliveredBatchApplied)
{
    // 70 presses: the device keeps 64.
    std::vector<uint8_t> presses;
    for (uint8_t code = 1; code <= 70; ++code)
        presses.push_back(code);
    type(presses);
    testing::internal::CaptureStdout();
    UpdateKeyboard();
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_EQ(log, "UpdateKeyboard: Keyboard buffer overflow\n");
    int down = 0;
    for (int code = 1; code <= 70; ++code)
        down += KeyIsDown(code) ? 1 : 0;
    EXPECT_EQ(down, MAX_KEY_EVENTS);
    EXPECT_TRUE(KeyIsDown(64));
    EXPECT_FALSE(KeyIsDown(65));
}

TEST_F(KeyboardTest, LostDeviceIsReacquiredAndForgetsHeldKeys)
{
    type({0x1E});
    UpdateKeyboard();
    ASSERT_TRUE(KeyIsDown(0x1E));
    keydev_lose_input();
    type({0x30});  // typed while the device has no input: never seen
    UpdateKeyboard();
    EXPECT_FALSE(KeyIsDown(0x1E));
    EXPECT_FALSE(KeyIsDown(0x30));
    type({0x2E});
    UpdateKeyboard();
    EXPECT_TRUE(KeyIsDown(0x2E));
}

// The focus goes again between the reacquisition and the read after it:
// no keys come this time, and the game goes on.
TEST_F(KeyboardTest, InputLostAgainRightAfterItsReacquisitionGivesNoKeys)
{
    type({0x1E});
    UpdateKeyboard();
    ASSERT_TRUE(KeyIsDown(0x1E));
    win32_fail_call("keydev_get_data", KEYDEV_ERR_INPUT_LOST, 2);
    UpdateKeyboard();
    EXPECT_FALSE(KeyIsDown(0x1E));
    type({0x2E});
    UpdateKeyboard();
    EXPECT_TRUE(KeyIsDown(0x2E));
}

TEST_F(KeyboardTest, SwitchingAwayMidPressLeavesNoKeyHeld)
{
    type({0x11});
    UpdateKeyboard();
    ASSERT_TRUE(KeyIsDown(0x11));
    win32_set_focus(false);
    UnacquireKeyboard();
    type({0x91});  // released while another application has the keyboard
    win32_set_focus(true);
    ReacquireKeyboard();
    UpdateKeyboard();
    EXPECT_EQ(platform_common.key_state_table[0x11], 0);
}

TEST_F(KeyboardTest, PlaybackKeepsKeyStatesOnActivation)
{
    key_state_apply(0x11, 1);
    platform_common.record_mode = RECORD_PLAYBACK;
    ReacquireKeyboard();
    platform_common.record_mode = RECORD_NONE;
    EXPECT_TRUE(KeyIsDown(0x11));
}

// A headless run whose key script ends at 100 ms, with a grace of 1 s.
class KeysInVainTest : public KeyboardTest {
protected:
    win_options options() const override
    {
        win_options o;
        o.key_script = "100 tap A\n";
        o.keys_grace_ns = 1'000'000'000;
        return o;
    }
};

// The game's frames for `ms` of host time: each reads the keyboard.
void play_frames_for_ms(int ms)
{
    for (int t = 0; t < ms; t += 10) {
        UpdateKeyboard();
        win32_sleep(10);
    }
}

// Past the grace, the game's next frames end the run (status 3).
void expect_the_run_to_end_in_vain()
{
    EXPECT_EXIT(
        {
            play_frames_for_ms(5000);
            std::exit(0);
        },
        ::testing::ExitedWithCode(3), "the key script has ended");
}

// The program paused: it takes the messages there are, then waits for more.
void wait_for_messages()
{
    win32_message message;
    while (win32_peek_message(&message, true)) {
    }
    win32_wait_message();
}

TEST_F(KeysInVainTest, AProgramWaitingForKeysAfterTheScriptEndsIsStopped)
{
    const struct {
        const char* name;
        void (*wait)();
    } cases[] = {{"frames", [] { play_frames_for_ms(5000); }}, {"paused", wait_for_messages}};
    // Within the grace the game plays on.
    play_frames_for_ms(1050);
    for (const auto& c : cases)
        EXPECT_EXIT(
            {
                c.wait();
                std::exit(0);
            },
            ::testing::ExitedWithCode(3),
            "Windows: the key script has ended \\(or none was given\\), and the program still waits for keys")
            << c.name;
}

TEST_F(KeysInVainTest, APlaybackRunsOnAndHasItsGraceAfterIt)
{
    temp_directory directory;
    RecordInit("keys.rec");
    for (int frame = 0; frame < 500; ++frame)
        UpdateKeyboard();
    RecordPlaybackDeinit();
    // The playback lasts 5 s, far past the script's end and its grace.
    PlaybackInit("keys.rec");
    play_frames_for_ms(4990);
    RecordPlaybackDeinit();
    play_frames_for_ms(900);
    expect_the_run_to_end_in_vain();
}

// A playback asked for (-P) runs on without the user from the request:
// the level's start before it, the playback, and what follows it (the
// tally) until a menu shows; the grace counts from that menu.
TEST_F(KeysInVainTest, APlaybackAskedForRunsOnUntilAMenuShowsAfterIt)
{
    temp_directory directory;
    RecordInit("keys.rec");
    for (int frame = 0; frame < 300; ++frame)
        UpdateKeyboard();
    RecordPlaybackDeinit();
    platform_common.playback_requested = 1;
    play_frames_for_ms(5000);
    PlaybackInit("keys.rec");
    play_frames_for_ms(2000);
    RecordPlaybackDeinit();
    play_frames_for_ms(5000);
    platform_menu_shown();
    play_frames_for_ms(900);
    expect_the_run_to_end_in_vain();
}

// A script held at a wait line for ten minutes ends the run with the
// line, whatever the program does meanwhile.
class HeldWaitTest : public KeyboardTest {
protected:
    win_options options() const override
    {
        win_options o;
        o.key_script = "100 tap A\nwait menu\n";
        return o;
    }
};

TEST_F(HeldWaitTest, AWaitHeldForTenMinutesEndsTheRunWithItsLine)
{
    EXPECT_EXIT(
        {
            play_frames_for_ms(660'000);
            std::exit(0);
        },
        ::testing::ExitedWithCode(3),
        "Windows: the key script has waited at line 2 for ten minutes of machine time, and what it waits "
        "for has not come");
}

// Gives the focus back at the `steps`-th step of the program's wait for
// messages; counts the steps.
struct focus_back_after {
    int steps;
    int waited = 0;
    explicit focus_back_after(int steps_) : steps(steps_)
    {
        win32_on_idle([this] {
            if (++waited == steps)
                win32_set_focus(true);
        });
    }
    ~focus_back_after() { win32_on_idle(nullptr); }
};

// Another window keeps the foreground when the game starts (a desktop may
// refuse a new window the focus): the start goes on, and the game's first
// keyboard read waits paused until the focus comes.
TEST_F(KeyboardTest, AStartWhileAnotherWindowKeepsTheForegroundWaitsForTheFocus)
{
    DeinitKeyboard();
    win32_set_focus(false);
    InitKeyboard();
    EXPECT_TRUE(KeyboardInitialized());
    const focus_back_after focus(3);
    UpdateKeyboard();
    EXPECT_EQ(focus.waited, 3);
    type({0x2E});
    UpdateKeyboard();
    EXPECT_TRUE(KeyIsDown(0x2E));
}

// The focus goes while the game reads the keyboard (a movie, a menu): the
// read waits paused until the focus comes back, and the keys held before
// are forgotten; any other refusal of the keyboard still ends the game.
TEST_F(KeyboardTest, AKeyboardRefusedWhileTheFocusIsAwayWaitsForIt)
{
    const struct {
        const char* name;
        void (*refuse)();
        const char* message;  // the fatal message, "" when the game goes on
    } cases[] = {
        {"another application has the input", [] { win32_set_focus(false); }, ""},
        {"the device refuses", [] { win32_fail_call("keydev_acquire", KEYDEV_ERR_GENERIC, ACQUIRE_TRIES); },
         "AquireKeyboardRetry: Failed to acquire the keyboard!\n"},
    };
    for (const auto& c : cases) {
        DeinitKeyboard();
        win32_set_focus(true);
        InitKeyboard();
        type({0x1E});
        UpdateKeyboard();
        ASSERT_TRUE(KeyIsDown(0x1E)) << c.name;
        keydev_lose_input();
        c.refuse();
        if (*c.message) {
            EXPECT_PLATFORM_FATAL(UpdateKeyboard(), c.message) << c.name;
            win32_clear_failures();
            continue;
        }
        {
            const focus_back_after focus(2);
            UpdateKeyboard();
            EXPECT_EQ(focus.waited, 2) << c.name;
        }
        EXPECT_FALSE(KeyIsDown(0x1E)) << c.name;
        type({0x2E});
        UpdateKeyboard();
        EXPECT_TRUE(KeyIsDown(0x2E)) << c.name;
    }
}

TEST_F(KeyboardTest, DeviceErrorsAreFatal)
{
    win32_fail_call("keydev_get_data", KEYDEV_ERR_GENERIC);
    EXPECT_PLATFORM_FATAL(UpdateKeyboard(), "UpdateKeyboard: GetDeviceData Failed (8A020001)");
}

TEST(KeyboardSetUp, EachFailingStepHasItsMessage)
{
    const struct {
        const char* call;
        const char* message;
    } cases[] = {
        {"keydev_create", "InitDirectInput: Could not create DirectInput object!\n"},
        {"keydev_enum_devices", "InitDirectInput: Could not enumerate devices!\n"},
        {"keydev_create_device", "InitDirectInput: Failed to create keyboard device!\n"},
        {"keydev_set_cooperative_level", "InitDirectInput: Failed to set keyboard cooperative level!\n"},
        {"keydev_set_data_format", "InitDirectInput: Failed to set keyboard data format!\n"},
        {"keydev_set_buffer_size", "InitDirectInput: Failed to set keyboard buffer size!\n"},
        {"keydev_acquire", ""},  // one failure is retried
    };
    for (const auto& c : cases) {
        start_windows();
        win32_fail_call(c.call, KEYDEV_ERR_GENERIC);
        if (*c.message) {
            EXPECT_PLATFORM_FATAL(InitKeyboard(), c.message) << c.call;
        } else {
            InitKeyboard();
            EXPECT_TRUE(KeyboardInitialized());
        }
        stop_windows();
    }
}

TEST(KeyboardSetUp, NoKeyboardAttached)
{
    start_windows();
    keydev_instance mouse{};
    mouse.type = KEYDEV_TYPE_MOUSE;
    keydev_set_attached(&mouse, 1);
    EXPECT_PLATFORM_FATAL(InitKeyboard(), "InitDirectInput: Unable to find keyboard!\n");
    stop_windows();
}

TEST_F(KeyboardTest, RecordedFramesWriteTheirBatches)
{
    temp_directory directory;
    RecordInit("keys.rec");
    UpdateKeyboard();  // no transition: a header with count 0
    type({0x1E, 0x9E});
    UpdateKeyboard();
    RecordPlaybackDeinit();
    const std::string file = read_file("keys.rec");
    ASSERT_GE(file.size(), 4u + 6 + 6 + 12);
    EXPECT_EQ(file.substr(4, 6), std::string("UK\0\0\0\0", 6));
    EXPECT_EQ(file.substr(10, 2), "UK");
    EXPECT_EQ(uint8_t(file[12]), 2);
    EXPECT_EQ(uint8_t(file[16]), 1);     // pressed
    EXPECT_EQ(uint8_t(file[17]), 0x1E);  // code
    EXPECT_EQ(uint8_t(file[22]), 0);     // released
}

}  // namespace
