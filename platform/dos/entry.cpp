// main of the DOS game: start-up, the endless frame loop, and the exit
// point where ExitProgram lands.
#include "platform/dos/entry.h"

#include <cstdarg>
#include <cstdio>
#include <string>

#include "core/exit.h"
#include "host/host.h"
#include "platform/common/actions.h"
#include "platform/common/error_report.h"
#include "platform/common/exit_landing.h"
#include "platform/common/game_links.h"
#include "platform/common/recording.h"
#include "platform/common/timer.h"
#include "platform/common/vidman.h"

namespace {

// Report buffer of one formatted message, and the last whole report line.
char report_buffer[ERROR_REPORT_SIZE];
std::string last_report;

void report_text(const char* place, const std::string& text)
{
    vidman_shutdown();
    last_report = std::string(place) + ": " + text;
    std::printf("%s\n", last_report.c_str());
    std::fprintf(stderr, "%s\n", last_report.c_str());
    exit_flush_output();
}

void report(const char* place, const char* format, va_list args)
{
    std::vsnprintf(report_buffer, sizeof report_buffer, format, args);
    report_text(place, report_buffer);
}

void shut_down()
{
    if (platform_game.deinit)
        platform_game.deinit();
    log_file_close();
}

constexpr platform_exit_steps dos_exit_steps{shut_down, show_exit_message, show_end_message};

}  // namespace

void ExitProgram(int code) { throw platform_exit_landing{code}; }

// DOS has no debug channel and no message box: the exits' messages go to
// the log and the standard streams (the screen), and a fatal end's message
// stays on the screen (show_end_message).
void ExitTrace(const char*) {}
void ExitErrorBox(const char*, const char* message) { end_message_note(message); }

void FatalErrorMessageBox(const char* place, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    report(place, format, args);
    va_end(args);
    end_message_note(last_report.c_str());
    ExitProgram(1);
}

void FatalErrorMessageBoxAt(const char* place, const std::string& message, const std::string& where)
{
    report_text(place, fatal_text_at(message, where));
    end_message_note(last_report.c_str());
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
    host_set_display_lost_hook(record_end_when_host_ends);
    host_set_end_hook(record_end_when_host_ends);
    try {
        input_init();
        if (!log_file_open()) {
            std::printf("Could not reopen stdout to file '%s'!\n", LOG_FILE_NAME);
            exit_flush_output();
            return 1;
        }
        timer_init();
        if (!platform_game.init || !platform_game.init(argc, argv)) {
            if (platform_game.deinit)
                platform_game.deinit();
            log_file_close();
            std::printf("vurda_init() failed!\n");
            exit_flush_output();
            return 1;
        }
        for (;;)
            platform_game_frame();
    } catch (const platform_exit_landing& landing) {
        code = landing.code;
    }
    return exit_land(code, dos_exit_steps);
}
