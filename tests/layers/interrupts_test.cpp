// The signals that ask a program to quit (host/interrupts.h): which ones
// are taken and which a program started with them ignored keeps ignoring,
// what the reset gives back, and when a program that does not act on a
// repeat counts as stuck.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdint>
#include <string>

#include "host/interrupts.h"

namespace {

volatile std::sig_atomic_t signal_the_test_saw = 0;
void the_tests_handler(int number) { signal_the_test_saw = number; }

}  // namespace

// Each of the signals asks the program to quit, unless it was started
// with the signal ignored and keeps it so, as `keep_ignored` asks. The
// reset gives each signal back to the handler it had before.
TEST(interrupts, each_signal_is_taken_unless_it_is_kept_ignored)
{
    const struct {
        int number;
        bool ignored;  // before the program took the signals; else the test's handler
        bool keep_ignored;
        bool taken;
    } cases[] = {
        {SIGINT, false, false, true}, {SIGTERM, false, true, true}, {SIGINT, true, false, true},
        {SIGTERM, true, false, true}, {SIGINT, true, true, false},  {SIGTERM, true, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(sigabbrev_np(c.number)) + (c.ignored ? " ignored" : "") +
                     (c.keep_ignored ? ", kept ignored" : ""));
        host_interrupts_reset();
        struct sigaction before {};
        before.sa_handler = c.ignored ? SIG_IGN : &the_tests_handler;
        sigemptyset(&before.sa_mask);
        struct sigaction saved {};
        ::sigaction(c.number, &before, &saved);
        signal_the_test_saw = 0;

        host_catch_interrupts(host_interrupt_repeat::noted, c.keep_ignored);
        std::raise(c.number);
        EXPECT_EQ(host_interrupt_signal(), c.taken ? c.number : 0);
        EXPECT_EQ(signal_the_test_saw, 0);

        host_interrupts_reset();
        EXPECT_EQ(host_interrupt_signal(), 0);
        struct sigaction after {};
        ::sigaction(c.number, nullptr, &after);
        EXPECT_EQ(after.sa_handler, before.sa_handler);
        ::sigaction(c.number, &saved, nullptr);
    }
}

// A program that has not acted on a noted repeat is stuck once it has
// spent half a second of processor time since, or a second has passed;
// not sooner.
TEST(interrupts, a_program_is_stuck_after_half_a_second_of_processor_time_or_a_second)
{
    const struct {
        std::int64_t cpu_ns, wall_ns;
        bool stuck;
    } cases[] = {
        {0, 0, false},
        {499'999'999, 999'999'999, false},
        {500'000'000, 0, true},
        {0, 1'000'000'000, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(host_interrupt_stuck(c.cpu_ns, c.wall_ns), c.stuck)
            << c.cpu_ns << " ns of processor time, " << c.wall_ns << " ns";
}
