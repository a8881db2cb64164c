// The sources of the area pre-generator: the input is the level file
// world0.lev, found first along the search path ahead of the demo world's
// own sources and built room meshes, and areagen_load_level makes the
// room list of its ROOM lines as the tool does, with the level's
// surfaces. Then everything is freed again.
#include <cstdio>

#include "core/resource.h"
#include "fuzz/support/fuzz_support.h"
#include "graphics/models/model.h"
#include "graphics/models/model_arena.h"
#include "graphics/models/vrx_reader.h"
#include "graphics/textures/textures.h"
#include "tools/areagen/level_rooms.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz_begin();
    fuzz_write_file("world0.lev", fuzz_bytes(data, size));
    resource_state.loose_file_mode = 1;
    std::snprintf(resource_state.search_path, sizeof resource_state.search_path, ".;%s;%s;",
                  VURDA_WORLD0_ASSETS, VURDA_SOURCE_DIR "/content/world0");
    model_arena_init(model_arena_capacity(0));
    clump_registry_clear();
    model_cache_reset();
    fuzz_trapped([] { areagen_load_level("world0"); });
    fuzz_trapped([] { areagen_free_level(); });
    model_cache_free_all();
    clump_registry_clear();
    model_arena_free();
    return 0;
}
