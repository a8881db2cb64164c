// Level files (.lev): the input is read as the level FUZZ.lev, its rooms
// made and linked; the rooms it names can be the two test rooms ROOMA and
// ROOMB, whose meshes are in the archive beside it. Movies
// are off, so no playlist is played. Then every room is freed.
#include <string>

#include "core/memory.h"
#include "fuzz/support/fuzz_support.h"
#include "graphics/models/model.h"
#include "graphics/models/model_arena.h"
#include "graphics/models/vrx_reader.h"
#include "graphics/textures/textures.h"
#include "shell/config.h"
#include "shell/level.h"
#include "world/level_state.h"
#include "world/rooms/room.h"
#include "world/world.h"

namespace {

void rooms_free()
{
    room_list_free();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string room_a = fuzz_read_source("tests/shell/data/ROOMA.VRX");
    static const std::string room_b = fuzz_read_source("tests/shell/data/ROOMB.VRX");
    fuzz_begin();
    fuzz_archive({{"FUZZ.lev", fuzz_bytes(data, size)}, {"ROOMA.VRX", room_a}, {"ROOMB.VRX", room_b}});
    level_state = level_record{};
    world.room_list = nullptr;
    world.start_room = nullptr;
    game_config.movies_on = 0;
    model_arena_init(model_arena_capacity(0));
    clump_registry_clear();
    model_cache_reset();
    fuzz_trapped([] {
        char pre_movie[PLAYLIST_NAME_SIZE] = "";
        level_file_read(pre_movie, "FUZZ.lev", 0);
    });
    rooms_free();
    model_cache_free_all();
    clump_registry_clear();
    model_arena_free();
    fuzz_archive_close();
    return 0;
}
