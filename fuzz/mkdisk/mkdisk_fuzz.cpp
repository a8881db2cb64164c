// The sources of mkdisk, the emulator's disk image maker: the input holds
// up to three files, each as its 8.3 name and its bytes (parts of
// fuzz_split: name, bytes, name, bytes, ...), laid out on a disk image by
// `disk_image_with_files` as mkdisk lays out its NAME=FILE arguments.
// Files that do not fit are refused with a runtime_error.
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#include "fuzz/support/fuzz_support.h"
#include "tools/writers/disk_image_writer.h"

namespace {

constexpr int MAX_FILES = 3;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz_begin();
    const std::vector<std::string_view> parts = fuzz_split(data, size, 2 * MAX_FILES);
    std::vector<disk_file> files;
    for (int i = 0; i < MAX_FILES && !parts[2 * i].empty(); ++i)
        files.push_back({std::string(parts[2 * i]), {parts[2 * i + 1].begin(), parts[2 * i + 1].end()}});
    try {
        const std::vector<uint8_t> image = disk_image_with_files(files);
        if (image.empty())
            std::abort();
    } catch (const std::runtime_error&) {
    }
    return 0;
}
