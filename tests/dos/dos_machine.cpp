/*
 * Sets up and tears down the machine around a test, and turns a fatal end or a child's exit into a
 * value to compare.
 */
#include "tests/dos/dos_machine.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "platform/common/common_state.h"
#include "platform/common/keyboard.h"
#include "platform/common/recording.h"
#include "platform/common/vidman.h"
#include "platform/dos/dos_platform.h"
#include "platform/dos/entry.h"
#include "tests/support/stand_in/dos_deps/dos_deps.h"

void start_machine(const machine_options& options)
{
    host_headless_options host;
    host.virtual_clock = true;
    host.key_script = options.key_script;
    host.joystick = options.joystick;
    host.keys_grace_ns = options.keys_grace_ns;
    pc_machine_config config;
    config.card = options.card;
    config.host = options.host ? options.host : host_create_headless(host);
    pc_machine_init(config);
    // The resets follow pc_machine_init, so they run with the new machine in place.
    platform_dos_reset();
    platform_common_reset();
    dos_game_reset();
}

void stop_machine()
{
    RecordPlaybackDeinit();
    DeinitKeyboard();
    platform_dos_reset();
    pc_machine_shutdown();
}

void type_bytes(const std::vector<uint8_t>& bytes)
{
    pc_feed_scancodes(bytes);
    pc_advance_time(20'000'000);
}

std::string platform_fatal(const std::function<void()>& fn)
{
    try {
        fn();
    } catch (const platform_exit_landing& landing) {
        // A wrong code fails the test but does not stop it; the text is still returned.
        EXPECT_EQ(landing.code, 1);
        return error_report_text();
    }
    ADD_FAILURE() << "expected a fatal report";
    return "";
}

int run_in_child(const std::function<int()>& fn)
{
    // Text still buffered at the fork would be written twice, by parent and child.
    std::fflush(stdout);
    std::fflush(stderr);
    const pid_t child = ::fork();
    if (child == 0) {
        int status = 99;
        // An exception must not unwind into the child's copy of the test runner.
        try {
            status = fn();
        } catch (...) {
            status = 98;
        }
        // _exit does not flush stdio.
        std::fflush(stdout);
        std::fflush(stderr);
        ::_exit(status);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // A child killed by a signal gives -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
