// A uniform grid over the 2D boxes of one node plane's collision
// triangles, so that a sphere's contact search visits only the triangles
// near it, still in their own order. Small sets have no grid.
#pragma once

#include <vector>

#include "core/collision/collide_tris.h"

struct collide_grid {
    int columns = 0;  // 0: no grid, every triangle is a candidate
    int rows = 0;
    float origin[2] = {0, 0};
    float inverse_cell[2] = {0, 0};
    std::vector<int> cell_start;  // columns * rows + 1 offsets into cell_tris
    std::vector<int> cell_tris;   // per cell, ascending triangle indices
};

// Builds the grid of a filled set (none when it has few triangles).
void collide_grid_build(collide_grid* grid, const collide_tri_set& set);

// The triangles whose boxes may come within reach of the square
// [q - r, q + r], in ascending order, at most `capacity` of them. Returns
// their count, or -1 when every triangle must be tried (no grid, or more
// than fit).
int collide_grid_candidates(const collide_grid& grid, const float q[2], float r, int* out, int capacity);
