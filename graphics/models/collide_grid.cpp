// Building the collision grid in a counting and a filling pass, and the
// candidates of a sphere's box, sorted and without repeats.
#include "graphics/models/collide_grid.h"

#include <algorithm>
#include <cmath>

namespace {

// Sorts triangles into a row-major table of cells by their 2D boxes and answers box queries from
// that table. The cells share one flat index list: cell c owns the entries from cell_start[c] up
// to, but not including, cell_start[c + 1]. Building and querying both turn coordinates into cells
// through cell_of, so the two agree on where a coordinate belongs. A set left without a grid has
// zero columns, and the query answers -1 for it.
constexpr int GRID_MIN_TRIS = 24;
constexpr int GRID_MAX_SIDE = 64;
constexpr float TRIS_PER_CELL = 2.0f;

int cell_of(float x, float origin, float inverse, int count)
{
    const float f = (x - origin) * inverse;
    if (!(f > 0))  // also NaN
        return 0;
    // Compared as float before the cast, since converting a value too large for int is undefined.
    // Coordinates beyond either end land in the border cell.
    if (f >= static_cast<float>(count - 1))
        return count - 1;
    return static_cast<int>(f);
}

}  // namespace

void collide_grid_build(collide_grid* grid, const collide_tri_set& set)
{
    *grid = collide_grid{};
    if (set.count < GRID_MIN_TRIS)
        return;
    float low[2] = {set.tris[0].low[0], set.tris[0].low[1]};
    float high[2] = {set.tris[0].high[0], set.tris[0].high[1]};
    for (int i = 0; i < set.count; ++i)
        for (int a = 0; a < 2; ++a) {
            low[a] = std::min(low[a], set.tris[i].low[a]);
            high[a] = std::max(high[a], set.tris[i].high[a]);
        }
    const float width = high[0] - low[0];
    const float height = high[1] - low[1];
    if (!std::isfinite(width) || !std::isfinite(height))
        return;
    // Square cells holding about TRIS_PER_CELL triangles each.
    const float cells = static_cast<float>(set.count) / TRIS_PER_CELL;
    // Triangles lying along a line have no extent on one axis; the floor keeps the area, and so
    // the divisor below, above zero.
    const float area = std::max(width, 1e-6f) * std::max(height, 1e-6f);
    const float side = std::sqrt(area / cells);
    int sides[2];
    const float extent[2] = {width, height};
    for (int a = 0; a < 2; ++a) {
        // For example, 100 triangles over 10 by 5 units ask for 50 cells of side 1, giving 10
        // columns and 5 rows. A zero extent still gets one cell.
        sides[a] = std::clamp(static_cast<int>(std::ceil(extent[a] / side)), 1, GRID_MAX_SIDE);
        grid->origin[a] = low[a];
        grid->inverse_cell[a] = extent[a] > 0 ? static_cast<float>(sides[a]) / extent[a] : 0.0f;
    }
    grid->columns = sides[0];
    grid->rows = sides[1];

    // Counting pass, then the filling pass in triangle order.
    const int cell_count = grid->columns * grid->rows;
    // Counts go one slot above their cell so that the running sum turns them into starts: counts
    // 2, 0, 3 are held as 0, 2, 0, 3 and become 0, 2, 2, 5.
    grid->cell_start.assign(static_cast<size_t>(cell_count) + 1, 0);
    auto for_cells = [&](const collide_tri& t, auto&& visit) {
        const int c0 = cell_of(t.low[0], grid->origin[0], grid->inverse_cell[0], grid->columns);
        const int c1 = cell_of(t.high[0], grid->origin[0], grid->inverse_cell[0], grid->columns);
        const int r0 = cell_of(t.low[1], grid->origin[1], grid->inverse_cell[1], grid->rows);
        const int r1 = cell_of(t.high[1], grid->origin[1], grid->inverse_cell[1], grid->rows);
        for (int row = r0; row <= r1; ++row)
            for (int column = c0; column <= c1; ++column)
                visit(row * grid->columns + column);
    };
    for (int i = 0; i < set.count; ++i)
        for_cells(set.tris[i], [&](int cell) { ++grid->cell_start[static_cast<size_t>(cell) + 1]; });
    for (int c = 0; c < cell_count; ++c)
        grid->cell_start[static_cast<size_t>(c) + 1] += grid->cell_start[static_cast<size_t>(c)];
    grid->cell_tris.resize(static_cast<size_t>(grid->cell_start[static_cast<size_t>(cell_count)]));
    // The write positions advance while filling, so they are a copy; cell_start must keep the
    // starts.
    std::vector<int> fill(grid->cell_start.begin(), grid->cell_start.end() - 1);
    for (int i = 0; i < set.count; ++i)
        for_cells(set.tris[i], [&](int cell) {
            grid->cell_tris[static_cast<size_t>(fill[static_cast<size_t>(cell)]++)] = i;
        });
}

int collide_grid_candidates(const collide_grid& grid, const float q[2], float r, int* out, int capacity)
{
    if (grid.columns == 0)
        return -1;
    // A margin for rounding: the caller's exact box test decides.
    const float margin[2] = {1e-3f * (1.0f + std::fabs(q[0]) + r), 1e-3f * (1.0f + std::fabs(q[1]) + r)};
    const int c0 = cell_of(q[0] - r - margin[0], grid.origin[0], grid.inverse_cell[0], grid.columns);
    const int c1 = cell_of(q[0] + r + margin[0], grid.origin[0], grid.inverse_cell[0], grid.columns);
    const int r0 = cell_of(q[1] - r - margin[1], grid.origin[1], grid.inverse_cell[1], grid.rows);
    const int r1 = cell_of(q[1] + r + margin[1], grid.origin[1], grid.inverse_cell[1], grid.rows);
    int count = 0;
    for (int row = r0; row <= r1; ++row)
        for (int column = c0; column <= c1; ++column) {
            const int cell = row * grid.columns + column;
            const int from = grid.cell_start[static_cast<size_t>(cell)];
            const int to = grid.cell_start[static_cast<size_t>(cell) + 1];
            // Tested before copying, so out is never overrun. Repeats from neighbouring cells
            // count towards the capacity as well.
            if (count + (to - from) > capacity)
                return -1;
            for (int k = from; k < to; ++k)
                out[count++] = grid.cell_tris[static_cast<size_t>(k)];
        }
    // One cell's list is already ascending and free of repeats; only a box over several cells can
    // meet the same triangle twice.
    if (r0 != r1 || c0 != c1) {
        std::sort(out, out + count);
        count = static_cast<int>(std::unique(out, out + count) - out);
    }
    return count;
}
