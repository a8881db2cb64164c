// Room files (.RAT) through the world's room loaders: the input holds
// FUZZ.RAT, an attribute file its objects may name (found as OBJ.OAT and
// under the names of the demo world's object files), the room's mesh
// FUZZ.vrx and its portals FUZZ.POR (split at separator lines). The room's
// commands run and its objects are made, then all is freed.
#include "fuzz/support/fuzz_support.h"
#include "fuzz/support/world_level.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz_begin();
    const auto parts = fuzz_split(data, size, 4);
    auto files = fuzz_world_files();
    files.insert(files.end(), {{"FUZZ.RAT", parts[0]},
                               {"FUZZ.vrx", parts[2]},
                               {"FUZZ.POR", parts[3]},
                               {"OBJ.OAT", parts[1]},
                               {"CRATE.OAT", parts[1]},
                               {"LIFT.OAT", parts[1]},
                               {"CRITTER.OAT", parts[1]}});
    fuzz_archive(files);
    fuzz_room_load(true);
    fuzz_room_free();
    fuzz_archive_close();
    return 0;
}
