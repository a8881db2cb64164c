#include <cstdio>
#include <string>

#include "core/exit.h"
#include "tools/writers/asset_writers.h"

void asset_file_write(const std::string& path, const std::string& bytes)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) graceful_exitf("ERROR: cannot write %s", path.c_str());
    size_t written = std::fwrite(bytes.data(), 1, bytes.size(), f);
    bool closed = std::fclose(f) == 0;
    if (written != bytes.size() || !closed) graceful_exitf("ERROR: cannot write %s", path.c_str());
}
