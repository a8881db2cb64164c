// Key events from the keyboard controller through the IRQ1 handler and
// its ring into key_state_table.
#include <cstdlib>
#include <vector>

#include "platform/common/common_state.h"
#include "platform/common/keyboard.h"
#include "platform/common/platform_ops.h"
#include "platform/common/recording.h"
#include "platform/dos/dos_keyboard.h"
#include "tests/dos/dos_machine.h"

namespace {

class KeyboardTest : public DosMachine {
protected:
    void SetUp() override
    {
        DosMachine::SetUp();
        InitKeyboard();
    }
};

struct key_case {
    const char* name;
    std::vector<uint8_t> bytes;
    int code;
    uint8_t state;  // key_state_table entry after one UpdateKeyboard
};

TEST_F(KeyboardTest, ScanCodesReachTheKeyStateTable)
{
    const key_case cases[] = {
        {"press sets down and hit", {0x1E}, 0x1E, KEY_STATE_DOWN | KEY_STATE_HIT},
        {"tap leaves the hit", {0x1E, 0x9E}, 0x1E, KEY_STATE_HIT},
        {"left ctrl", {0x1D}, 29, KEY_STATE_DOWN | KEY_STATE_HIT},
        {"right ctrl is extended", {0xE0, 0x1D}, 157, KEY_STATE_DOWN | KEY_STATE_HIT},
        {"extended does not touch the plain key", {0xE0, 0x1D}, 29, 0},
        {"left arrow", {0xE0, 0x4B}, KEY_LEFT, KEY_STATE_DOWN | KEY_STATE_HIT},
        {"extended release", {0xE0, 0x48, 0xE0, 0xC8}, KEY_UP, KEY_STATE_HIT},
        {"prefix applies to one code only", {0xE0, 0x4B, 0x1E}, 0x1E, KEY_STATE_DOWN | KEY_STATE_HIT},
    };
    for (const key_case& c : cases) {
        // A fresh handler: no key is down.
        DeinitKeyboard();
        InitKeyboard();
        type_bytes(c.bytes);
        UpdateKeyboard();
        EXPECT_EQ(platform_common.key_state_table[c.code], c.state) << c.name;
    }
}

TEST_F(KeyboardTest, AutoRepeatGivesOnePressEvent)
{
    type_bytes({0x39, 0x39, 0x39, 0x39});
    EXPECT_EQ(keyboard_events_waiting(), 1);
    type_bytes({0xB9});
    EXPECT_EQ(keyboard_events_waiting(), 2);
}

TEST_F(KeyboardTest, RingKeepsSixtyThreeEvents)
{
    std::vector<uint8_t> presses;
    for (uint8_t code = 1; code <= 64; ++code)
        presses.push_back(code);
    type_bytes(presses);
    EXPECT_EQ(keyboard_events_waiting(), MAX_KEY_EVENTS - 1);
    UpdateKeyboard();
    EXPECT_TRUE(KeyIsDown(63));
    EXPECT_FALSE(KeyIsDown(64));
    // The lost press still marked the key as down in the handler, so its
    // release is the next event.
    type_bytes({0x80 | 64});
    EXPECT_EQ(keyboard_events_waiting(), 1);
}

TEST_F(KeyboardTest, QueriesConsumeHits)
{
    type_bytes({0x1E, 0x9E});
    UpdateKeyboard();
    EXPECT_FALSE(KeyIsDown(0x1E));
    EXPECT_TRUE(KeyWasHit(0x1E, 1));
    EXPECT_TRUE(KeyWasHit(0x1E, 0));
    EXPECT_FALSE(KeyWasHit(0x1E, 0));

    type_bytes({0x1F});
    UpdateKeyboard();
    EXPECT_TRUE(KeyDownOrHit(0x1F, 0));
    EXPECT_TRUE(KeyDownOrHit(0x1F, 0));  // still held
    type_bytes({0x9F});
    UpdateKeyboard();
    EXPECT_FALSE(KeyDownOrHit(0x1F, 0));

    type_bytes({0x20, 0xA0});
    UpdateKeyboard();
    EXPECT_TRUE(KeyDownOrHit(0x20, 0));  // a short tap is seen once
    EXPECT_FALSE(KeyDownOrHit(0x20, 0));

    type_bytes({0x21});
    UpdateKeyboard();
    KeyboardClearHits();
    EXPECT_EQ(platform_common.key_state_table[0x21], KEY_STATE_DOWN);
    EXPECT_TRUE(KeyIsDown(0x21 + 256));  // codes are taken modulo 256
}

TEST_F(KeyboardTest, FlushForgetsStatesAndWaitingEvents)
{
    type_bytes({0x1E});
    FlushKeyboard();
    EXPECT_EQ(platform_common.key_state_table[0x1E], 0);
    EXPECT_EQ(keyboard_events_waiting(), 0);
}

TEST_F(KeyboardTest, DeinitRestoresTheBiosHandler)
{
    DeinitKeyboard();
    EXPECT_FALSE(keyboard_installed());
    type_bytes({0x1E});
    UpdateKeyboard();
    EXPECT_EQ(platform_common.key_state_table[0x1E], 0);
    InitKeyboard();
    InitKeyboard();  // a second install changes nothing
    type_bytes({0x30});
    UpdateKeyboard();
    EXPECT_TRUE(KeyIsDown(0x30));
}

// A headless run whose key script ends at 100 ms, with a grace of 1 s.
class KeysInVainTest : public KeyboardTest {
protected:
    machine_options options() const override
    {
        machine_options o;
        o.key_script = "100 tap A\n";
        o.keys_grace_ns = 1'000'000'000;
        return o;
    }
};

// The game's frames for `ms` of machine time: each reads the keyboard.
void play_frames_for_ms(int ms)
{
    for (int t = 0; t < ms; t += 10) {
        UpdateKeyboard();
        pc_advance_time(10'000'000);
    }
}

void expect_the_run_to_end_in_vain()
{
    EXPECT_EXIT(
        {
            play_frames_for_ms(5000);
            std::exit(0);
        },
        ::testing::ExitedWithCode(3), "the key script has ended");
}

// A playback asked for (-P) runs on without the user from the request:
// the level's start before it, the playback itself (whose menus its
// recording answers), and what follows it (a closing movie, the tally)
// until a menu shows; the grace counts from that menu.
TEST_F(KeysInVainTest, APlaybackAskedForRunsOnUntilAMenuShowsAfterIt)
{
    temp_directory directory;
    RecordInit("keys.rec");
    for (int frame = 0; frame < 400; ++frame)
        UpdateKeyboard();
    RecordPlaybackDeinit();
    platform_common.playback_requested = 1;
    play_frames_for_ms(5000);
    PlaybackInit("keys.rec");
    play_frames_for_ms(2000);
    platform_menu_shown();
    play_frames_for_ms(2000);
    RecordPlaybackDeinit();
    play_frames_for_ms(5000);
    platform_menu_shown();
    play_frames_for_ms(900);
    expect_the_run_to_end_in_vain();
}

// START DEMO asks for the playback in a menu: the run goes on from there,
// and after the demo (playback no longer asked for) the grace counts.
TEST_F(KeysInVainTest, ADemoStartedFromAMenuRunsOnUntilItEnds)
{
    platform_menu_shown();
    platform_common.playback_requested = 1;
    play_frames_for_ms(5000);
    platform_common.playback_requested = 0;
    play_frames_for_ms(900);
    expect_the_run_to_end_in_vain();
}

}  // namespace
