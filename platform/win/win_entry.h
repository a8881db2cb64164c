// The entry point of the Windows game, its window and message loop, and
// the Windows forms of the exit path and the error reports. The program's
// main file calls WinMain; every end of the game comes back to it through
// ExitProgram (core/exit.h), which unwinds by throwing win_exit_landing.
#pragma once

#include <cstdint>

#include "platform/win32/window.h"

// Thrown by ExitProgram; caught only by WinMain's exit point.
struct win_exit_landing {
    int code;
};

// Start-up, the message loop and the landing. Returns the process status:
// the quit message's code after the window closed, 0 after a normal quit,
// non-zero after a fatal end or a failed start-up.
int WinMain(win32_instance instance, win32_instance previous, const char* command_line, int show_command);

// Registers the class, creates the window, opens the debug channel; 0 on failure.
int winvurda_init(win32_instance instance, int show_command);
// Closes the debug channel and the log.
void winvurda_deinit();
intptr_t WindowProc(win32_window* window, uint32_t id, uintptr_t wparam, intptr_t lparam);

constexpr int MAX_ARGUMENTS = 16;
constexpr int COMMAND_LINE_BUFFER = 256;
// Cuts the command line into blank-separated words, each a new copy (the
// caller frees them with mem_free), at most `capacity`; returns the count.
int split_command_line(const char* command_line, char** out, int capacity);

// The arrow cursor, shown (display count exactly 0).
void win_show_cursor();
// Handles every waiting message; 1 as soon as the quit message is taken.
int win_pump_messages();
// Shows "exitmsg.bin" in a message box.
void show_exit_message();
// Flushes standard output and standard error, before a box or the end.
void win_flush_output();

constexpr const char* WINDOW_CLASS_NAME = "VURDA";
constexpr const char* WINDOW_TITLE = "Zandaroth";
constexpr const char* PAUSED_TITLE_FORMAT = "(Paused) %s";
constexpr int PROGRAM_ICON = 103;

// The program's window (null before winvurda_init and once destroyed),
// its instance, and the application's activity.
extern win32_window* main_window;
extern win32_instance main_instance;
extern int app_active;
// Set by the error reports around their box: activation messages are
// then passed on without pausing or resuming.
extern int error_box_showing;
