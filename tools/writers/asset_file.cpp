// Writing an asset's bytes to its file, or to the sink a builder installed.
#include <cstdio>
#include <string>

#include "core/exit.h"
#include "tools/writers/asset_writers.h"

namespace {

asset_file_sink file_sink = nullptr;

}  // namespace

void asset_file_set_sink(asset_file_sink sink) { file_sink = sink; }

void asset_file_write(const std::string& path, const std::string& bytes)
{
    if (file_sink) {
        file_sink(path, bytes);
        return;
    }
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        graceful_exitf("ERROR: cannot write %s", path.c_str());
    size_t written = std::fwrite(bytes.data(), 1, bytes.size(), f);
    bool closed = std::fclose(f) == 0;
    if (written != bytes.size() || !closed)
        graceful_exitf("ERROR: cannot write %s", path.c_str());
}
