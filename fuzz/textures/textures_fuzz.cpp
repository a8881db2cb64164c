// A level's texture files: the input holds FUZZm.pal, FUZZ.txl and
// FUZZ.tan (split at separator lines). The palette and texture list are
// read, then the animations, which are run for a few frames.
#include "fuzz/support/fuzz_support.h"
#include "graphics/textures/texture_anim.h"
#include "graphics/textures/textures.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz_begin();
    const auto parts = fuzz_split(data, size, 3);
    fuzz_archive({{"FUZZm.pal", parts[0]}, {"FUZZ.txl", parts[1]}, {"FUZZ.tan", parts[2]}});
    fuzz_trapped([] {
        textures_read("FUZZ");
        texture_table_init();
        tan_load("FUZZ");
        for (float dt : {0.0f, 1.0f / 120, 0.2f, -0.05f})
            tan_animate(dt);
        for (int i = 0; i < MAX_TEXTURES; ++i)
            texture_anim_current(i);
    });
    texture_anim_free();
    textures_free();
    fuzz_archive_close();
    return 0;
}
