// The spiral (22 x 22) and disc (32 x 32) offset tables of the path
// queries, built once on first use.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "actors/pathfind/mapman.h"

constexpr int32_t SPIRAL_SIDE = 22;
constexpr int32_t SPIRAL_COUNT = SPIRAL_SIDE * SPIRAL_SIDE;
constexpr int32_t DISC_SIDE = 32;
constexpr int32_t DISC_COUNT = DISC_SIDE * DISC_SIDE;

// A spiral entry is the cell index row x 22 + column of the square; it
// stands for the offset (column - 11, row - 11).
using spiral_table = std::array<int32_t, SPIRAL_COUNT>;

struct disc_offset {
    int32_t dx;
    int32_t dy;
    int32_t dist2;
};
using disc_table = std::array<disc_offset, DISC_COUNT>;

struct spiral_offset {
    int32_t dx;
    int32_t dy;
    int32_t dist2;
};

const spiral_table& map_spiral();
// The offset of spiral entry index (0 .. SPIRAL_COUNT - 1).
spiral_offset map_spiral_offset(int32_t index);
const disc_table& map_disc();
