// Portal lists (.POR) through the world's room geometry loader: the input
// holds FUZZ.POR and the room's mesh FUZZ.vrx (split at a separator line).
#include "fuzz/support/fuzz_support.h"
#include "fuzz/support/world_level.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz_begin();
    const auto parts = fuzz_split(data, size, 2);
    auto files = fuzz_world_files();
    files.insert(files.end(), {{"FUZZ.POR", parts[0]}, {"FUZZ.vrx", parts[1]}});
    fuzz_archive(files);
    fuzz_room_load(false);
    fuzz_room_free();
    fuzz_archive_close();
    return 0;
}
