// Writing an asset's bytes to its file, or to the sink a builder installed.
#include <string>

#include "base/escaped_text.h"
#include "base/whole_file.h"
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
    if (const std::string reason = replace_whole_file(path, bytes); !reason.empty())
        graceful_exitf("ERROR: cannot write %s: %s", escaped_text(path).c_str(), reason.c_str());
}
