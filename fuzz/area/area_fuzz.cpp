// Path-finding area files: the input is cut into the header FUZZ.hdr and
// the cell map FUZZ.map, both members of the archive, and read as the
// area FUZZ. Its header may name the demo world's rooms, which exist here
// as bare records.
#include <cstring>

#include "actors/pathfind/mapman.h"
#include "fuzz/support/bare_rooms.h"
#include "fuzz/support/fuzz_support.h"
#include "world/rooms/room.h"
#include "world/world.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz_begin();
    fuzz_bare_rooms();
    const auto parts = fuzz_split(data, size, 2);
    fuzz_archive({{"FUZZ.hdr", parts[0]}, {"FUZZ.map", parts[1]}});
    fuzz_trapped([] {
        mapman_area* area = mapman_read_area("FUZZ");
        if (area) {
            // What the queries read of it.
            int32_t cell[2];
            const vec3 p = area->org_point;
            map_point_to_cell(area, 1, &p, cell, nullptr, 0, nullptr, nullptr);
            map_blocked_near(area, 1, area->org_cell, 9);
            map_mark_disc(area->map, area->org_cell[0], area->org_cell[1], 0.5f, 1);
            vec3 q;
            map_cell_to_point(area, area->map->width - 1, area->map->height - 1, &q);
        }
        mapman_area_free(area);
    });
    world.room_list = nullptr;
    fuzz_archive_close();
    return 0;
}
