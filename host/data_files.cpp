// DOS names on a case-sensitive filesystem, in the current folder and in
// the installed data folder beneath it.
#include "host/data_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace {

struct data_files_state {
    std::string beneath;  // "" or a folder, without a trailing '/'
};
data_files_state data_files;

bool path_exists(const std::string& path)
{
    struct stat info;
    return ::stat(path.c_str(), &info) == 0;
}

bool is_folder(const std::string& path)
{
    struct stat info;
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// The entry of folder `dir` whose name equals `name` without regard to
// case, or empty.
std::string case_blind_entry(const std::string& dir, const std::string& name)
{
    DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
    if (!d)
        return {};
    std::string found;
    while (const dirent* entry = ::readdir(d)) {
        if (::strcasecmp(entry->d_name, name.c_str()) == 0) {
            found = entry->d_name;
            break;
        }
    }
    ::closedir(d);
    return found;
}

// `whole` found below `root` ("" for the current folder, else a folder
// ending in '/'), element by element; the result leaves out the root.
std::string resolve_below(const std::string& root, const std::string& whole)
{
    if (whole.empty() || path_exists(root + whole))
        return whole;
    std::string resolved;
    bool searching = true;
    size_t begin = 0;
    while (begin <= whole.size()) {
        size_t end = whole.find('/', begin);
        if (end == std::string::npos)
            end = whole.size();
        const std::string part = whole.substr(begin, end - begin);
        std::string candidate = resolved + part;
        if (searching && !part.empty() && part != "." && part != ".." && !path_exists(root + candidate)) {
            const std::string match = case_blind_entry(root + resolved, part);
            if (match.empty())
                searching = false;
            else
                candidate = resolved + match;
        }
        resolved = candidate;
        if (end < whole.size())
            resolved += '/';
        begin = end + 1;
    }
    return resolved;
}

// A relative path may be found beneath, when there is a folder there.
bool looks_beneath(const std::string& path)
{
    return !data_files.beneath.empty() && !path.empty() && path.front() != '/';
}

std::string beneath_root() { return data_files.beneath + "/"; }

std::string parent_of(const std::string& path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

}  // namespace

void host_set_data_beneath(const std::string& folder)
{
    data_files.beneath = folder;
    while (data_files.beneath.size() > 1 && data_files.beneath.back() == '/')
        data_files.beneath.pop_back();
}

std::string host_local_path(const std::string& path) { return resolve_below("", path); }

std::string host_read_path(const std::string& path)
{
    const std::string local = host_local_path(path);
    if (!looks_beneath(path) || path_exists(local))
        return local;
    const std::string below = beneath_root() + resolve_below(beneath_root(), path);
    return path_exists(below) ? below : local;
}

bool host_found_beneath(const std::string& path)
{
    return looks_beneath(path) && path_exists(beneath_root() + resolve_below(beneath_root(), path));
}

std::string host_write_path(const std::string& path, bool keep_contents)
{
    const std::string local = host_local_path(path);
    if (!looks_beneath(path) || path_exists(local))
        return local;
    // The new file takes the installed names where they exist.
    const std::string found = resolve_below(beneath_root(), path);
    const std::string target = host_local_path(found);
    std::error_code error;
    const std::string folder = parent_of(target);
    if (!folder.empty() && !path_exists(folder) && is_folder(beneath_root() + parent_of(found)))
        std::filesystem::create_directories(folder, error);
    const std::string below = beneath_root() + found;
    if (keep_contents && std::filesystem::is_regular_file(below, error)) {
        // Without its copy, the open would start an empty file here and
        // the installed contents would be lost without a word: the open
        // fails instead.
        error = host_copy_up(below, target);
        if (error) {
            errno = error.value();
            return {};
        }
    }
    return target;
}

std::error_code host_copy_up(const std::string& below, const std::string& local)
{
    namespace fs = std::filesystem;
    std::error_code error;
    fs::copy_file(below, local, error);
    if (error == std::errc::file_exists)
        return error;  // the user's own file stays
    // A read-only installation's files are read-only; the user's are not.
    if (!error)
        fs::permissions(local, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::add, error);
    // A copy cut short (a full disk) would pass for the user's file later.
    if (error) {
        std::error_code ignored;
        fs::remove(local, ignored);
    }
    return error;
}

std::FILE* host_fopen(const std::string& path, const char* mode)
{
    const bool writing = std::strpbrk(mode, "wa+") != nullptr;
    const std::string found = writing ? host_write_path(path, mode[0] != 'w') : host_read_path(path);
    if (found.empty() && !path.empty())
        return nullptr;  // the installed file could not be copied up; errno says why
    return std::fopen(found.c_str(), mode);
}

int host_open(const std::string& path, int flags, int permissions)
{
    const bool writing = (flags & O_ACCMODE) != O_RDONLY || (flags & O_CREAT) != 0;
    const std::string found = writing ? host_write_path(path, (flags & O_TRUNC) == 0) : host_read_path(path);
    if (found.empty() && !path.empty())
        return -1;  // the installed file could not be copied up; errno says why
    return ::open(found.c_str(), flags, permissions);
}

std::vector<std::string> host_folder_entries(const std::string& folder)
{
    std::vector<std::string> names;
    auto add_from = [&names](const std::string& dir) {
        DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
        if (!d)
            return;
        const size_t local_count = names.size();
        std::vector<std::string> added;
        while (const dirent* entry = ::readdir(d)) {
            const std::string name = entry->d_name;
            if (name == "." || name == "..")
                continue;
            const auto same = [&name](const std::string& other) { return ::strcasecmp(other.c_str(), name.c_str()) == 0; };
            if (std::none_of(names.begin(), names.begin() + std::ptrdiff_t(local_count), same))
                added.push_back(name);
        }
        ::closedir(d);
        names.insert(names.end(), added.begin(), added.end());
    };
    const std::string local = host_local_path(folder);
    add_from(local);
    if (looks_beneath(folder.empty() ? "." : folder)) {
        const std::string below = beneath_root() + resolve_below(beneath_root(), folder);
        if (is_folder(below))
            add_from(below);
    }
    std::sort(names.begin(), names.end());
    return names;
}
