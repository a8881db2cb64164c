// The end of the program as the content builder has it: the core's exit
// path calls into the game's shell and platform, which a build tool does
// not have. A fatal error from the writers ends the build step with a
// non-zero status; the message is already on the standard streams.
#include <cstdlib>

#include "core/exit.h"
#include "shell/startup.h"

void ExitProgram(int code) { std::exit(code == 0 ? 0 : 1); }
void vurda_deinit() {}
void room_debug_dump() {}
void level_end_if_active() {}
