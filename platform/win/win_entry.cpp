// WinMain: start-up, the message loop that runs one game step whenever
// no message waits, and the exit point where ExitProgram lands.
#include "platform/win/win_entry.h"

#include <cstdio>
#include <cstring>

#include "core/exit.h"
#include "core/memory.h"
#include "host/host.h"
#include "platform/common/error_report.h"
#include "platform/common/exit_landing.h"
#include "platform/common/game_links.h"
#include "platform/common/log_file.h"
#include "platform/common/recording.h"
#include "platform/common/timer.h"
#include "platform/win/debug_channel.h"
#include "platform/win/win_keyboard.h"
#include "platform/win/win_platform.h"

namespace {

constexpr const char* PROGRAM_PATH = ".\\VURDA.EXE";

struct argument_vector {
    char* argv[MAX_ARGUMENTS + 2] = {};
    int argc = 0;

    ~argument_vector()
    {
        for (int i = 1; i < argc; ++i)
            mem_free(argv[i]);
    }
};

void shut_down()
{
    if (platform_game.deinit)
        platform_game.deinit();
    winvurda_deinit();
}

constexpr platform_exit_steps win_exit_steps{shut_down, show_exit_message};

// The log, open from the start of WinMain until it returns.
struct log_scope {
    log_scope() = default;
    log_scope(const log_scope&) = delete;
    log_scope& operator=(const log_scope&) = delete;
    ~log_scope() { log_file_close(); }
};

void run_message_loop(int& quit_code)
{
    win32_message message;
    for (;;) {
        if (win32_peek_message(&message, true)) {
            if (message.id == MSG_QUIT) {
                // The window's end a quit request brought (its close
                // posted between two frames): the game's own quit, as
                // when a frame's keyboard read sees the request.
                win_quit_on_request();
                quit_code = int(message.wparam);
                return;
            }
            win32_translate_message(&message);
            win32_dispatch_message(&message);
        } else if (!platform_win.app_active) {
            win32_wait_message();
            // The idle time is no frame time.
            timer_frame_delta();
        } else {
            platform_game_frame();
        }
    }
}

}  // namespace

void ExitProgram(int code) { throw platform_exit_landing{code}; }

void ExitTrace(const char* text) { debug_string(text); }

void ExitErrorBox(const char* caption, const char* message) { ErrorMessageBox(caption, "%s", message); }

int WinMain(win32_instance instance, win32_instance, const char* command_line, int show_command)
{
    platform_win.main_instance = instance;
    host_set_display_lost_hook(record_end_when_host_ends);
    host_set_end_hook(record_end_when_host_ends);
    std::setvbuf(stderr, nullptr, _IONBF, 0);
    if (!log_file_open()) {
        std::fprintf(stderr, "Could not reopen stdout to file '%s'!\n", LOG_FILE_NAME);
        return 1;
    }
    const log_scope log;
    std::setvbuf(stdout, nullptr, _IONBF, 0);

    argument_vector arguments;
    arguments.argv[0] = const_cast<char*>(PROGRAM_PATH);
    const int count = split_command_line(command_line, arguments.argv + 1, MAX_ARGUMENTS);
    arguments.argc = count + 1;
    std::printf("Command line parameters:\n");
    for (int i = 1; i <= count; ++i)
        std::printf("%i. '%s'\n", i, arguments.argv[i]);
    exit_flush_output();
    for (int i = 1; i <= count; ++i)
        if (std::strcmp(arguments.argv[i], "-ds") == 0) {
            comm_enable();
            std::printf("serial debugging messages enabled\n");
        }

    int quit_code = 0;
    try {
        if (!winvurda_init(instance, show_command)) {
            winvurda_deinit();
            return 1;
        }
        exit_flush_output();
        if (!platform_game.init || !platform_game.init(arguments.argc, arguments.argv))
            FatalErrorMessageBox("WinMain", "vurda_init() Failed!\n");
        std::printf("entering event loop\n");
        run_message_loop(quit_code);
    } catch (const platform_exit_landing& landing) {
        return exit_land(landing.code, win_exit_steps);
    }

    std::printf("exit from event loop\n");
    exit_flush_output();
    try {
        // A quit request the message loop met between two frames (the
        // window closed): its recording ends on its last whole frame.
        record_end_on_whole_frame();
        shut_down();
    } catch (const platform_exit_landing& landing) {
        return exit_arrived_code(landing.code);
    }
    return quit_code;
}
