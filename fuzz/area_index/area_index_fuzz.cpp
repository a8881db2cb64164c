// Path-finding area indexes (.idx): the input is cut into the level's
// index FUZZ.idx and the header and cell map of its area HALLS, all
// members of the archive, and read through mapman_generate_areas_of as a
// level start does. The rooms it names can be the demo world's, which
// exist here as bare records; an area that does not match its line is
// generated again over them and written into the scratch directory.
#include <filesystem>
#include <string>

#include "actors/actors_state.h"
#include "actors/pathfind/generate.h"
#include "actors/pathfind/mapman.h"
#include "fuzz/support/bare_rooms.h"
#include "fuzz/support/fuzz_support.h"
#include "world/rooms/room.h"
#include "world/world.h"

namespace {

// The areas a run wrote would be found by the next one.
void written_areas_remove()
{
    std::error_code error;
    for (std::filesystem::directory_iterator it(".", error), end; !error && it != end; it.increment(error)) {
        const std::string ext = it->path().extension().string();
        if (ext == ".hdr" || ext == ".map")
            std::filesystem::remove(it->path(), error);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz_begin();
    actors_state.mapman_progress_shown = 0;
    fuzz_bare_rooms();
    const auto parts = fuzz_split(data, size, 3);
    fuzz_archive({{"FUZZ.idx", parts[0]}, {"HALLS.hdr", parts[1]}, {"HALLS.map", parts[2]}});
    fuzz_trapped([] { mapman_generate_areas_of("FUZZ", 0); });
    mapman_free_areas();
    written_areas_remove();
    world.room_list = nullptr;
    fuzz_archive_close();
    return 0;
}
