// The flags of the command line and the configuration.
#include "shell/cheats.h"
#include "shell/startup.h"

shell_cheats_record shell_cheats;
startup_flags_record startup_flags;
