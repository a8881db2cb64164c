// Path-finding area files: the input is cut into the header FUZZ.hdr and
// the cell map FUZZ.map, both members of the archive, and read as the
// area FUZZ. Its header may name the demo world's rooms, which exist here
// as bare records.
#include <cstdio>
#include <cstring>

#include "actors/pathfind/mapman.h"
#include "fuzz/support/fuzz_support.h"
#include "world/rooms/room.h"

namespace {

const char* const room_names[] = {"HALL", "GARDEN", "CORR1", "FORGE", "SHAFT",
                                  "LOFT", "CORR2",  "POOL",  "CORR3", "VAULT"};
constexpr int ROOM_COUNT = int(sizeof room_names / sizeof room_names[0]);

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static room rooms[ROOM_COUNT];
    fuzz_begin();
    room_list = nullptr;
    for (int i = ROOM_COUNT - 1; i >= 0; --i) {
        rooms[i] = room{};
        std::snprintf(rooms[i].name, sizeof rooms[i].name, "%s", room_names[i]);
        rooms[i].next = room_list;
        room_list = &rooms[i];
    }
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
    room_list = nullptr;
    fuzz_archive_close();
    return 0;
}
