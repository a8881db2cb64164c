#include "tests/core/test_files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <gtest/gtest.h>

#include "core/resource.h"

scratch_dir::scratch_dir()
{
    char cwd[4096];
    previous_ = ::getcwd(cwd, sizeof cwd) ? cwd : ".";
    std::string pattern = previous_ + "/scratch.XXXXXX";
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back(0);
    if (!::mkdtemp(buffer.data()))
        ADD_FAILURE() << "mkdtemp failed";
    path_ = buffer.data();
    if (::chdir(path_.c_str()) != 0)
        ADD_FAILURE() << "chdir failed";
    reset_resource_state();
}

scratch_dir::~scratch_dir()
{
    reset_resource_state();
    if (::chdir(previous_.c_str()) != 0)
        ADD_FAILURE() << "chdir back failed";
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

void write_file(const std::string& name, const std::string& bytes)
{
    std::ofstream out(name, std::ios::binary);
    out << bytes;
}

void write_file(const std::string& name, const std::vector<unsigned char>& bytes)
{
    std::ofstream out(name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::vector<unsigned char> read_file(const std::string& name)
{
    std::ifstream in(name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool file_exists(const std::string& name)
{
    struct stat info;
    return ::stat(name.c_str(), &info) == 0;
}

void reset_resource_state()
{
    loose_file_mode = 0;
    wpr_close(level_archive);
    level_archive = nullptr;
    wpr_close(main_archive);
    main_archive = nullptr;
    data_path[0] = 0;
    search_path_default();
}
