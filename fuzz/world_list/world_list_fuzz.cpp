// The world list (vurda.gam): the input becomes the file of the current
// directory; every world's start records are then built from it.
#include "fuzz/support/fuzz_support.h"
#include "shell/level.h"
#include "shell/world_list.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz_begin();
    fuzz_write_file(WORLD_LIST_NAME, fuzz_bytes(data, size));
    fuzz_trapped([] {
        world_list_load();
        for (int i = 0; i < world_count(); ++i) {
            start_record rec{};
            world_start_record(&rec, i);
            world_bonus_start_record(&rec, i);
        }
    });
    return 0;
}
