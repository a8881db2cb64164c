// Surface types (.sat) and the texture to surface map (.tsm): the input
// holds FUZZ.sat and FUZZ.tsm (split at a separator line); both are read
// and a few textures and surfaces looked up.
#include "fuzz/support/fuzz_support.h"
#include "world/physics/surfaces.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz_begin();
    const auto parts = fuzz_split(data, size, 2);
    fuzz_archive({{"FUZZ.sat", parts[0]}, {"FUZZ.tsm", parts[1]}});
    fuzz_trapped([] {
        surfaces_load("FUZZ");
        for (const char* texture : {"STONE", "BRICK", "WATER1", "NONE"})
            surface_for_texture(texture);
        surface_by_name("DEFAULT");
    });
    surfaces_free();
    fuzz_archive_close();
    return 0;
}
