// wprpack: builds, lists and unpacks resource archives.
//   wprpack create OUT.wpr FILE...   members named after the files
//   wprpack list ARCHIVE             member names and sizes (names escaped
//                                    as in the messages); fails when the
//                                    listing does not reach its reader
//   wprpack extract ARCHIVE DIR      every member into DIR (made when missing)
#include <sys/stat.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "base/checked_file.h"
#include "base/escaped_text.h"
#include "base/whole_file.h"
#include "core/resource.h"
#include "core/wpr_write.h"

namespace {

int usage()
{
    std::fputs("usage: wprpack create OUT.wpr FILE...\n"
               "       wprpack list ARCHIVE\n"
               "       wprpack extract ARCHIVE DIR\n",
               stderr);
    return 2;
}

int fail(const std::string& text)
{
    std::fprintf(stderr, "wprpack: %s\n", text.c_str());
    return 1;
}

std::string base_name(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string upper(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// The whole of a regular file; "" when it was read, else the reason.
std::string read_file(const std::string& path, std::vector<unsigned char>& data)
{
    struct stat info;
    if (::stat(path.c_str(), &info) != 0)
        return std::strerror(errno);
    if (!S_ISREG(info.st_mode))
        return S_ISDIR(info.st_mode) ? "it is a directory" : "it is not a regular file";
    FILE* in = std::fopen(path.c_str(), "rb");
    if (!in)
        return std::strerror(errno);
    data.clear();
    unsigned char buffer[65536];
    while (size_t n = std::fread(buffer, 1, sizeof buffer, in))
        data.insert(data.end(), buffer, buffer + n);
    const bool failed = std::ferror(in) != 0;
    std::fclose(in);
    return failed ? "read error" : "";
}

// The archive is replaced whole (base/whole_file.h): a failed run never
// leaves a partial archive behind.
int create(const char* out, int count, char** files)
{
    std::vector<wpr_member> members;
    for (int i = 0; i < count; ++i) {
        wpr_member m{base_name(files[i]), {}};
        for (const wpr_member& earlier : members)
            if (upper(earlier.name) == upper(m.name))
                return fail("two members named " + escaped_text(m.name) + " (names ignore case)");
        if (const std::string reason = read_file(files[i], m.data); !reason.empty())
            return fail(std::string("cannot read ") + files[i] + ": " + reason);
        members.push_back(std::move(m));
    }
    std::string error;
    if (!wpr_write(out, members, &error))
        return fail(error);
    return 0;
}

int list(const char* archive)
{
    std::vector<wpr_member> members;
    std::string error;
    if (!wpr_read_all(archive, members, &error))
        return fail(error);
    // A listing lost on its way (a full disk, a closed output, a reader
    // gone) is a failure: each write and the close are checked, and the
    // first failure gives the reason.
    int lost = 0;
    for (const wpr_member& m : members) {
        if (std::printf("%-15s %8zu\n", escaped_text(m.name).c_str(), m.data.size()) < 0) {
            lost = errno;
            break;
        }
    }
    if (!close_checked(stdout) && lost == 0)
        lost = errno;
    if (lost != 0)
        return fail(std::string("cannot write standard output: ") + std::strerror(lost));
    return 0;
}

int extract(const char* archive, const char* dir)
{
    std::vector<wpr_member> members;
    std::string error;
    if (!wpr_read_all(archive, members, &error))
        return fail(error);
    // DIR is made as needed, its missing parents too, as a user who names
    // a new folder expects.
    std::error_code made;
    std::filesystem::create_directories(dir, made);
    if (made)
        return fail(std::string("cannot make ") + dir + ": " + made.message());
    for (const wpr_member& m : members) {
        // A member name is one file name: never a path out of DIR.
        if (m.name.find('/') != std::string::npos || m.name == "." || m.name == "..")
            return fail("member name is not a file name: " + escaped_text(m.name));
        // Each member is a new file in DIR: whatever had its name there
        // (a file, a symbolic link) is replaced, never written through.
        const std::string path = std::string(dir) + "/" + m.name;
        const std::string reason =
            replace_named_file(path, {reinterpret_cast<const char*>(m.data.data()), m.data.size()});
        if (!reason.empty())
            return fail("cannot write " + path + ": " + reason);
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc >= 4 && std::strcmp(argv[1], "create") == 0)
        return create(argv[2], argc - 3, argv + 3);
    if (argc == 3 && std::strcmp(argv[1], "list") == 0)
        return list(argv[2]);
    if (argc == 4 && std::strcmp(argv[1], "extract") == 0)
        return extract(argv[2], argv[3]);
    return usage();
}
