// Where an installed program finds the game's data: share/vurda beside
// the bin/ folder that holds the program, or, in a build tree, the data/
// folder next to the program.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "platform/host/host.h"

std::string host_data_folder()
{
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error)
        return "";
    const std::filesystem::path here = program.parent_path();
    for (const std::filesystem::path& folder : {here / ".." / "share" / "vurda", here / "data"})
        if (std::filesystem::is_directory(folder, error))
            return std::filesystem::weakly_canonical(folder, error).string();
    return "";
}

void host_enter_data_folder(const char* marker)
{
    std::error_code error;
    if (std::filesystem::exists(marker, error))
        return;
    const std::string data = host_data_folder();
    if (data.empty() || !std::filesystem::exists(data + "/" + marker, error))
        return;
    if (::chdir(data.c_str()) != 0)
        std::perror(data.c_str());
}
