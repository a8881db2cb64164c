// main of the DOS game: start-up, the endless frame loop, and the exit
// point where ExitProgram lands.
#include "platform/dos/entry.h"

#include <cstdarg>
#include <cstdio>
#include <string>

#include "core/exit.h"
#include "platform/common/actions.h"
#include "platform/common/error_report.h"
#include "platform/common/game_links.h"
#include "platform/common/timer.h"
#include "platform/common/vidman.h"

namespace {

void flush_both()
{
    std::fflush(stdout);
    std::fflush(stderr);
}

// Report buffer of one formatted message, and the last whole report line.
char report_buffer[ERROR_REPORT_SIZE];
std::string last_report;

void report(const char* place, const char* format, va_list args)
{
    std::vsnprintf(report_buffer, sizeof report_buffer, format, args);
    vidman_shutdown();
    last_report = std::string(place) + ": " + report_buffer;
    std::printf("%s\n", last_report.c_str());
    std::fprintf(stderr, "%s\n", last_report.c_str());
    flush_both();
}

// A code of 0 arrives as 1: the exit point tells a landing by a non-zero value.
int arrived_code(int code) { return code == 0 ? 1 : code; }

// After ExitProgram: shut the game down and show the exit text. A second
// ExitProgram during this ends the program at once with its code.
int land(int code)
{
    std::printf("ExitProgram: %i\n", arrived_code(code));
    flush_both();
    try {
        if (platform_game.deinit)
            platform_game.deinit();
        log_file_close();
        if (exit_screen_flag)
            show_exit_message();
    } catch (const dos_exit_landing& second) {
        log_file_close();
        return arrived_code(second.code);
    }
    // A normal quit ends with 0, a fatal end with its code.
    return code;
}

}  // namespace

void ExitProgram(int code) { throw dos_exit_landing{code}; }

void FatalErrorMessageBox(const char* place, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    report(place, format, args);
    va_end(args);
    ExitProgram(1);
}

void ErrorMessageBox(const char* place, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    report(place, format, args);
    va_end(args);
}

const char* error_report_text() { return last_report.c_str(); }

int dos_main(int argc, char** argv)
{
    int code = 0;
    try {
        input_init();
        if (!log_file_open()) {
            std::printf("Could not reopen stdout to file '%s'!\n", LOG_FILE_NAME);
            flush_both();
            return 1;
        }
        timer_init();
        if (!platform_game.init || !platform_game.init(argc, argv)) {
            if (platform_game.deinit)
                platform_game.deinit();
            log_file_close();
            std::printf("vurda_init() failed!\n");
            flush_both();
            return 1;
        }
        for (;;) {
            if (platform_game.lock_page)
                platform_game.lock_page();
            if (platform_game.step)
                platform_game.step();
            if (platform_game.unlock_page)
                platform_game.unlock_page();
        }
    } catch (const dos_exit_landing& landing) {
        code = landing.code;
    }
    return land(code);
}
