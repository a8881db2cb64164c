// Level files (.lev): the input is read as the level FUZZ.lev in the demo
// world's first level, whose archive (world0.wpr of the build's data) is
// the level archive, with the level's surfaces loaded as the level start
// loads them: the rooms it names (the demo level's, or the two test rooms
// ROOMA and ROOMB in the main archive beside the input) are made with
// their meshes and portal lists and linked. Movies are off, so no
// playlist is played. Then every room is freed.
#include <filesystem>
#include <string>

#include "core/memory.h"
#include "core/resource.h"
#include "fuzz/support/fuzz_support.h"
#include "graphics/models/model.h"
#include "graphics/models/model_arena.h"
#include "graphics/models/vrx_reader.h"
#include "graphics/textures/textures.h"
#include "shell/config.h"
#include "shell/level.h"
#include "world/level_state.h"
#include "world/physics/physics.h"
#include "world/rooms/room.h"
#include "world/world.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string room_a = fuzz_read_source("tests/shell/data/ROOMA.VRX");
    static const std::string room_b = fuzz_read_source("tests/shell/data/ROOMB.VRX");
    fuzz_begin();
    fuzz_archive({{"FUZZ.lev", fuzz_bytes(data, size)}, {"ROOMA.VRX", room_a}, {"ROOMB.VRX", room_b}});
    static const bool copied = [] {
        std::filesystem::copy_file(VURDA_DEMO_DATA_DIR "/world0.wpr", "world0.wpr",
                                   std::filesystem::copy_options::overwrite_existing);
        return true;
    }();
    (void)copied;
    resource_state.level_archive = wpr_open("world0.wpr");
    level_state = level_record{};
    world.room_list = nullptr;
    world.start_room = nullptr;
    game_config.movies_on = 0;
    model_arena_init(model_arena_capacity(0));
    clump_registry_clear();
    model_cache_reset();
    fuzz_trapped([] {
        phys_surfaces_load("world0");
        char pre_movie[PLAYLIST_NAME_SIZE] = "";
        level_file_read(pre_movie, "FUZZ.lev", 0);
    });
    room_list_free();
    phys_surfaces_free();
    model_cache_free_all();
    clump_registry_clear();
    model_arena_free();
    fuzz_archive_close();
    return 0;
}
