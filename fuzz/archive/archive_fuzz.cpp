// Resource archives: the raw reader of the packer (every member with its
// real name) and the game's reader (directory, then each member through
// zopen).
#include <string>
#include <vector>

#include "core/resource.h"
#include "core/wpr_write.h"
#include "fuzz/support/fuzz_support.h"

namespace {

constexpr const char* INPUT_NAME = "INPUT.WPR";

void read_members()
{
    resource_state.main_archive = wpr_open(INPUT_NAME);
    for (const wpr_entry& entry : resource_state.main_archive->entries) {
        // Lookup names: the stored name with its last character '_'.
        if (!entry.name[0])
            continue;
        zfile* f = wpr_extract(entry.name, resource_state.main_archive);
        if (!f)
            continue;
        unsigned char chunk[512];
        while (zread(chunk, 1, sizeof chunk, f) > 0) {
        }
        zclose(f);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz_begin();
    fuzz_write_file(INPUT_NAME, fuzz_bytes(data, size));
    std::vector<wpr_member> members;
    std::string error;
    wpr_read_all(INPUT_NAME, members, &error);
    fuzz_trapped(read_members);
    fuzz_archive_close();
    return 0;
}
