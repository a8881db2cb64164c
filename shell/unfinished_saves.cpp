// Removing the new files of saves that never finished.
#include "shell/unfinished_saves.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "core/resource.h"
#include "shell/config.h"
#include "shell/player_files.h"

void unfinished_saves_remove()
{
    std::remove((dos_resolve_path(CONFIG_FILE_NAME) + UNFINISHED_SAVE_SUFFIX).c_str());
    std::remove((std::string(PLAYER_LIST_NAME) + UNFINISHED_SAVE_SUFFIX).c_str());
    // The player files live in the current directory, named after players.
    const std::string player_leftover = std::string(PLAYER_FILE_EXTENSION) + UNFINISHED_SAVE_SUFFIX;
    std::error_code error;
    for (std::filesystem::directory_iterator it(".", error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (name.ends_with(player_leftover) && it->is_regular_file(error))
            std::remove(name.c_str());
    }
}
