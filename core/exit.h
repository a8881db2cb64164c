// The two ways out of the program: the normal quit (shutdown_exit) and
// the fatal error (graceful_exit and its formatted forms). Both end in
// the platform's ExitProgram and never return.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <string>
#include <string_view>

// Bytes of a fatal message's own text kept by graceful_exitf and
// graceful_exit_at; where the error stands is added after them whole.
constexpr std::size_t FATAL_TEXT_LIMIT = 255;

struct exit_status_record {
    // 1 when the last exit had an empty message: the entry point then
    // shows the exit text, after the normal quit only: the entry point's
    // landing clears it for a fatal end (an ExitProgram code other than 0).
    int exit_screen_flag = 0;
};
extern exit_status_record exit_status;

[[noreturn]] void shutdown_exit(const char* message);
// A fatal error. Made while a file is being read (core/reading.h), the
// message ends with the reading place on a line of its own, unless one
// of its lines already names it.
[[noreturn]] void graceful_exit(const char* message);
// The message cut to FATAL_TEXT_LIMIT bytes, then `where` (a place as
// where_text writes it, "" for none) whole on a line of its own: the
// text of a fatal error at a place.
std::string fatal_text_at(std::string_view message, const std::string& where);
// graceful_exit of fatal_text_at.
[[noreturn]] void graceful_exit_at(const std::string& message, const std::string& where);
[[noreturn]] void graceful_exitf(const char* format, ...) __attribute__((format(printf, 1, 2)));
[[noreturn]] void graceful_exit_name(const char* message, const char* name);
[[noreturn]] void fatal_error(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The platform layer's end of the program (DOS and Windows builds each
// provide it): unwinds to the entry point's exit path.
[[noreturn]] void ExitProgram(int code);

// What the exits ask of the game above the core: the game shell installs
// its operations at start-up (exit_game = {...}); an entry left null is
// skipped, so a program without the shell (a build tool) exits plainly.
struct exit_game_hooks {
    void (*room_debug_dump)() = nullptr;      // shutdown_exit, first
    void (*level_end_if_active)() = nullptr;  // shutdown_exit, before the main archive closes
    void (*shutdown)() = nullptr;             // both exits: the game's shut-down (vurda_deinit)
};
extern exit_game_hooks exit_game;

// The platform layer's share of the exits, defined by each platform layer
// beside ExitProgram. The Windows build copies the message to its serial
// debug channel (debug_string) and shows the fatal end's message box
// (ErrorMessageBox); the DOS build and the build tools do neither.
void ExitTrace(const char* text);
void ExitErrorBox(const char* caption, const char* message);

// Test hook: when set, both exits call it with their exit code and
// message right before ExitProgram. A test installs one that throws, so
// it can assert the exact message; null removes it.
using exit_hook_fn = void (*)(int code, const char* message);
void exit_set_hook(exit_hook_fn hook);
// Clears the recursion guard so that the next exit runs in full again.
void exit_reset_guard();
// 1 once an exit has got past its guard test: the program is ending (the
// fatal path's first pass shuts the game down before it marks this).
int exit_under_way();
