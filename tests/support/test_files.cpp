/*
 * Reads and writes whole files, and moves the process into another folder for the life of an
 * object. temp_directory and current_folder remember the earlier folder and return to it in their
 * destructors, so nested objects must end in reverse order. The current folder belongs to the
 * whole process, so relative paths follow these moves.
 */
#include "tests/support/test_files.h"

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include <gtest/gtest.h>

std::string read_file(const std::string& path)
{
    // A folder opens as a file on some systems; reading it fails quietly.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

std::vector<uint8_t> read_file_bytes(const std::string& path)
{
    const std::string bytes = read_file(path);
    return {bytes.begin(), bytes.end()};
}

void write_file(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

void write_file(const std::string& path, const std::vector<uint8_t>& bytes)
{
    write_file(path, std::string(bytes.begin(), bytes.end()));
}

bool file_exists(const std::string& path)
{
    std::error_code ignored;
    // With an error code the call answers false on a failure instead of throwing.
    return std::filesystem::exists(path, ignored);
}

temp_directory::temp_directory()
{
    std::error_code error;
    std::string pattern = (std::filesystem::temp_directory_path(error) / "vurda-test.XXXXXX").string();
    // mkdtemp writes the chosen name over the X's in pattern, so it needs the writable buffer.
    if (error || !::mkdtemp(pattern.data())) {
        ADD_FAILURE() << "cannot make a temporary folder";
        return;
    }
    path_ = pattern;
    previous_ = std::filesystem::current_path().string();
    std::filesystem::current_path(path_);
}

temp_directory::~temp_directory()
{
    // Empty when the constructor failed, before it changed folder.
    if (path_.empty())
        return;
    std::error_code ignored;
    // Go back first, so that the process is not left in a removed folder.
    std::filesystem::current_path(previous_, ignored);
    std::filesystem::remove_all(path_, ignored);
}

current_folder::current_folder(const std::string& path) : previous_(std::filesystem::current_path().string())
{
    std::error_code error;
    std::filesystem::current_path(path, error);
    if (error)
        ADD_FAILURE() << "cannot enter " << path << ": " << error.message();
}

current_folder::~current_folder()
{
    std::error_code ignored;
    std::filesystem::current_path(previous_, ignored);
}

void link_files_here(const std::string& folder, const std::vector<std::string>& names)
{
    // Unlike copy_files_here, this throws when a name already exists in the current folder.
    for (const std::string& name : names)
        std::filesystem::create_symlink(std::filesystem::path(folder) / name, name);
}

void copy_files_here(const std::string& folder, const std::vector<std::string>& names)
{
    for (const std::string& name : names)
        std::filesystem::copy_file(std::filesystem::path(folder) / name, name,
                                   std::filesystem::copy_options::overwrite_existing);
}
