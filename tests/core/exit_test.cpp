// The two exits: messages, codes, the exit-screen flag, the recursion
// guard, and what the normal quit tidies up.
#include <gtest/gtest.h>

#include "core/exit.h"
#include "core/resource.h"
#include "tests/support/exit_trap.h"
#include "tests/support/stand_in/core_deps/core_deps.h"

namespace {

class exit_paths : public ::testing::Test {
protected:
    void SetUp() override { stand_in_core_reset(); }
    void TearDown() override { stand_in_core_reset(); }
};

TEST_F(exit_paths, fatal_forms_give_their_messages_and_code_1)
{
    EXPECT_FATAL(graceful_exit("no level"), "no level");
    EXPECT_FATAL(graceful_exitf("file too big:%s %d", "A.RAT", 7), "file too big:A.RAT 7");
    EXPECT_FATAL(graceful_exit_name("can't load", "ROOM1"), "can't load \"ROOM1\"");
    EXPECT_FATAL(fatal_error("mode %dx%d", 640, 480), "Fatal error: mode 640x480\n");
}

TEST_F(exit_paths, formatted_messages_are_cut_to_their_buffers)
{
    const std::string long_text(600, 'x');
    trapped_exit e = run_to_exit([&] { graceful_exitf("%s", long_text.c_str()); });
    EXPECT_EQ(e.message, std::string(255, 'x'));
    e = run_to_exit([&] { fatal_error("%s", long_text.c_str()); });
    EXPECT_EQ(e.message.size(), 255u);
    // The 13 characters of the prefix count towards the 255, so at most 242 of the 600 x's fit.
    EXPECT_EQ(e.message.rfind("Fatal error: x", 0), 0u);
}

TEST_F(exit_paths, exit_screen_flag_is_set_by_an_empty_message_only)
{
    const struct {
        bool fatal;
        const char* message;
        int flag;
    } cases[] = {{false, "", 1}, {false, "bye", 0}, {true, "", 1}, {true, "oops", 0}};
    for (const auto& c : cases) {
        // Neither expected value is -1, so an exit that leaves the flag alone fails for both 0 and
        // 1.
        exit_status.exit_screen_flag = -1;
        run_to_exit([&] { c.fatal ? graceful_exit(c.message) : shutdown_exit(c.message); });
        EXPECT_EQ(exit_status.exit_screen_flag, c.flag) << c.fatal << " \"" << c.message << "\"";
    }
}

TEST_F(exit_paths, normal_quit_tidies_up_and_ends_with_code_0)
{
    resource_state.main_archive = wpr_open("ABSENT.WPR");
    const trapped_exit e = run_to_exit([] { shutdown_exit("thanks for playing"); });
    EXPECT_EQ(e.code, 0);
    EXPECT_EQ(e.message, "thanks for playing");
    EXPECT_EQ(stand_in_core_calls.room_debug_dump, 1);
    EXPECT_EQ(stand_in_core_calls.level_end_if_active, 1);
    EXPECT_EQ(stand_in_core_calls.vurda_deinit, 1);
    EXPECT_EQ(resource_state.main_archive, nullptr);
}

TEST_F(exit_paths, only_a_message_reaches_the_error_stream)
{
    const struct {
        const char* message;
        // A message gains a newline on its way out; an empty one writes nothing, not even the
        // newline.
        const char* written;
    } cases[] = {{"", ""}, {"bye", "bye\n"}};
    for (const auto& c : cases) {
        ::testing::internal::CaptureStderr();
        run_to_exit([&] { shutdown_exit(c.message); });
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.written) << '"' << c.message << '"';
    }
}

TEST_F(exit_paths, fatal_error_shuts_the_game_down_before_it_ends)
{
    run_to_exit([] { graceful_exit("x"); });
    EXPECT_EQ(stand_in_core_calls.vurda_deinit, 1);
    // Ending the level belongs to the normal quit; the fatal path leaves it out.
    EXPECT_EQ(stand_in_core_calls.level_end_if_active, 0);
}

TEST_F(exit_paths, fatal_error_inside_the_normal_quit_ends_at_once_with_code_1)
{
    // This action makes the level end fail while the quit is still under way, so one exit starts
    // inside another.
    stand_in_core_calls.level_end_action = [] { graceful_exit("level end failed"); };
    const trapped_exit e = run_to_exit([] { shutdown_exit("bye"); });
    EXPECT_EQ(e.code, 1);
    EXPECT_EQ(e.message, "level end failed");
    // Shut down once more by the recursive call, never by the quit itself.
    EXPECT_EQ(stand_in_core_calls.vurda_deinit, 1);
}

TEST_F(exit_paths, a_second_exit_after_the_guard_ends_at_once)
{
    // Without resetting the guard between them, as in a running program.
    exit_trap trap;
    // One trap covers both exits, so the second finds the guard as the first left it.
    EXPECT_THROW(graceful_exit("first"), trapped_exit);
    try {
        shutdown_exit("second");
        FAIL() << "returned";
    } catch (const trapped_exit& e) {
        // On its own this call would end with code 0; after a fatal exit it gives 1.
        EXPECT_EQ(e.code, 1);
    }
    EXPECT_EQ(stand_in_core_calls.room_debug_dump, 0);
}

TEST(exit_status, fatal_ends_the_process_non_zero_and_quit_with_zero)
{
    // In this style the child runs the test program afresh up to the death statement, rather than
    // going on from a bare fork.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(graceful_exit("fatal"), ::testing::ExitedWithCode(1), "fatal");
    EXPECT_EXIT(shutdown_exit("bye"), ::testing::ExitedWithCode(0), "bye");
}

}  // namespace
