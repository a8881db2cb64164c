// Whole files in and out for the tests that write fixtures, a folder of a
// test's own, and a stay in an existing folder.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The file's bytes; empty when it cannot be read.
std::string read_file(const std::string& path);
std::vector<uint8_t> read_file_bytes(const std::string& path);
void write_file(const std::string& path, const std::string& bytes);
void write_file(const std::string& path, const std::vector<uint8_t>& bytes);
bool file_exists(const std::string& path);

// A fresh folder under the system's temporary folder, the current folder
// for the life of the object; removed with what it holds at the end.
class temp_directory {
public:
    temp_directory();
    ~temp_directory();
    temp_directory(const temp_directory&) = delete;
    temp_directory& operator=(const temp_directory&) = delete;
    const std::string& path() const { return path_; }

private:
    std::string path_;
    std::string previous_;
};

// An existing folder (a data folder) as the current folder for the life
// of the object; the folder before it is current again at the end.
class current_folder {
public:
    explicit current_folder(const std::string& path);
    ~current_folder();
    current_folder(const current_folder&) = delete;
    current_folder& operator=(const current_folder&) = delete;

private:
    std::string previous_;
};

// The named files of `folder` in the current folder: linked (read-only
// use) or copied (for a program that may write them).
void link_files_here(const std::string& folder, const std::vector<std::string>& names);
void copy_files_here(const std::string& folder, const std::vector<std::string>& names);
