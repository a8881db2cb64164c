// DOS names on a case-sensitive filesystem: a path that does not exist as
// written is found component by component without regard to case.
#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>

#include <string>

#include "core/resource.h"

namespace {

bool path_exists(const std::string& path)
{
    struct stat info;
    return ::stat(path.c_str(), &info) == 0;
}

// The entry of directory `dir` whose name equals `name` without regard
// to case, or empty.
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

}  // namespace

std::string dos_resolve_path(const char* path)
{
    const std::string whole = path;
    if (whole.empty() || path_exists(whole))
        return whole;
    std::string resolved;
    bool searching = true;
    size_t begin = 0;
    while (begin <= whole.size()) {
        size_t end = whole.find('/', begin);
        if (end == std::string::npos)
            end = whole.size();
        const std::string part = whole.substr(begin, end - begin);
        const std::string dir = resolved;
        std::string candidate = resolved + part;
        if (searching && !part.empty() && part != "." && part != ".." && !path_exists(candidate)) {
            const std::string match = case_blind_entry(dir, part);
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

FILE* dos_fopen(const char* path, const char* mode)
{
    return std::fopen(dos_resolve_path(path).c_str(), mode);
}
