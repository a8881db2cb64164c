// Removing the new files of saves that never finished.
#include "shell/unfinished_saves.h"

#include <strings.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "core/resource.h"
#include "host/file_replace.h"
#include "shell/config.h"
#include "shell/player_files.h"

void unfinished_saves_remove()
{
    // The configuration's new file lies beside the file vurda.cfg stands for.
    if (const std::string config = host_linked_file(CONFIG_FILE_NAME); !config.empty())
        std::remove((config + UNFINISHED_SAVE_SUFFIX).c_str());
    std::remove((dos_local_path(PLAYER_LIST_NAME) + UNFINISHED_SAVE_SUFFIX).c_str());
    // The player files live in the current directory, named after players.
    const std::string player_leftover = std::string(PLAYER_FILE_EXTENSION) + UNFINISHED_SAVE_SUFFIX;
    std::error_code error;
    for (std::filesystem::directory_iterator it(".", error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        const bool leftover = name.size() > player_leftover.size() &&
                              ::strcasecmp(name.c_str() + name.size() - player_leftover.size(),
                                           player_leftover.c_str()) == 0;
        if (leftover && it->is_regular_file(error))
            std::remove(name.c_str());
    }
}
