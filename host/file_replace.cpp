// Replacing a settings file through a new file beside the one its name
// stands for.
#include "host/file_replace.h"

#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "host/data_files.h"

namespace {

// Links followed before a chain of them counts as a loop.
constexpr int MAX_LINK_STEPS = 40;

}  // namespace

std::string host_linked_file(const std::string& path)
{
    namespace fs = std::filesystem;
    fs::path file = host_local_path(path);
    std::error_code error;
    for (int step = 0; fs::is_symlink(fs::symlink_status(file, error)); ++step) {
        const fs::path to = fs::read_symlink(file, error);
        if (error || step == MAX_LINK_STEPS)
            return {};
        file = to.is_absolute() ? to : file.parent_path() / to;
    }
    return file.string();
}

bool host_replace_file(const std::string& target, const std::string& new_name, std::string_view contents)
{
    if (target.empty())
        return false;
    const std::string temporary = (std::filesystem::path(target).parent_path() / new_name).string();
    std::FILE* file = std::fopen(temporary.c_str(), "w");
    if (!file)
        return false;
    // The new file keeps the permissions the user gave the old one.
    if (struct stat old {}; ::stat(target.c_str(), &old) == 0)
        ::fchmod(::fileno(file), old.st_mode & 07777);
    const bool written = std::fwrite(contents.data(), 1, contents.size(), file) == contents.size();
    if (std::fclose(file) != 0 || !written || std::rename(temporary.c_str(), target.c_str()) != 0) {
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}
