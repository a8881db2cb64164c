// BMP pictures and palettes: the input is FUZZ.BMP, read from an archive
// member (the game's way) and as a plain file, as a bitmap in the ways the
// game loads them (upright, keyed, dithered) and as a palette.
#include "core/memory.h"
#include "core/resource.h"
#include "fuzz/support/fuzz_support.h"
#include "graphics/bitmap/bitmap.h"
#include "graphics/bmp/bmp.h"

namespace {

void load_all()
{
    const int flags[][3] = {{0, 0, 0}, {1, 1, 0}, {0, 0, 1}};
    for (const auto& f : flags)
        fuzz_trapped([&] { free_bitmap(load_bitmap("FUZZ", f[0], f[1], f[2], 0)); });
    fuzz_trapped([] { mem_free(load_palette("FUZZ")); });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz_begin();
    fuzz_archive({{"FUZZ.BMP", fuzz_bytes(data, size)}});
    load_all();
    fuzz_archive_close();
    fuzz_write_file("FUZZ.BMP", fuzz_bytes(data, size));
    resource_state.loose_file_mode = 1;
    load_all();
    resource_state.loose_file_mode = 0;
    return 0;
}
