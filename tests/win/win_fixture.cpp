/*
 * Sets up and takes down the headless Windows layer around a test, and turns a fatal end into a
 * string that can be compared. start_windows builds the host, starts the layer on it and resets
 * the platform state before the window is made; stop_windows closes the input side before the
 * layer. platform_fatal relies on the program's exit arriving as a thrown platform_exit_landing.
 */
#include "tests/win/win_fixture.h"

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "platform/common/common_state.h"
#include "platform/common/keyboard.h"
#include "platform/common/recording.h"
#include "platform/common/vidman.h"
#include "platform/win/win_entry.h"
#include "platform/win/win_platform.h"
#include "platform/win32/desktop.h"
#include "platform/win32/system.h"
#include "tests/support/stand_in/dos_deps/dos_deps.h"

void start_windows(const win_options& options)
{
    host_headless_options host;
    host.virtual_clock = true;
    host.key_script = options.key_script;
    host.keys_grace_ns = options.keys_grace_ns;
    host.end_on_interrupt = options.end_on_interrupt;
    win32_config config;
    config.host = host_create_headless(host);
    config.serial_path = options.serial_path;
    win32_init(config);
    platform_win_reset();
    platform_common_reset();
    dos_game_reset();
    // Last, so that the resets cannot wipe what creating the window sets up.
    if (options.create_window)
        winvurda_init(nullptr, 0);
}

void stop_windows()
{
    // The keyboard first: closing a recording flushes it.
    DeinitKeyboard();
    RecordPlaybackDeinit();
    platform_win_reset();
    win32_shutdown();
}

host_backend& test_host() { return win32_host(); }

std::string platform_fatal(const std::function<void()>& fn)
{
    try {
        fn();
    } catch (const platform_exit_landing& landing) {
        EXPECT_EQ(landing.code, 1);
        const auto& boxes = win32_message_boxes();
        // This string matches no expected message, so an exit without a box fails the caller's
        // comparison.
        if (boxes.empty())
            return "(no box)";
        // Cleared so that one test can expect several fatal reports in turn.
        platform_win.error_box_showing = 0;
        return boxes.back().caption + ": " + boxes.back().text;
    }
    ADD_FAILURE() << "expected a fatal report";
    return "";
}

int run_in_child(const std::function<int()>& fn)
{
    // Text still buffered at the fork would be copied into the child and printed twice.
    std::fflush(stdout);
    std::fflush(stderr);
    const pid_t child = ::fork();
    if (child == 0) {
        const int status = fn();
        // Flushed by hand, because _exit does not flush stdio.
        std::fflush(stdout);
        std::fflush(stderr);
        ::_exit(status);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // Only the low 8 bits of fn's result survive: 256 reads as 0.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::vector<uint8_t> target_page_bytes()
{
    const vidman_mode_record& m = platform_common.vidman_mode_info;
    const size_t line = size_t(m.width) * size_t(m.bytes_per_pixel);
    std::vector<uint8_t> bytes;
    vidman_start_render();
    const uint8_t* page = vidman_get_target_page();
    // Steps by bytes_per_line but copies only the visible width, which drops any padding.
    for (int y = 0; y < m.height; ++y)
        bytes.insert(bytes.end(), page + size_t(y) * size_t(m.bytes_per_line),
                     page + size_t(y) * size_t(m.bytes_per_line) + line);
    vidman_end_render();
    return bytes;
}
