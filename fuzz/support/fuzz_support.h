// What every fuzz target shares: the program's exit path trapped so that a
// clean fatal error returns to the target (a pass), a scratch directory
// where an input becomes the files a reader opens, and the split of one
// input into several files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Thrown by the trapped exit path.
struct fuzz_exit {
    int code;
};

// Installs the exit hook and enters the scratch directory (once per
// process), then resets the resource globals: no archives, plain search
// path, in-memory reads.
void fuzz_begin();

// Leaves and removes the scratch directory (also done at exit).
void fuzz_end();

// Runs fn; an exit through the program's exit path (graceful_exit and its
// forms, fatal_error, shutdown_exit) ends it quietly. Returns false when
// it ended that way.
//
// The real program never frees what it holds at a fatal exit, so blocks
// allocated during fn are not reported as leaks.
bool fuzz_trapped(const std::function<void()>& fn);

// Writes a plain file into the scratch directory.
void fuzz_write_file(const std::string& name, std::string_view bytes);

// A file of the source tree (path relative to its top), read whole; empty
// when missing. For the fixed files a target puts beside its input.
std::string fuzz_read_source(const std::string& path);

// Writes the files as members of an archive and opens it as the main
// archive, so that zopen reads them from memory as the game does.
void fuzz_archive(const std::vector<std::pair<std::string, std::string_view>>& members);

// Closes the main archive fuzz_archive opened.
void fuzz_archive_close();

// The files of an input that holds several: they are separated by lines
// of FUZZ_FILE_SEPARATOR. Always at least `count` parts (missing ones
// empty); parts past the count stay joined to the last.
inline constexpr std::string_view FUZZ_FILE_SEPARATOR = "\n@@@@\n";
std::vector<std::string_view> fuzz_split(const uint8_t* data, size_t size, int count);

inline std::string_view fuzz_bytes(const uint8_t* data, size_t size)
{
    return {reinterpret_cast<const char*>(data), size};
}

// libFuzzer's entry, defined by each target.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
