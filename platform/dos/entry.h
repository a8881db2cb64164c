// The entry point of the DOS game and its one exit path. The program's
// main file calls dos_main; every end of the game comes back to it through
// ExitProgram (core/exit.h), which unwinds the frame step by throwing
// platform_exit_landing (platform/common/exit_landing.h).
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/common/exit_landing.h"
#include "platform/common/exit_text.h"
#include "platform/common/log_file.h"

// Start-up, the frame loop and the landing. Returns the process status:
// 1 when start-up fails, 0 after a normal quit, the exit code (non-zero)
// after a fatal end, or the code of a second ExitProgram that arrives
// while the program shuts down.
int dos_main(int argc, char** argv);

// Shows "exitmsg.bin" on the 80x25 text screen and waits for a key.
void show_exit_message();

// The message of the fatal end under way ("" forgets it).
void end_message_note(const char* message);
// The noted message on the text screen, in a window until a key: the
// screen it was written to closes with the program. Headless it has gone
// to standard error too, and nothing waits.
void show_end_message();
// On the text screen after the game's end: drops the keys waiting in the
// BIOS keyboard, then waits for one (not when the user asked the program
// to end).
void end_screen_key_wait();

// The last fatal report ("place: message" without the line end).
const char* error_report_text();
