// The program itself, headless on the real clock: the demo enters the
// monitor on SELECT (F2), and once vantu has said so on standard output,
// SIGINT or SIGTERM ends it as F3 does (status 0, screenshot written).
// The signal follows what the program reported, so nothing is timed.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/support/test_files.h"
#include "tests/support/test_wait.h"

namespace {

constexpr const char* IN_THE_MONITOR = "Vantu!  Monitor";

struct monitor_run {
    bool reached = false;  // the monitor said it was there
    int status = -1;       // exit status; -1 when ended otherwise
};

// Runs vantu in the data folder with `keys`; sends `signal_number` once
// the monitor's heading has appeared on its standard output.
monitor_run run_until_monitor(const std::string& keys, const std::string& screenshot, int signal_number)
{
    int out[2];
    if (::pipe(out) != 0)
        return {};
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        ::dup2(out[1], STDOUT_FILENO);
        ::close(out[0]);
        ::close(out[1]);
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER", "VURDA_VIRTUAL_CLOCK",
                                 "VURDA_AUDIO_WAV", "VURDA_JOYSTICK"})
            ::unsetenv(name);
        ::setenv("VURDA_HEADLESS", "1", 1);
        ::setenv("VURDA_KEYS", keys.c_str(), 1);
        ::setenv("VURDA_SCREENSHOT", screenshot.c_str(), 1);
        if (::chdir(EMU_DATA_DIR) != 0)
            ::_exit(97);
        ::execl(VANTU_PROGRAM, VANTU_PROGRAM, static_cast<char*>(nullptr));
        ::_exit(96);
    }
    ::close(out[1]);
    monitor_run run;
    std::string seen;
    bool signalled = false;
    for (;;) {
        pollfd ready{out[0], POLLIN, 0};
        if (::poll(&ready, 1, int(test_wait_seconds()) * 1000) <= 0) {
            ::kill(child, SIGKILL);  // it never said it was in the monitor
            break;
        }
        char buffer[512];
        const ssize_t n = ::read(out[0], buffer, sizeof buffer);
        if (n <= 0)
            break;
        seen.append(buffer, static_cast<std::size_t>(n));
        if (!signalled && seen.find(IN_THE_MONITOR) != std::string::npos) {
            run.reached = true;
            signalled = true;
            ::kill(child, signal_number);
        }
    }
    ::close(out[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

}  // namespace

TEST(vantu_monitor, a_quit_request_in_the_monitor_ends_vantu_as_f3_does)
{
    // SELECT enters the monitor. The machine takes keys only from about
    // 3.9 s of its own time on, which a busy computer reaches late on the
    // real clock, so SELECT is pressed once a second from 4.5 s on until
    // the monitor comes (in it, F2 types nothing), for as long as the
    // test waits. A key after them keeps the input open, so only the
    // signal can end the run.
    temp_directory folder;
    const std::string keys = folder.path() + "/monitor_keys.txt";
    const unsigned wait = test_wait_seconds();
    std::string script;
    for (unsigned second = 4; second < wait; ++second)
        script += std::to_string(second) + "500 down F2\n+200 up F2\n";
    write_file(keys, script + std::to_string(wait + 60) + "000 up F12\n");
    const struct {
        int signal_number;
        const char* name;
    } cases[] = {{SIGTERM, "SIGTERM"}, {SIGINT, "SIGINT"}};
    for (const auto& c : cases) {
        const std::string screenshot = folder.path() + "/" + c.name + ".png";
        const monitor_run run = run_until_monitor(keys, screenshot, c.signal_number);
        EXPECT_TRUE(run.reached) << c.name;
        EXPECT_EQ(run.status, 0) << c.name;
        EXPECT_TRUE(std::filesystem::exists(screenshot)) << c.name;
    }
}
