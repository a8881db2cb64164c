// The entry point of the Windows game, its window and message loop, and
// the Windows forms of the exit path and the error reports. The program's
// main file calls WinMain; every end of the game comes back to it through
// ExitProgram (core/exit.h), which unwinds by throwing platform_exit_landing
// (platform/common/exit_landing.h).
#pragma once

#include <cstdint>

#include "platform/common/exit_landing.h"
#include "platform/win32/window.h"

// Start-up, the message loop and the landing. Returns the process status:
// the quit message's code after the window closed, 0 after a normal quit,
// non-zero after a fatal end or a failed start-up.
int WinMain(win32_instance instance, win32_instance previous, const char* command_line, int show_command);

// Registers the class, creates the window, opens the debug channel; 0 on failure.
int winvurda_init(win32_instance instance, int show_command);
// Closes the debug channel. The log stays open until WinMain returns (or
// until a second exit lands during the shut-down, which closes it): the
// exit text's box destroys the window after the shut-down, and the
// window's end still writes its trace line there.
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
// Handles the waiting messages and, while the game is not the active
// application (another one is, or the game has not been activated yet),
// waits for messages until it is: the pause of a screen that reads the
// keyboard inside one game step (a menu, a question, a movie), as the
// message loop pauses between steps. A quit asked for meanwhile is the
// game's quit (win_quit_on_request), the quit message without one
// ExitProgram(2). Nothing without a keyboard or once the program ends.
void win_wait_while_inactive();
// Shows "exitmsg.bin" in a message box.
void show_exit_message();

constexpr const char* WINDOW_CLASS_NAME = "VURDA";
constexpr const char* WINDOW_TITLE = "Zandaroth";
constexpr const char* PAUSED_TITLE_FORMAT = "(Paused) %s";
constexpr int PROGRAM_ICON = 103;

// The window, the instance and the activity are fields of platform_win
// (platform/win/win_platform.h).
