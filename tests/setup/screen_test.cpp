// The text screen: windows with their frames and shadows, formatted
// output, the clock and the key wait.
#include "setup/screen.h"

#include "platform/pc/dpmi.h"
#include "platform/pc/interrupts.h"
#include "platform/pc/machine.h"
#include "setup/form.h"
#include "setup_fixture.h"

TEST_F(SetupScreen, StartsWithTheBackgroundPatternInVideoMemoryAtB8000)
{
    EXPECT_EQ(screen.base, 0xB8000u);
    EXPECT_EQ(character_at(0, 0), 0xB0);
    EXPECT_EQ(attribute_at(79, 24), 0x78);
}

TEST_F(SetupScreen, WindowFramesShadowsAndGivesBackWhatItCovered)
{
    status_clock_update();
    const std::string before = screen_text() + screen_attributes();
    win_open_blue(10, 5, 3, 3, 0);
    // Frame: columns 8..14, rows 4..8, double lines in the frame attribute.
    EXPECT_EQ(character_at(8, 4), 0xC9);
    EXPECT_EQ(character_at(14, 4), 0xBB);
    EXPECT_EQ(character_at(8, 8), 0xC8);
    EXPECT_EQ(character_at(14, 8), 0xBC);
    EXPECT_EQ(character_at(11, 4), 0xCD);
    EXPECT_EQ(character_at(8, 6), 0xBA);
    EXPECT_EQ(attribute_at(8, 4), 0x1F);
    EXPECT_EQ(character_at(10, 5), ' ');
    EXPECT_EQ(attribute_at(10, 5), 0x1F);
    // Shadow: the column right of the frame and the row under it keep
    // their characters in attribute 07h.
    for (int row = 5; row <= 9; ++row) {
        EXPECT_EQ(attribute_at(15, row), 0x07) << row;
        EXPECT_EQ(character_at(15, row), 0xB0) << row;
    }
    for (int column = 9; column <= 15; ++column)
        EXPECT_EQ(attribute_at(column, 9), 0x07) << column;
    EXPECT_EQ(attribute_at(8, 9), 0x78);
    win_close();
    status_clock_update();
    EXPECT_TRUE(screen_text() + screen_attributes() == before);
}

TEST_F(SetupScreen, SeparatorRowUnderTheTitleAndSchemes)
{
    win_open_red(20, 10, 10, 2, 1);
    EXPECT_EQ(character_at(18, 11), 0xCC);
    EXPECT_EQ(character_at(19, 11), 0xCD);
    EXPECT_EQ(character_at(31, 11), 0xB9);
    EXPECT_EQ(attribute_at(18, 11), 0x4C);
    EXPECT_EQ(attribute_at(20, 10), 0x4F);
    win_open_magenta(40, 15, 4, 1, 0);
    EXPECT_EQ(attribute_at(38, 14), 0x5F);
    EXPECT_EQ(screen.window_stack.size(), 2u);
    win_close_all();
    EXPECT_EQ(screen.window_stack.size(), 0u);
    EXPECT_EQ(character_at(18, 11), 0xB0);
}

TEST(SetupScreenKeys, KeysTypedWhileAWindowOpensAreDiscarded)
{
    setup_start({pc_card_default(), ""});
    const std::uint8_t a[] = {0x1E, 0x9E};
    pc_feed_scancodes(a);
    win_open_blue(10, 5, 40, 10, 1);
    EXPECT_FALSE(key_waiting());
    setup_stop();
}

// The setup polls for keys (the audio test's box): once the key script
// has ended and its grace has passed, a poll that finds no key long
// after the one before is no wait (keys dropped as a window opens), but
// polls that keep finding none for the grace are, and end the run with
// status 3 as a wait for a key that never comes does.
TEST(SetupScreenKeys, PollsThatFindNoKeyForTheGraceEndTheRun)
{
    setup_start({pc_card_default(), "tap A\n"});  // A at 1 s, the grace 3 s
    pc_advance_time(2'000'000'000);
    ASSERT_TRUE(key_waiting());
    EXPECT_EQ(key_read(), 'a');
    for (int look = 0; look < 2; ++look) {
        pc_advance_time(10'000'000'000);
        EXPECT_FALSE(key_waiting());  // the run goes on
    }
    EXPECT_EXIT(
        {
            const std::uint64_t until = pc_time_ns() + 60'000'000'000u;
            while (pc_time_ns() < until && !key_waiting())
                pc_idle();
            std::exit(0);
        },
        ::testing::ExitedWithCode(3), "the program still waits for keys");
    setup_stop();
}

TEST_F(SetupScreen, PrintfConversions)
{
    win_set_cursor(0, 3);
    win_printf("%F%d %u %x %s %c%%%Y%Xq", 0x71, -12, 7, 0xBEEF, "ok", 'Z', 5, 2);
    EXPECT_EQ(screen_row(3).substr(0, 20), "-12 7 BEEF ok Z%\xB0\xB0\xB0\xB0");
    EXPECT_EQ(attribute_at(0, 3), 0x71);
    EXPECT_EQ(attribute_at(14, 3), 0x71);
    EXPECT_EQ(character_at(2, 5), 'q');
}

TEST_F(SetupScreen, PutcWrapsAndScrollsTheWindow)
{
    text_window w{5, 0, 0, 1, 0, 1, 0x1F, 1};
    for (char c : std::string("abcdefgh"))
        win_putc(w, c);
    EXPECT_EQ(screen_row(0).substr(0, 6), "abcdef");
    EXPECT_EQ(screen_row(1).substr(0, 6), "gh    ");
    EXPECT_EQ(w.cursor_row, 1);
    EXPECT_EQ(w.cursor_column, 2);
}

TEST_F(SetupScreen, ClockChangesOncePerSecondAndBlinksItsColon)
{
    status_clock_update();
    // 1'800'000'000 s is Fri Jan 15 08:00:00 2027 UTC.
    EXPECT_EQ(screen_row(0).substr(62, 17), "Fri Jan 15\xB0\xB0"
                                            "08:00");
    cell_put(74, 0, 'x', -1);
    status_clock_update();
    EXPECT_EQ(character_at(74, 0), 'x');
    pc_advance_time(1'000'000'000);
    status_clock_update();
    EXPECT_EQ(screen_row(0).substr(74, 5), "08 00");
    EXPECT_EQ(attribute_at(74, 0), 0x71);
}

TEST_F(SetupScreen, ClockDateIsTheRunTimeLibrarysTextWithASpacePaddedDay)
{
    // 1'796'457'600 s is Sat Dec 5 08:00:00 2026 UTC.
    screen_hooks.time_source = [] { return std::time_t{1'796'457'600}; };
    status_clock_update();
    EXPECT_EQ(screen_row(0).substr(62, 17), "Sat Dec  5\xB0\xB0"
                                            "08:00");
}

TEST_F(SetupScreen, StartEmptiesTheWindowAndFormStacks)
{
    win_open_blue(10, 5, 3, 3, 0);
    form_push();
    screen_init();
    EXPECT_EQ(screen.current_window, &screen.root_window);
    EXPECT_TRUE(forms.stack.empty());
}

TEST(SetupScreenMono, MonochromeAdapterDrawsAtB0000)
{
    setup_start();
    setup_stop();
    host_headless_options host;
    host.virtual_clock = true;
    pc_machine_config config;
    config.host = host_create_headless(host);
    pc_machine_init(config);
    std::uint8_t* crtc = pc_linear_ptr(0x463, 2);
    crtc[0] = 0xB4, crtc[1] = 0x03;
    screen_init();
    EXPECT_EQ(screen.base, 0xB0000u);
    EXPECT_EQ(pc_linear_ptr(0xB0000)[0], 0xB0);
    screen_shutdown();
    pc_machine_shutdown();
}
