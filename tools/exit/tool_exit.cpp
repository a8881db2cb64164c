// The end of the program as the build tools have it: a build tool has
// no game to shut down and no platform layer, so a fatal error from the
// writers ends the build step with a non-zero status; the message is
// already on the standard streams.
#include <cstdlib>

#include "core/exit.h"

void ExitProgram(int code) { std::exit(code == 0 ? 0 : 1); }

// A build tool has no debug channel and no message box.
void ExitTrace(const char*) {}
void ExitErrorBox(const char*, const char*) {}
