// Path-finding maps: the areas of a level in which land creatures find
// their way. An area is a horizontal grid of 0.15 x 0.15 cells laid through
// one or more rooms; each cell holds the largest creature size ("plane")
// that can stand on it and an occupied bit that creatures set at run time.
// The map manager reads the areas named in LEVEL.idx from NAME.hdr and
// NAME.map, regenerates those that are missing or stale and serves the
// path queries below until the level ends.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/maths.h"

struct room;

constexpr int MAX_AREA_LIST_SIZE = 24;
constexpr int MAX_ROOM_LIST_SIZE = 8;
// Records hold eight planes; files and generation use at most seven.
constexpr int MAX_PLANES = 8;
constexpr int MAX_AREA_PLANES = 7;
// Area names are file names: at most 8 of [A-Z0-9_].
constexpr int AREA_NAME_LEN = 8;
constexpr int AREA_FILE_VERSION = 5;
constexpr float MAP_CELL_SIZE = 0.15f;
// A map side never exceeds what a path point (int16) can address.
constexpr int32_t MAX_PMAP_SIDE = 32767;

// Cell bits: 0-2 the highest walkable plane + 1, bit 3 occupied.
constexpr uint8_t PMAP_PLANE_BITS = 0x07;
constexpr uint8_t PMAP_OCCUPIED = 0x08;

// The 4-bit cell map of an area: height rows of (width + 1) / 2 bytes,
// two cells per byte (even x in the low four bits).
struct pmap {
    char tag[4];  // "PMAP"; "PFRE" once freed
    int32_t width;
    int32_t height;
    std::vector<uint8_t*> rows;  // height pointers into cells
    std::vector<uint8_t> cells;
};

pmap* alloc_pmap(int32_t width, int32_t height);
// Null or width 0: nothing.
void free_pmap(pmap* map);
// Bytes of one row.
inline int32_t pmap_row_bytes(int32_t width) { return (width + 1) / 2; }
// The 4-bit value of (x, y). No bounds check: 0 <= x < width, 0 <= y < height.
inline int pmap_get_cell(const pmap* map, int32_t x, int32_t y)
{
    const uint8_t b = map->rows[size_t(y)][x >> 1];
    return (x & 1) ? b >> 4 : b & 0x0F;
}
// Writes the 4-bit value into (x, y), keeping the other cell of the byte.
inline void pmap_set_cell(pmap* map, int32_t x, int32_t y, int value)
{
    uint8_t& b = map->rows[size_t(y)][x >> 1];
    const uint8_t v = uint8_t(value & 0x0F);
    b = (x & 1) ? uint8_t((b & 0x0F) | (v << 4)) : uint8_t((b & 0xF0) | v);
}
inline bool pmap_inside(const pmap* map, int32_t x, int32_t y)
{
    return x >= 0 && y >= 0 && x < map->width && y < map->height;
}
// Free for minimum plane m: plane value >= m and not occupied.
inline bool pmap_cell_free(const pmap* map, int32_t x, int32_t y, int32_t m)
{
    const int v = pmap_get_cell(map, x, y);
    return (v & PMAP_PLANE_BITS) >= m && !(v & PMAP_OCCUPIED);
}

struct mapman_area {
    char name[AREA_NAME_LEN + 1];
    pmap* map;
    float ground_dist;   // from org_point down to the floor
    float skip[3];       // cell size along x, y, z
    int32_t num_planes;  // 1..7
    float wall_dist[MAX_PLANES];
    int32_t hole_dilation[MAX_PLANES];
    vec3 org_point;  // world point of org_cell; y is the grid's height
    vec3 lo_point[MAX_PLANES];
    vec3 hi_point[MAX_PLANES];
    int32_t org_cell[2];
    int32_t lo_cell[MAX_PLANES][2];
    int32_t hi_cell[MAX_PLANES][2];
    int32_t num_rooms;  // 1..8
    room* rooms[MAX_ROOM_LIST_SIZE];
    vec3 room_lo_point[MAX_ROOM_LIST_SIZE][MAX_PLANES];
    vec3 room_hi_point[MAX_ROOM_LIST_SIZE][MAX_PLANES];
    int32_t room_lo_cell[MAX_ROOM_LIST_SIZE][MAX_PLANES][2];
    int32_t room_hi_cell[MAX_ROOM_LIST_SIZE][MAX_PLANES][2];
};

// ---- The manager ----------------------------------------------------------

// At each level load, after the rooms exist: reads LEVEL.idx (the level
// state's name) and loads or regenerates its areas.
constexpr int32_t AREAS_AS_STORED = 0;  // regenerated only when missing or stale
constexpr int32_t AREAS_REGENERATE_ALL = 1;
void mapman_generate_areas(int32_t regenerate_all);
// Writes a generated area's files; false when they were not written (the
// game plays on without them).
using area_writer = bool (*)(const mapman_area* area);
// The areas of an index file of the given level name (the part above),
// each generated one written by `write` (null: write_area; the area
// generator passes its own, which says why a file could not be written).
void mapman_generate_areas_of(const char* level_name, int32_t regenerate_all, area_writer write = nullptr);
// NAME.hdr and NAME.map; null when the header is missing, outdated or
// names a room the level does not have (the area is then regenerated).
mapman_area* mapman_read_area(const char* name);
// The file of an area that could not be written and the system's reason
// (errno of the call that failed); error 0 when both files were written.
struct area_file_failure {
    std::string file;
    int error = 0;
    bool created = true;  // false when the file could not be opened at all
};
// NAME.hdr and NAME.map into the current directory, each checked to its
// close; on a failure neither is left (half-written files would be read
// as a valid area next time). An invalid name is fatal.
area_file_failure write_area_files(const mapman_area* area);
// The game's write (write_area_files): a file that cannot be opened is
// fatal; a failed write is logged and gives false.
bool write_area(const mapman_area* area);
// Frees an area and its map; null allowed.
void mapman_area_free(mapman_area* area);
void mapman_free_areas();
int32_t mapman_areas_loaded();
// The loaded areas in list order.
int32_t mapman_area_count();
mapman_area* mapman_area_get(int32_t index);
// 1 when the name is 1 to 8 characters, none of them a path or drive
// separator ('/', '\\', ':').
int32_t mapman_valid_area_name(const char* name);

// ---- Generation -----------------------------------------------------------

// Null when no cell is walkable on any plane.
mapman_area* generate_area(const char* name, const vec3* start, int32_t room_count, room** rooms);

// ---- Path queries ---------------------------------------------------------

struct path_point {
    int16_t x;
    int16_t y;
};

// Builds the spiral and disc offset tables (once per run).
void map_offset_tables_init();

void map_cell_to_point(const mapman_area* area, int32_t x, int32_t y, vec3* out);
// 0 found, 1 not found.
int32_t map_point_to_cell(const mapman_area* area, int32_t m, const vec3* point, int32_t cell[2],
                          const vec3* margins, int32_t search, int32_t* dist2, int32_t raw_cell[2]);
mapman_area* mapman_find_area(const vec3* point, const vec3* margins, int32_t m, int32_t cell[2],
                              mapman_area* preferred, int32_t search, int32_t* dist2, int32_t raw_cell[2]);
// 1 when a cell of the line (ends included) is blocked, with the first
// such cell; cells outside the map count as blocked.
int32_t map_line_blocked(const pmap* map, int32_t m, int32_t x0, int32_t y0, int32_t x1, int32_t y1,
                         int32_t* hit_x, int32_t* hit_y);
// 0 found, 1 not found.
int32_t map_find_path(const mapman_area* area, int32_t m, int32_t x0, int32_t y0, int32_t x1, int32_t y1,
                      path_point* path, int32_t capacity, int32_t* count, int32_t simplify);
// World units.
float map_free_distance(const mapman_area* area, int32_t m, const int32_t from[2], const int32_t reference[2],
                        float angle, float distance);
int32_t map_blocked_near(const mapman_area* area, int32_t m, const int32_t cell[2], int32_t count);
int32_t spiral_count_within(int32_t dist2);
// 1 found, 0 not (the cell is then org_cell).
int32_t map_random_free_cell(const mapman_area* area, int32_t m, int32_t cell[2]);
void map_mark_disc(pmap* map, int32_t x, int32_t y, float radius, int32_t set);
