// The signals that ask a program to quit (host/interrupts.h): which ones
// are taken and which a program started with them ignored keeps ignoring,
// what the reset gives back, a real hang-up of the program's terminal, a
// reader of standard error that has gone, when a signal is a repeat, and
// when a program that does not act on a repeat counts as stuck.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdint>
#include <fstream>
#include <string>

#include "host/host.h"
#include "host/interrupts.h"
#include "tests/support/test_files.h"

namespace {

volatile std::sig_atomic_t signal_the_test_saw = 0;
void the_tests_handler(int number) { signal_the_test_saw = number; }

}  // namespace

// Each of the signals asks the program to quit, unless it was started
// with the signal ignored and keeps it so: a hang-up always (`nohup`),
// SIGINT and SIGTERM when `keep_ignored` asks. The reset gives each
// signal back to the handler it had before.
TEST(interrupts, each_signal_is_taken_unless_it_is_kept_ignored)
{
    const struct {
        int number;
        bool ignored;  // before the program took the signals; else the test's handler
        bool keep_ignored;
        bool taken;
    } cases[] = {
        {SIGINT, false, false, true}, {SIGTERM, false, true, true},
        {SIGHUP, false, false, true}, {SIGHUP, false, true, true},
        {SIGINT, true, false, true},  {SIGTERM, true, false, true},
        {SIGINT, true, true, false},  {SIGTERM, true, true, false},
        {SIGHUP, true, false, false},  // started under `nohup`
        {SIGHUP, true, true, false},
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

// The terminal of a headless program (its session's, with its standard
// output and error) hangs up: the program is asked to quit as at SIGTERM
// and ends by its own way out; its writes on the terminal that has gone
// fail without ending it, and it still writes its files.
TEST(interrupts, a_hang_up_of_the_programs_terminal_asks_it_to_quit)
{
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(::grantpt(master), 0);
    ASSERT_EQ(::unlockpt(master), 0);
    const std::string slave_name = ::ptsname(master);
    const temp_directory folder;
    const std::string written = "hung_up.txt";
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(master);
        ::close(ready[0]);
        // A session of its own, whose terminal the pseudo-terminal is; a
        // hang-up not ignored, as in a program started from a terminal
        // (the test may run under `nohup`).
        ::setsid();
        std::signal(SIGHUP, SIG_DFL);
        const int slave = ::open(slave_name.c_str(), O_RDWR);
        ::dup2(slave, STDOUT_FILENO);
        ::dup2(slave, STDERR_FILENO);
        host_headless_options options;
        options.end_on_interrupt = true;
        auto host = host_create_headless(options);
        if (::write(ready[1], "r", 1) != 1)
            ::_exit(10);
        while (!host->quit_requested())
            host->sleep_until(host->now_ns() + 10'000'000);
        const bool terminal_gone = std::fputs("a line on the terminal that has gone\n", stderr) == EOF;
        std::ofstream(written) << host_interrupt_signal() << '\n';
        host->finish();
        ::_exit(terminal_gone ? 0 : 11);
    }
    ::close(ready[1]);
    char byte = 0;
    const bool started = ::read(ready[0], &byte, 1) == 1;
    ::close(ready[0]);
    ::close(master);  // the terminal hangs up
    int status = -1;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(started);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(read_file(written), std::to_string(SIGHUP) + "\n");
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

// Standard error is a pipe whose reader has gone (the ssh session that
// started the program ended): the program's writes there fail without
// ending it, and it goes on to its own end, its files written. The reset
// gives SIGPIPE back.
TEST(interrupts, a_write_to_a_pipe_without_its_reader_does_not_end_the_program)
{
    const temp_directory folder;
    const std::string written = "went_on.txt";
    int gone[2];
    ASSERT_EQ(::pipe(gone), 0);
    ::close(gone[0]);
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        std::signal(SIGPIPE, SIG_DFL);
        ::dup2(gone[1], STDERR_FILENO);
        host_headless_options options;
        options.end_on_interrupt = true;
        auto host = host_create_headless(options);
        const bool refused = std::fputs("a line for no one\n", stderr) == EOF;
        std::ofstream(written) << "went on\n";
        host_interrupts_reset();
        struct sigaction after {};
        ::sigaction(SIGPIPE, nullptr, &after);
        ::_exit(refused && after.sa_handler == SIG_DFL ? 0 : 11);
    }
    ::close(gone[1]);
    int status = -1;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(read_file(written), "went on\n");
}

// A signal a second or more after the first is a repeat; one sooner (the
// same request sent to the program and its group, or to a shell and its
// jobs) is not.
TEST(interrupts, a_signal_a_second_after_the_first_is_a_repeat)
{
    const struct {
        std::int64_t since_first_ns;
        bool repeat;
    } cases[] = {{0, false}, {999'999'999, false}, {1'000'000'000, true}, {60'000'000'000, true}};
    for (const auto& c : cases)
        EXPECT_EQ(host_interrupt_is_repeat(c.since_first_ns), c.repeat) << c.since_first_ns << " ns";
}
