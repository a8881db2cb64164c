// wprpack: builds, lists and unpacks resource archives.
//   wprpack create OUT.wpr FILE...   members named after the files
//   wprpack list ARCHIVE             member names and sizes
//   wprpack extract ARCHIVE DIR      every member into DIR
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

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

bool read_file(const std::string& path, std::vector<unsigned char>& data)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

int create(const char* out, int count, char** files)
{
    std::vector<wpr_member> members;
    for (int i = 0; i < count; ++i) {
        wpr_member m{base_name(files[i]), {}};
        if (!read_file(files[i], m.data))
            return fail(std::string("cannot read ") + files[i]);
        members.push_back(std::move(m));
    }
    std::string error;
    return wpr_write(out, members, &error) ? 0 : fail(error);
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
    for (const wpr_member& m : members) {
        // A member name is one file name: never a path out of DIR.
        if (m.name.find('/') != std::string::npos || m.name == "." || m.name == "..")
            return fail("member name is not a file name: " + m.name);
        const std::string path = std::string(dir) + "/" + m.name;
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(m.data.data()), static_cast<std::streamsize>(m.data.size()));
        if (!out)
            return fail("cannot write " + path);
    }
    return 0;
}

} // namespace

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
