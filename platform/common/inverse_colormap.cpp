// The inverse colour map: for each of the 32 x 32 x 32 cells of 5-bit
// colours, the palette entry nearest to the cell's centre. The cells are
// visited in boxes of 4 x 4 x 4; per box only the entries that can be the
// nearest for some cell of it (the candidates) are measured, with the
// squared distances updated by additions only.
#include <algorithm>
#include <cstdint>
#include <iterator>
#include <limits>

#include "platform/common/inverse_colormap.h"

namespace {

constexpr int CELLS = 32;  // per channel
constexpr int BOX = 4;     // cells per box edge
constexpr int CELL_STEP = 8;

// The coarse distance bounds of one channel to a box starting at cell lo,
// in cell units: what the nearest and the farthest cell of the box can be.
void channel_bounds(int v, int lo, int& min_d, int& max_d)
{
    if (v < lo) {
        min_d += (v - lo) * (v - lo);
        max_d += (v - lo - 3) * (v - lo - 3);
    } else if (v > lo + 3) {
        min_d += (v - lo - 3) * (v - lo - 3);
        max_d += (v - lo) * (v - lo);
    } else if (v > lo + 1) {
        max_d += (v - lo) * (v - lo);
    } else {
        max_d += (v - lo - 3) * (v - lo - 3);
    }
}

struct box_origin {
    int r0;
    int g0;
    int b0;
};

// Entries that may be nearest for some cell of the box, in palette order.
// An entry equal to the last one kept is skipped: it can never be chosen.
int find_candidates(int count, const uint8_t* const palette[3], box_origin box, int* min_d, int* candidates)
{
    int best_max = std::numeric_limits<int>::max();
    int kept_last = -1;
    for (int i = 0; i < count; ++i) {
        min_d[i] = -1;
        const int r = palette[0][i], g = palette[1][i], b = palette[2][i];
        if (kept_last >= 0 && r == palette[0][kept_last] && g == palette[1][kept_last] &&
            b == palette[2][kept_last])
            continue;
        kept_last = i;
        int lo = 0, hi = 0;
        channel_bounds(r >> 3, box.r0, lo, hi);
        channel_bounds(g >> 3, box.g0, lo, hi);
        channel_bounds(b >> 3, box.b0, lo, hi);
        min_d[i] = lo;
        best_max = std::min(best_max, hi);
    }
    int n = 0;
    for (int i = 0; i < count; ++i)
        if (min_d[i] >= 0 && min_d[i] <= best_max)
            candidates[n++] = i;
    return n;
}

// Distance of the box's cells to each candidate; the nearer candidate
// takes the cell, the earlier one stays on a tie.
void fill_box(const uint8_t* const palette[3], box_origin box, const int* candidates, int n, uint8_t* map)
{
    int best[BOX][BOX][BOX];
    for (auto& plane : best)
        for (auto& row : plane)
            std::fill(std::begin(row), std::end(row), std::numeric_limits<int>::max());
    uint8_t* const cells = map;
    for (int k = 0; k < n; ++k) {
        const int c = candidates[k];
        const int dr0 = CELL_STEP * box.r0 + 4 - palette[0][c];
        const int dg0 = CELL_STEP * box.g0 + 4 - palette[1][c];
        const int db0 = CELL_STEP * box.b0 + 4 - palette[2][c];
        // Moving one cell along an axis changes (8x + 4 - C)^2 by 16 * delta
        // + 64, and that step grows by 128 per cell.
        int dist_r = dr0 * dr0 + dg0 * dg0 + db0 * db0;
        int step_r = 16 * dr0 + 64;
        for (int r = 0; r < BOX; ++r) {
            int dist_g = dist_r;
            int step_g = 16 * dg0 + 64;
            for (int g = 0; g < BOX; ++g) {
                int dist = dist_g;
                int step_b = 16 * db0 + 64;
                const int cell_row = (box.r0 + r) * 1024 + (box.g0 + g) * 32 + box.b0;
                for (int b = 0; b < BOX; ++b) {
                    if (dist < best[r][g][b]) {
                        best[r][g][b] = dist;
                        cells[cell_row + b] = uint8_t(c);
                    }
                    dist += step_b;
                    step_b += 128;
                }
                dist_g += step_g;
                step_g += 128;
            }
            dist_r += step_r;
            step_r += 128;
        }
    }
}

}  // namespace

void fill_inverse_colormap(int count, const uint8_t* const palette[3], uint8_t* map)
{
    count = std::clamp(count, 0, 256);
    if (count == 0) {
        std::fill(map, map + CELLS * CELLS * CELLS, uint8_t(0));
        return;
    }
    int min_d[256];
    int candidates[256];
    for (int r0 = 0; r0 < CELLS; r0 += BOX)
        for (int g0 = 0; g0 < CELLS; g0 += BOX)
            for (int b0 = 0; b0 < CELLS; b0 += BOX) {
                const box_origin box{r0, g0, b0};
                const int n = find_candidates(count, palette, box, min_d, candidates);
                fill_box(palette, box, candidates, n, map);
            }
}
