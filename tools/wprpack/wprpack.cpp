// wprpack: builds, lists and unpacks resource archives.
//   wprpack create OUT.wpr FILE...   members named after the files
//   wprpack list ARCHIVE             member names and sizes
//   wprpack extract ARCHIVE DIR      every member into DIR
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "base/checked_file.h"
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

// The archive is written under a temporary name beside it and renamed
// once complete, so a failed run never leaves a partial archive behind.
int create(const char* out, int count, char** files)
{
    std::vector<wpr_member> members;
    for (int i = 0; i < count; ++i) {
        wpr_member m{base_name(files[i]), {}};
        for (const wpr_member& earlier : members)
            if (upper(earlier.name) == upper(m.name))
                return fail("two members named " + m.name + " (names ignore case)");
        if (const std::string reason = read_file(files[i], m.data); !reason.empty())
            return fail(std::string("cannot read ") + files[i] + ": " + reason);
        members.push_back(std::move(m));
    }
    const std::string temporary = std::string(out) + ".tmp" + std::to_string(::getpid());
    std::string error;
    if (!wpr_write(temporary.c_str(), members, &error)) {
        std::remove(temporary.c_str());
        if (error.find(temporary) != std::string::npos)
            error.replace(error.find(temporary), temporary.size(), out);
        return fail(error);
    }
    if (std::rename(temporary.c_str(), out) != 0) {
        const std::string reason = std::strerror(errno);
        std::remove(temporary.c_str());
        return fail(std::string("cannot write ") + out + ": " + reason);
    }
    return 0;
}

int list(const char* archive)
{
    std::vector<wpr_member> members;
    std::string error;
    if (!wpr_read_all(archive, members, &error))
        return fail(error);
    for (const wpr_member& m : members)
        std::printf("%-15s %8zu\n", m.name.c_str(), m.data.size());
    return 0;
}

int extract(const char* archive, const char* dir)
{
    std::vector<wpr_member> members;
    std::string error;
    if (!wpr_read_all(archive, members, &error))
        return fail(error);
    // DIR is made as needed, as a user who names a new folder expects.
    if (::mkdir(dir, 0777) != 0 && errno != EEXIST)
        return fail(std::string("cannot make ") + dir + ": " + std::strerror(errno));
    for (const wpr_member& m : members) {
        // A member name is one file name: never a path out of DIR.
        if (m.name.find('/') != std::string::npos || m.name == "." || m.name == "..")
            return fail("member name is not a file name: " + m.name);
        // Checked to its close: a small member reaches the file only there.
        const std::string path = std::string(dir) + "/" + m.name;
        const std::string reason =
            write_whole_file(path, {reinterpret_cast<const char*>(m.data.data()), m.data.size()});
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
