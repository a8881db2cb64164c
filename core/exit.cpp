// The two ways out of the program. Both may be entered from any depth;
// they leave through the platform's ExitProgram, never returning.
#include "core/exit.h"

#include <cstdio>
#include <string>

#include "base/escaped_text.h"
#include "core/reading.h"
#include "core/resource.h"
#include "core/version.h"

exit_status_record exit_status;
exit_game_hooks exit_game;

namespace {

// Set by the first exit that gets past its guard test; a later exit of
// either kind ends the program at once.
int exit_guard = 0;
exit_hook_fn exit_hook = nullptr;

[[noreturn]] void exit_leave(int code, const std::string& message)
{
    if (exit_hook)
        exit_hook(code, message.c_str());
    ExitProgram(code);
}

void call(void (*operation)())
{
    if (operation)
        operation();
}

void flush_both()
{
    std::fflush(stdout);
    std::fflush(stderr);
}

void trace(const char* prefix, const std::string& message)
{
    ExitTrace(prefix);
    ExitTrace(message.c_str());
    ExitTrace("\n");
}

// The log takes every message, an empty one as an empty line; the error
// stream only one with something to say, so that a quit without a message
// leaves the terminal the program was started from as it was.
void write_both(const std::string& message)
{
    std::fputs(message.c_str(), stdout);
    std::fputs("\n", stdout);
    if (!message.empty()) {
        std::fputs(message.c_str(), stderr);
        std::fputs("\n", stderr);
    }
    flush_both();
}

}  // namespace

void exit_set_hook(exit_hook_fn hook) { exit_hook = hook; }

void exit_reset_guard() { exit_guard = 0; }

int exit_under_way() { return exit_guard; }

void shutdown_exit(const char* message)
{
    // Own copy: the shut-down below may free the text the caller passed.
    const std::string text = message ? message : "";
    exit_status.exit_screen_flag = text.empty() ? 1 : 0;
    std::printf("shutdown_exit: %s (%d)\n", text.c_str(), exit_status.exit_screen_flag);
    if (exit_guard) {
        std::printf("shutdown_exit called recursively: %s\n", text.c_str());
        flush_both();
        exit_leave(1, text);
    }
    exit_guard = 1;
    trace("exit: ", text);
    std::printf("%s\n", vurda_banner);
    call(exit_game.room_debug_dump);
    call(exit_game.level_end_if_active);
    wpr_close(resource_state.main_archive);
    resource_state.main_archive = nullptr;
    call(exit_game.shutdown);
    write_both(text);
    exit_leave(0, text);
}

void graceful_exit(const char* message)
{
    // A refusal made while a file is being read says where.
    const std::string text = with_where(message ? message : "", reading_where());
    std::printf("graceful_exit: %s\n", text.c_str());
    exit_status.exit_screen_flag = text.empty() ? 1 : 0;
    // Before the guard test: a recursive call shuts the game down once
    // more before it ends the program.
    call(exit_game.shutdown);
    if (exit_guard) {
        std::printf("graceful_exit called recursively: %s\n", text.c_str());
        flush_both();
        exit_leave(1, text);
    }
    exit_guard = 1;
    trace("graceful_exit: ", text);
    ExitErrorBox("graceful_exit: ", text.c_str());
    write_both(text);
    exit_leave(1, text);
}

void graceful_exitf(const char* format, ...)
{
    char text[FATAL_TEXT_LIMIT + 1];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    graceful_exit(text);
}

std::string fatal_text_at(std::string_view message, const std::string& where)
{
    return with_where(message.substr(0, FATAL_TEXT_LIMIT), where);
}

void graceful_exit_at(const std::string& message, const std::string& where)
{
    graceful_exit(fatal_text_at(message, where).c_str());
}

void graceful_exit_name(const char* message, const char* name)
{
    char text[256];
    std::snprintf(text, sizeof text, "%s \"%s\"", message, escaped_text(name).c_str());
    graceful_exit(text);
}

void fatal_error(const char* format, ...)
{
    char text[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    graceful_exitf("Fatal error: %s\n", text);
}
