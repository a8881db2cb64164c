// mkdisk OUTPUT NAME=FILE...: writes a single-density disk image holding
// the files under their 8.3 names (the demo disk's directory in sector 1).
#include <cstdio>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/whole_file.h"
#include "tools/writers/disk_image_writer.h"

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: mkdisk OUTPUT NAME=FILE...\n");
        return 2;
    }
    try {
        std::vector<disk_file> files;
        for (int i = 2; i < argc; ++i) {
            const std::string arg = argv[i];
            const size_t eq = arg.find('=');
            if (eq == std::string::npos || eq == 0)
                throw std::runtime_error(arg + ": not NAME=FILE");
            std::ifstream in(arg.substr(eq + 1), std::ios::binary);
            if (!in)
                throw std::runtime_error(arg.substr(eq + 1) + ": cannot be read");
            files.push_back({arg.substr(0, eq), {std::istreambuf_iterator<char>(in), {}}});
        }
        const std::vector<uint8_t> image = disk_image_with_files(files);
        const std::string output = argv[1];
        // Replaced whole (base/whole_file.h): a failure leaves OUTPUT as
        // it was and no new file behind.
        const std::string reason =
            replace_whole_file(output, {reinterpret_cast<const char*>(image.data()), image.size()});
        if (!reason.empty())
            throw std::runtime_error(output + ": cannot be written: " + reason);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "mkdisk: %s\n", e.what());
        return 1;
    }
    return 0;
}
