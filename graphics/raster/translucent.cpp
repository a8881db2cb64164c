// Translucent triangles and their tables.

#include "graphics/raster/translucent.h"

#include "core/random.h"

#include <cmath>
#include <vector>

#include "graphics/raster/triangle_setup.h"

namespace {

// Draws triangles that recolour the pixels already on screen instead of covering them, using
// lookup tables built beforehand. A triangle is split at its middle vertex, its edges are walked
// row by row with a depth on the left one, and a filler for the pixel format handles each visible
// row. Pixels are tested against the z-buffer, which is left unchanged. The 8-bit filler adds
// depth fading and noise to the tint, while the 16-bit one applies the tint alone. The tables must
// be built before the first triangle.
uint8_t tint[256];
std::vector<uint16_t> tint16(65536);
uint8_t fade[1024];
int32_t noise[64];
// Carries the noise position from one 8-bit row to the next; wrapping is harmless because the
// lookup uses the low 6 bits.
uint32_t noise_index;

using translucent_filler = void (*)(uint8_t* row, uint16_t* zrow, int x0, int x1, uint32_t z, int32_t dz_dx);

void translucent_span_8(uint8_t* row, uint16_t* zrow, int x0, int x1, uint32_t z, int32_t dz_dx)
{
    if (x1 > raster.view.width)
        x1 = raster.view.width;
    if (x0 < 0) {
        // Depth must skip the clipped pixels too: x0 = -3 adds three steps. The unsigned product
        // also works for negative slopes.
        z += static_cast<uint32_t>(-x0) * static_cast<uint32_t>(dz_dx);
        x0 = 0;
    }
    // Leaving here keeps noise_index unchanged by rows that draw nothing.
    if (x1 <= x0)
        return;
    const uint8_t* shade = raster.view.shade8;
    uint32_t n = noise_index + raster.frame_counter;
    for (int x = x0; x < x1; ++x) {
        // Depth grows towards the viewer, as it is scaled 1/z, so greater or equal means in front
        // of or level with the stored surface.
        if ((z >> 16) >= zrow[x]) {
            // The top 10 bits of z select one of the 1024 fade entries.
            uint32_t dark = static_cast<uint32_t>(fade[z >> 22] + noise[n & 63]) & 255u;
            row[x] = shade[tint[row[x]] * 256u + dark];
            ++n;
        }
        z += static_cast<uint32_t>(dz_dx);
    }
    noise_index = n;
}

void translucent_span_16(uint8_t* row, uint16_t* zrow, int x0, int x1, uint32_t z, int32_t dz_dx)
{
    if (x1 > raster.view.width)
        x1 = raster.view.width;
    if (x0 < 0) {
        z += static_cast<uint32_t>(-x0) * static_cast<uint32_t>(dz_dx);
        x0 = 0;
    }
    uint16_t* dst = reinterpret_cast<uint16_t*>(row);
    for (int x = x0; x < x1; ++x) {
        if ((z >> 16) >= zrow[x])
            dst[x] = tint16[dst[x]];
        z += static_cast<uint32_t>(dz_dx);
    }
}

// Follows the depth at the x of an edge. A row adds row_step, plus carry_step when
// triangle_edge_step reports a carry. With x_step 2, an x gradient of 100 and a y gradient of 30,
// that is 230 or 330.
struct depth_edge {
    triangle_edge e;
    uint32_t z;
    uint32_t row_step;
    uint32_t carry_step;
};

void depth_edge_setup(depth_edge* d, const projected_vertex* a, const projected_vertex* b, double za,
                      double gz_x, double gz_y)
{
    triangle_edge_setup(&d->e, a, b);
    d->z = wrap_trunc(za + d->e.prestep_y * gz_y + d->e.prestep_x * gz_x);
    d->row_step = wrap_round(d->e.x_step * gz_x + gz_y);
    d->carry_step = static_cast<uint32_t>(static_cast<int32_t>(gz_x));
}

void depth_edge_step(depth_edge* d)
{
    bool carry = triangle_edge_step(&d->e);
    d->z += d->row_step;
    if (carry)
        d->z += d->carry_step;
}

void draw_half(depth_edge* left, triangle_edge* right, int rows, int row, translucent_filler fill,
               int32_t dz_dx)
{
    for (int i = 0; i < rows; ++i, ++row) {
        // Rows outside the view are not filled but still stepped, so x and depth are right when
        // the edge enters the view or goes on into the second half.
        if (row >= 0 && row < raster.view.height)
            fill(raster.view.rows[row], raster.view.zrows[row], left->e.x, right->x, left->z, dz_dx);
        depth_edge_step(left);
        triangle_edge_step(right);
    }
}

// The masks and shifts apply to the pixel value moved up by 8 bits, which is why the table builder
// shifts its result down by 8.
uint32_t channel(uint32_t pixel, uint32_t mask, int shift) { return ((pixel << 8) & mask) >> shift; }

uint32_t compose(uint32_t value, uint32_t mask, int shift) { return (value << shift) & mask; }

}  // namespace

void translucent_tables_build(const uint8_t* palette, const pixel_layout* layout)
{
    for (int i = 0; i < 256; ++i) {
        int tr = static_cast<int>(0.8 * palette[i * 4 + 0]);
        int tg = static_cast<int>(0.8 * palette[i * 4 + 1]);
        // May exceed 255 (255 gives 280); it stays an int, so the search simply finds the closest
        // colour.
        int tb = static_cast<int>(1.1 * palette[i * 4 + 2]);
        int best = 0;
        long best_d = -1;
        for (int k = 0; k < 256; ++k) {
            long dr = palette[k * 4 + 0] - tr, dg = palette[k * 4 + 1] - tg, db = palette[k * 4 + 2] - tb;
            long d = dr * dr + dg * dg + db * db;
            // The negative start value accepts the first entry, and on equal distance the higher
            // index wins.
            if (best_d < 0 || d <= best_d) {
                best_d = d;
                best = k;
            }
        }
        tint[i] = static_cast<uint8_t>(best);
    }

    if (layout) {
        for (uint32_t p = 0; p < 65536; ++p) {
            uint32_t r = channel(p, layout->red_mask, layout->red_shift);
            uint32_t g = channel(p, layout->green_mask, layout->green_shift);
            uint32_t b = channel(p, layout->blue_mask, layout->blue_shift);
            uint32_t out = compose(static_cast<uint32_t>(0.7 * r), layout->red_mask, layout->red_shift) |
                           compose(static_cast<uint32_t>(0.7 * g), layout->green_mask, layout->green_shift) |
                           compose(static_cast<uint32_t>(1.0 * b), layout->blue_mask, layout->blue_shift);
            tint16[p] = static_cast<uint16_t>(out >> 8);
        }
    } else {
        // Without a layout the table maps each value to itself, so 16-bit triangles leave the
        // picture as it is.
        for (uint32_t p = 0; p < 65536; ++p)
            tint16[p] = static_cast<uint16_t>(p);
    }

    for (int j = 0; j < 1024; ++j) {
        double p = 0.3;
        // At j = 8 the formula would give f = 1 and p = 0.3, so it joins the constant part
        // smoothly, and j = 0 is kept out of the division. Entries fall with nearness: 179 up to j
        // = 8, 159 at 9, 90 at 16.
        if (j > 8) {
            double f = (4096.0 / (64.0 * j)) * 0.125;
            p = 1.0 - f + 0.3 * f;
            if (p < 0.3)
                p = 0.3;
            if (p > 1.0)
                p = 1.0;
        }
        fade[j] = static_cast<uint8_t>(static_cast<int>(256.0 - 255.0 * p));
    }

    for (int k = 0; k < 64; ++k)
        noise[k] = static_cast<int32_t>(crt_rand() * 40 / CRT_RAND_MAX);
}

void translucent_triangle_draw(const raster_triangle& t)
{
    const projected_vertex* const* v = t.v;
    // One bit per side that descends. Heights 10, 20, 30 give 1 + 2 + 0 = 3, and three equal
    // heights give 0. A negative top in the table entry means there is nothing to draw.
    int index = (v[0]->sy < v[1]->sy) + 2 * (v[1]->sy < v[2]->sy) + 4 * (v[2]->sy < v[0]->sy);
    const triangle_order& order = triangle_order_table[index];
    if (order.top < 0)
        return;

    triangle_plane plane;
    triangle_plane_setup(&plane, t);
    double gz_x, gz_y;
    triangle_plane_gradient(plane, v[0]->inv_z * RASTER_Z_SCALE, v[1]->inv_z * RASTER_Z_SCALE,
                            v[2]->inv_z * RASTER_Z_SCALE, &gz_x, &gz_y);
    // A plane without a finite gradient is drawn at constant depth along that axis.
    int32_t dz_dx = std::isfinite(gz_x) ? static_cast<int32_t>(wrap_round(gz_x)) : 0;
    // The edges must use the same whole-number gradient as the fillers, or the depth at a row's
    // start would drift from the depth stepped across it.
    gz_x = dz_dx;
    gz_y = std::isfinite(gz_y) ? static_cast<int32_t>(wrap_round(gz_y)) : 0;

    translucent_filler fill = raster.view.hicolor ? translucent_span_16 : translucent_span_8;
    int top = order.top, mid = order.middle, bot = order.bottom;
    double zt = depth_at(v[top]->inv_z), zm = depth_at(v[mid]->inv_z);
    depth_edge tm, mb, tb;
    depth_edge_setup(&tm, v[top], v[mid], zt, gz_x, gz_y);
    depth_edge_setup(&mb, v[mid], v[bot], zm, gz_x, gz_y);
    depth_edge_setup(&tb, v[top], v[bot], zt, gz_x, gz_y);
    // The left edge supplies the depth, so the short edges carry it when the middle vertex is on
    // the left, and the long edge does otherwise. The long edge is not set up again between the
    // halves, so the upper half must be drawn first.
    if (order.middle_left) {
        draw_half(&tm, &tb.e, tm.e.rows, tm.e.first_row, fill, dz_dx);
        draw_half(&mb, &tb.e, mb.e.rows, mb.e.first_row, fill, dz_dx);
    } else {
        draw_half(&tb, &tm.e, tm.e.rows, tm.e.first_row, fill, dz_dx);
        draw_half(&tb, &mb.e, mb.e.rows, mb.e.first_row, fill, dz_dx);
    }
}

const uint8_t* translucent_tint_table() { return tint; }

// The pointer stays valid across rebuilds, which overwrite the elements without resizing the
// vector.
const uint16_t* translucent_tint_table16() { return tint16.data(); }

const uint8_t* translucent_fade_table() { return fade; }

const int32_t* translucent_noise_table() { return noise; }
