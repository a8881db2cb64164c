// The flags of the command line and the configuration.
#include "shell/cheats.h"
#include "shell/startup.h"

int cheat_god = 0;
int cheat_tough = 0;
int record_requested = 0;
int playback_from_command_line = 0;
char record_file_name[RECORD_FILE_NAME_SIZE] = "";
int texture_memory_kb = 0;
