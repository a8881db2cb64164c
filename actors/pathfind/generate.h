// The inside of area generation: the working byte map, the flood fill of
// one plane, and the progress line shown while it runs.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "actors/pathfind/mapman.h"

// Side of the walk map and the cell of the start point in it.
constexpr int32_t WALK_MAP_SIZE = 512;
constexpr int32_t WALK_MAP_ORIGIN = 256;
// Empty cells kept round the walkable cells of a generated map.
constexpr int32_t PMAP_MARGIN = 10;
constexpr int32_t STACK_SIZE = 32768;

// A working map of one byte per cell; bit p belongs to plane p.
struct map {
    int32_t width;
    int32_t height;
    std::vector<uint8_t*> rows;
    std::vector<uint8_t> bytes;
};

map* alloc_map(int32_t width, int32_t height);
void free_map(map* m);
struct map_deleter {
    void operator()(map* m) const { free_map(m); }
};
using map_owner = std::unique_ptr<map, map_deleter>;

// The flood fill of plane p over the walk map.
void generate_map_plane(mapman_area* area, map* walk, int32_t plane);

// Sets the game's video mode for the progress line (once per index read).
void mapman_progress_begin();
// Draws a formatted line at character cell (column, row) and shows it.
void mapman_progress_text(int32_t column, int32_t row, const char* format, ...)
    __attribute__((format(printf, 3, 4)));
// Blanks the top line and shows it.
void mapman_progress_clear();
// The whole screen is drawn again at the next present.
void mapman_progress_end();
