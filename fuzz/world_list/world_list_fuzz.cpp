// Fuzz target of the world list reader (vurda.gam): the input becomes the
// file of the current directory.
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "shell/level.h"
#include "shell/world_list.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FILE* f = std::fopen(WORLD_LIST_NAME, "wb");
    if (!f)
        return 0;
    std::fwrite(data, 1, size, f);
    std::fclose(f);
    world_list_load();
    for (int i = 0; i < world_count(); ++i) {
        start_record rec{};
        world_start_record(&rec, i);
        world_bonus_start_record(&rec, i);
    }
    return 0;
}
