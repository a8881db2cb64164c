// Removing the new files of saves that never finished.
#include "shell/unfinished_saves.h"

#include <strings.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "host/file_replace.h"
#include "shell/config.h"
#include "shell/player_files.h"

namespace {

bool ends_with_case_blind(const std::string& name, const std::string& ending)
{
    return name.size() > ending.size() &&
           ::strcasecmp(name.c_str() + name.size() - ending.size(), ending.c_str()) == 0;
}

// A save's new file lies beside the file its name stands for.
void remove_new_file_of(const std::string& name)
{
    host_remove_unfinished_save(name, UNFINISHED_SAVE_SUFFIX);
}

}  // namespace

void unfinished_saves_remove()
{
    remove_new_file_of(CONFIG_FILE_NAME);
    remove_new_file_of(PLAYER_LIST_NAME);
    // The player files live in the current directory, named after players;
    // the new file of one that links elsewhere is found through its link.
    const std::string player_leftover = std::string(PLAYER_FILE_EXTENSION) + UNFINISHED_SAVE_SUFFIX;
    std::error_code error;
    for (std::filesystem::directory_iterator it(".", error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (ends_with_case_blind(name, player_leftover) && it->is_regular_file(error))
            std::remove(name.c_str());
        else if (ends_with_case_blind(name, PLAYER_FILE_EXTENSION) && it->is_symlink(error))
            remove_new_file_of(name);
    }
}
