// WinMain: start-up, the message loop that runs one game step whenever
// no message waits, and the exit point where ExitProgram lands.
#include "platform/win/win_entry.h"

#include <cstdio>
#include <cstring>

#include "core/exit.h"
#include "core/memory.h"
#include "platform/common/error_report.h"
#include "platform/common/game_links.h"
#include "platform/common/log_file.h"
#include "platform/common/timer.h"
#include "platform/win/debug_channel.h"

win32_instance main_instance = nullptr;

void win_flush_output()
{
    std::fflush(stdout);
    std::fflush(stderr);
}

namespace {

constexpr const char* PROGRAM_PATH = ".\\VURDA.EXE";

// The fatal end's box for the core's exits.
void exit_error_box(const char* caption, const char* message) { ErrorMessageBox(caption, "%s", message); }

struct argument_vector {
    char* argv[MAX_ARGUMENTS + 2] = {};
    int argc = 0;

    ~argument_vector()
    {
        for (int i = 1; i < argc; ++i)
            mem_free(argv[i]);
    }
};

// A code of 0 arrives as 1: the exit point tells a landing by a non-zero value.
int arrived_code(int code) { return code == 0 ? 1 : code; }

void shut_down()
{
    if (platform_game.deinit)
        platform_game.deinit();
    winvurda_deinit();
}

// After ExitProgram: shut the game down and show the exit text. A second
// ExitProgram meanwhile ends the program at once with its code.
int land(int code)
{
    std::printf("ExitProgram: %i\n", arrived_code(code));
    win_flush_output();
    try {
        shut_down();
        if (exit_screen_flag)
            show_exit_message();
    } catch (const win_exit_landing& second) {
        log_file_close();
        return arrived_code(second.code);
    }
    // A normal quit ends with 0, a fatal end with its code.
    return code;
}

void run_message_loop(int& quit_code)
{
    win32_message message;
    for (;;) {
        if (win32_peek_message(&message, true)) {
            if (message.id == MSG_QUIT) {
                quit_code = int(message.wparam);
                return;
            }
            win32_translate_message(&message);
            win32_dispatch_message(&message);
        } else if (!app_active) {
            win32_wait_message();
            // The idle time is no frame time.
            timer_frame_delta();
        } else {
            if (platform_game.lock_page)
                platform_game.lock_page();
            if (platform_game.step)
                platform_game.step();
            if (platform_game.unlock_page)
                platform_game.unlock_page();
        }
    }
}

}  // namespace

void ExitProgram(int code) { throw win_exit_landing{code}; }

int WinMain(win32_instance instance, win32_instance, const char* command_line, int show_command)
{
    main_instance = instance;
    std::setvbuf(stderr, nullptr, _IONBF, 0);
    if (!log_file_open()) {
        std::fprintf(stderr, "Could not reopen stdout to file '%s'!\n", LOG_FILE_NAME);
        return 1;
    }
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    exit_platform = {debug_string, exit_error_box};

    argument_vector arguments;
    arguments.argv[0] = const_cast<char*>(PROGRAM_PATH);
    const int count = split_command_line(command_line, arguments.argv + 1, MAX_ARGUMENTS);
    arguments.argc = count + 1;
    std::printf("Command line parameters:\n");
    for (int i = 1; i <= count; ++i)
        std::printf("%i. '%s'\n", i, arguments.argv[i]);
    win_flush_output();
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
        win_flush_output();
        if (!platform_game.init || !platform_game.init(arguments.argc, arguments.argv))
            FatalErrorMessageBox("WinMain", "vurda_init() Failed!\n");
        std::printf("entering event loop\n");
        run_message_loop(quit_code);
    } catch (const win_exit_landing& landing) {
        return land(landing.code);
    }

    std::printf("exit from event loop\n");
    win_flush_output();
    try {
        shut_down();
    } catch (const win_exit_landing& landing) {
        log_file_close();
        return arrived_code(landing.code);
    }
    return quit_code;
}
