// Light grid and light prefill.

#include "graphics/raster/light_grid.h"

#include <algorithm>

namespace {

// One spare row and column: the prefill reads the right-hand column of a
// span's last block, which has no weight when the span ends just past a
// grid column.
uint16_t grid[LIGHT_GRID_SIZE + 1][LIGHT_GRID_SIZE + 1];

// The grid columns first to end - 1 to evaluate in one grid row.
struct grid_row_range {
    int row;
    int first;
    int end;
};

grid_row_range ranges[LIGHT_GRID_SIZE];
int range_lo[LIGHT_GRID_SIZE + 1];
int range_hi[LIGHT_GRID_SIZE + 1];
// A row's range_lo and range_hi count only while its stamp equals build_stamp, which spares
// clearing them for every build.
uint32_t range_stamp[LIGHT_GRID_SIZE + 1];
uint32_t build_stamp;

// Interpolates column k between two grid rows, fy (0..7) pixels below the upper one: 800 above,
// 1600 below and fy = 2 give (6400 + 1600) >> 3 = 1000.
inline int column_value(const uint16_t* upper, const uint16_t* lower, int k, int fy)
{
    int a = upper[k];
    return (8 * a + (lower[k] - a) * fy) >> 3;
}

template <typename Pixel> void light_prefill(const surface_span* span)
{
    int y = span->y;
    int x0 = span->x_start;
    int x1 = span->x_end;
    int n = x1 - x0;
    int r = y >> 3;
    int fy = y & 7;
    int j = x0 >> 3;
    const uint16_t* upper = grid[r];
    const uint16_t* lower = grid[r + 1];
    Pixel* dst = reinterpret_cast<Pixel*>(raster.view.rows[y]) + x0;

    // Pixels up to the next grid column: x0 = 13 gives 3, an aligned x0 gives 0.
    int head = (8 - (x0 & 7)) & 7;
    int tail = x1 & 7;
    // The span ends inside its first block or at its edge, so head takes it all and tail must be
    // cleared or pixels would count twice: 10..13 has head 6 cut to 3 and tail 5 set to 0.
    if (head >= n) {
        head = n;
        tail = 0;
    }
    int middle = n - head - tail;

    auto write = [&dst](int count, int value, int step) {
        for (int i = 0; i < count; ++i) {
            // The high byte of the value is the darkness. A 16-bit pixel keeps its own high byte
            // and takes the darkness in its low one.
            uint32_t dark = static_cast<uint32_t>(value >> 8) & 0xFFu;
            if constexpr (sizeof(Pixel) == 1)
                dst[i] = static_cast<Pixel>(dark);
            else
                dst[i] = static_cast<Pixel>((dst[i] & 0xFF00u) | dark);
            value += step;
        }
        dst += count;
    };

    int lp = column_value(upper, lower, j, fy);
    ++j;
    if (head > 0) {
        int ln = column_value(upper, lower, j, fy);
        // The step is an eighth of the difference between columns; the first pixel already lies x0
        // & 7 steps into the block.
        int step = (ln - lp) >> 3;
        write(head, lp + step * (x0 & 7), step);
        lp = ln;
        ++j;
    }
    for (; middle > 0; middle -= 8) {
        int ln = column_value(upper, lower, j, fy);
        write(8, lp, (ln - lp) >> 3);
        lp = ln;
        ++j;
    }
    if (tail > 0) {
        int ln = column_value(upper, lower, j, fy);
        write(tail, lp, (ln - lp) >> 3);
    }
}

}  // namespace

uint16_t light_grid_value(int column, int row) { return grid[row][column]; }

void light_grid_build(const surface_span* spans, float w_origin, float dw_dx, float dw_dy,
                      const polygon_lights* lights)
{
    // Each scanline contributes its range to the grid row at or above it and,
    // off the grid rows, to the one below (the two it is interpolated from).
    ++build_stamp;
    int row_min = LIGHT_GRID_SIZE, row_max = -1;
    for (const surface_span* sp = spans; sp; sp = sp->next) {
        int r0 = sp->y >> 3;
        int r1 = (sp->y & 7) ? r0 + 1 : r0;
        for (int r = r0; r <= r1; ++r) {
            if (range_stamp[r] != build_stamp) {
                range_stamp[r] = build_stamp;
                range_lo[r] = 10000;
                range_hi[r] = -10000;
            }
            range_lo[r] = std::min(range_lo[r], sp->x_start);
            range_hi[r] = std::max(range_hi[r], sp->x_end);
            row_min = std::min(row_min, r);
            row_max = std::max(row_max, r);
        }
    }

    int count = 0;
    // Rows no span touched carry an old stamp and are skipped. A range of 10..21 gives columns 1
    // to 3 (x = 8, 16, 24). A range of 10..17 stops at column 2, since its last pixel, 16, lies on
    // that column and needs nothing from the next.
    for (int r = row_max; r >= row_min; --r)
        if (range_stamp[r] == build_stamp && range_lo[r] < range_hi[r])
            ranges[count++] = {r, range_lo[r] >> 3, ((range_hi[r] + 6) >> 3) + 1};

    for (int i = 0; i < count; ++i) {
        const grid_row_range& rr = ranges[i];
        // w is 1/z at the row's first grid point; being linear on the screen, it then needs just
        // one addition per column.
        float w = w_origin + 8.0f * rr.row * dw_dy + 8.0f * rr.first * dw_dx;
        for (int j = rr.first; j < rr.end; ++j) {
            float p[3];
            raster_front_end.screen_to_eye(p, 8.0f * j, 8.0f * rr.row, w);
            grid[rr.row][j] = static_cast<uint16_t>(raster_front_end.block_shade(p, lights));
            w += 8.0f * dw_dx;
        }
    }
}

void light_prefill_8(const surface_span* span) { light_prefill<uint8_t>(span); }

void light_prefill_16(const surface_span* span) { light_prefill<uint16_t>(span); }
