// Z-buffered textured and shaded triangles: exact edge DDA, depth, texture
// coordinates and shade stepped linearly in screen space in integers.

#include "graphics/raster/raster_interface.h"

#include <cmath>

#include "graphics/raster/triangle_setup.h"

namespace {

// Per-pixel gradients and start values of one span.
struct span_values {
    // Fixed point with 16 fraction bits. Unsigned, so steps wrap modulo 2^32 and adding a negative
    // step cast to uint32_t subtracts correctly.
    uint32_t z, u, v, s;
};

// The integer steps drive the pixel loops and the doubles drive the edge set-up. After set-up both
// hold the same whole numbers, so a value reached along an edge agrees with one reached along a
// row.
struct triangle_gradients {
    int32_t dz_dx, du_dx, dv_dx, ds_dx;
    double gz_x, gz_y, gu_x, gu_y, gv_x, gv_y, gs_x, gs_y;
    uint32_t ubias, vbias;
    int log2_size;
    uint32_t size_mask;
    const uint8_t* texels;
    uint32_t colour;
};

// An edge that starts spans carries the values at its first pixel.
struct value_edge {
    // Moving down a row adds row_step, which covers the whole-pixel part of the edge's slope. On
    // rows where the DDA carries one more pixel, carry_step is added as well.
    triangle_edge e;
    span_values at;
    span_values row_step;
    span_values carry_step;
};

using span_filler = void (*)(uint8_t* row, uint16_t* zrow, int x0, int x1, span_values at,
                             const triangle_gradients& g);

template <typename Pixel> inline Pixel shade_of(uint32_t index)
{
    if constexpr (sizeof(Pixel) == 1)
        return raster.view.shade8[index];
    else
        return raster.view.shade16[index];
}

// Skips the part of a span left of the view (never reached with clamped
// screen positions) and cuts the right end to the view.
inline bool clip_span(int* x0, int* x1, span_values* at, const triangle_gradients& g)
{
    // x1 is exclusive, so a right end equal to the width still draws column width - 1.
    if (*x1 > raster.view.width)
        *x1 = raster.view.width;
    if (*x0 < 0) {
        // Jumps k pixels at once. With x0 = -3 the values advance by three steps, exactly what
        // three turns of the pixel loop would have added.
        uint32_t k = static_cast<uint32_t>(-*x0);
        at->z += k * static_cast<uint32_t>(g.dz_dx);
        at->u += k * static_cast<uint32_t>(g.du_dx);
        at->v += k * static_cast<uint32_t>(g.dv_dx);
        at->s += k * static_cast<uint32_t>(g.ds_dx);
        *x0 = 0;
    }
    return *x1 > *x0;
}

template <typename Pixel, bool Keyed>
void textured_span(uint8_t* row, uint16_t* zrow, int x0, int x1, span_values at, const triangle_gradients& g)
{
    if (!clip_span(&x0, &x1, &at, g))
        return;
    Pixel* dst = reinterpret_cast<Pixel*>(row);
    uint32_t z = at.z, u = at.u + g.ubias, v = at.v + g.vbias, s = at.s;
    const uint32_t mask = g.size_mask;
    const int shift = g.log2_size;
    for (int x = x0; x < x1; ++x) {
        // Depth grows towards the viewer because it comes from 1/z, so a larger value wins. Equal
        // depth also passes, which lets the later of two coplanar triangles replace the earlier
        // one.
        if ((z >> 16) >= zrow[x]) {
            // Masking makes the texture repeat and keeps the index inside it, provided the size is
            // 1 << log2_size. At size 64, v = 65 reads row 1.
            uint32_t texel = g.texels[(((v >> 16) & mask) << shift) | ((u >> 16) & mask)];
            // A keyed texel of 255 leaves both colour and depth untouched, so geometry drawn later
            // behind the hole still shows through.
            if (!Keyed || texel != 255) {
                dst[x] = shade_of<Pixel>(texel * 256u + ((s >> 16) & 255u));
                zrow[x] = static_cast<uint16_t>(z >> 16);
            }
        }
        z += static_cast<uint32_t>(g.dz_dx);
        u += static_cast<uint32_t>(g.du_dx);
        v += static_cast<uint32_t>(g.dv_dx);
        s += static_cast<uint32_t>(g.ds_dx);
    }
}

template <typename Pixel>
void shaded_span(uint8_t* row, uint16_t* zrow, int x0, int x1, span_values at, const triangle_gradients& g)
{
    if (!clip_span(&x0, &x1, &at, g))
        return;
    Pixel* dst = reinterpret_cast<Pixel*>(row);
    uint32_t z = at.z, s = at.s;
    for (int x = x0; x < x1; ++x) {
        if ((z >> 16) >= zrow[x]) {
            dst[x] = shade_of<Pixel>(g.colour * 256u + ((s >> 16) & 255u));
            zrow[x] = static_cast<uint16_t>(z >> 16);
        }
        z += static_cast<uint32_t>(g.dz_dx);
        s += static_cast<uint32_t>(g.ds_dx);
    }
}

// Goes through wrap_round so that an oversized gradient wraps instead of overflowing the cast. For
// example -1.6 rounds to -2, wraps to 4294967294 and is read back as -2.
int32_t round_gradient(double v)
{
    if (!std::isfinite(v))
        return 0;
    return static_cast<int32_t>(wrap_round(v));
}

int32_t trunc_gradient(double v)
{
    if (!std::isfinite(v))
        return 0;
    return static_cast<int32_t>(wrap_trunc(v));
}

struct vertex_values {
    double z, u, v, s;  // fixed-point values at a vertex (u, v in 16.16)
};

// Moves the vertex values to the first pixel of the edge by adding the prestep distances times the
// gradients. Needs triangle_edge_setup to have run on le->e and the gradients in g to be already
// rounded.
void prepare_values(value_edge* le, const vertex_values& va, const triangle_gradients& g, bool truncate)
{
    const triangle_edge& e = le->e;
    double py = e.prestep_y, px = e.prestep_x;
    double z = va.z + py * g.gz_y + px * g.gz_x;
    double s = va.s + py * g.gs_y + px * g.gs_x;
    le->at.z = truncate ? wrap_trunc(z) : wrap_round(z);
    le->at.s = truncate ? wrap_trunc(s) : wrap_round(s);
    le->at.u = wrap_round(std::nearbyint(va.u) + py * g.gu_y + px * g.gu_x);
    le->at.v = wrap_round(std::nearbyint(va.v) + py * g.gv_y + px * g.gv_x);
    double xs = e.x_step;
    // One row down moves the span start by x_step pixels, hence x_step * gx + gy. With x_step =
    // -2, gx = 100 and gy = 30 the step is -170, and a carry row adds 100 more to give -70.
    le->row_step = {wrap_round(xs * g.gz_x + g.gz_y), wrap_round(xs * g.gu_x + g.gu_y),
                    wrap_round(xs * g.gv_x + g.gv_y), wrap_round(xs * g.gs_x + g.gs_y)};
    le->carry_step = {static_cast<uint32_t>(g.dz_dx), static_cast<uint32_t>(g.du_dx),
                      static_cast<uint32_t>(g.dv_dx), static_cast<uint32_t>(g.ds_dx)};
}

void step_values(value_edge* le)
{
    // The carry must come from this very step of the edge, or the values would belong to a
    // different pixel than e.x.
    bool carry = triangle_edge_step(&le->e);
    le->at.z += le->row_step.z;
    le->at.u += le->row_step.u;
    le->at.v += le->row_step.v;
    le->at.s += le->row_step.s;
    if (carry) {
        le->at.z += le->carry_step.z;
        le->at.u += le->carry_step.u;
        le->at.v += le->carry_step.v;
        le->at.s += le->carry_step.s;
    }
}

// Draws the rows of one half: left edge with values, right edge x only.
void draw_half(value_edge* left, triangle_edge* right, int rows, int row, span_filler fill,
               const triangle_gradients& g)
{
    // Rows outside the view are not filled but still step both edges, so the first visible row
    // starts with the right x and values.
    for (int i = 0; i < rows; ++i, ++row) {
        if (row >= 0 && row < raster.view.height)
            fill(raster.view.rows[row], raster.view.zrows[row], left->e.x, right->x, left->at, g);
        step_values(left);
        triangle_edge_step(right);
    }
}

// Orders the vertices, derives the gradients, picks a filler for the pixel size, then draws the
// part above the middle vertex and the part below it.
void raster_triangle_common(const raster_triangle& t, bool textured)
{
    const projected_vertex* const* v = t.v;
    // The three comparisons pick the table row. Heights 0, 10, 20 give 1 + 2 = 3, which is top 0,
    // middle 1, bottom 2. Three equal heights give 0, whose negative top ends the call.
    int index = (v[0]->sy < v[1]->sy) + 2 * (v[1]->sy < v[2]->sy) + 4 * (v[2]->sy < v[0]->sy);
    const triangle_order& order = triangle_order_table[index];
    if (order.top < 0)
        return;

    triangle_plane plane;
    triangle_plane_setup(&plane, t);
    vertex_values vals[3];
    for (int i = 0; i < 3; ++i)
        vals[i] = {static_cast<double>(depth_at(v[i]->inv_z)), v[i]->u * 65536.0, v[i]->v * 65536.0,
                   static_cast<double>(v[i]->shade)};

    triangle_gradients g{};
    // The depth gradient uses the unsaturated products, while the start values in vals went
    // through depth_at and are clamped to 32 bits.
    triangle_plane_gradient(plane, v[0]->inv_z * RASTER_Z_SCALE, v[1]->inv_z * RASTER_Z_SCALE,
                            v[2]->inv_z * RASTER_Z_SCALE, &g.gz_x, &g.gz_y);
    triangle_plane_gradient(plane, vals[0].s, vals[1].s, vals[2].s, &g.gs_x, &g.gs_y);
    // The rounded step replaces the exact gradient, so presteps and row steps are built from the
    // same integer the pixel loop adds.
    g.dz_dx = round_gradient(g.gz_x);
    g.gz_x = g.dz_dx;
    g.gz_y = round_gradient(g.gz_y);
    g.ds_dx = trunc_gradient(g.gs_x);
    g.gs_x = g.ds_dx;
    g.gs_y = trunc_gradient(g.gs_y);

    span_filler fill;
    bool hicolor = raster.view.hicolor;
    if (textured) {
        triangle_plane_gradient(plane, vals[0].u, vals[1].u, vals[2].u, &g.gu_x, &g.gu_y);
        triangle_plane_gradient(plane, vals[0].v, vals[1].v, vals[2].v, &g.gv_x, &g.gv_y);
        // Adds half a texel so that the shift rounds to nearest, with exact halves going by the
        // direction of travel. At u = 2.5, 163840 + 32768 gives texel 3 and 163840 + 32767 gives
        // texel 2. Must be chosen before rounding, which can turn a small gradient into 0 and lose
        // its sign.
        g.ubias = g.gu_x > 0 ? 32768 : g.gu_x < 0 ? 32767 : (g.gu_y >= 0 ? 32768 : 32767);
        g.vbias = g.gv_x > 0 ? 32768 : g.gv_x < 0 ? 32767 : (g.gv_y >= 0 ? 32768 : 32767);
        g.du_dx = round_gradient(g.gu_x);
        g.dv_dx = round_gradient(g.gv_x);
        g.gu_x = g.du_dx;
        g.gu_y = round_gradient(g.gu_y);
        g.gv_x = g.dv_dx;
        g.gv_y = round_gradient(g.gv_y);
        g.log2_size = static_cast<int>(t.texture.header & 31);
        g.size_mask = static_cast<uint32_t>(t.texture.size - 1);
        g.texels = t.texture.pixels;
        bool keyed = t.texture.flags & RASTER_TEXTURE_KEYED;
        fill = hicolor ? (keyed ? textured_span<uint16_t, true> : textured_span<uint16_t, false>)
                       : (keyed ? textured_span<uint8_t, true> : textured_span<uint8_t, false>);
    } else {
        g.colour = t.colour;
        fill = hicolor ? shaded_span<uint16_t> : shaded_span<uint8_t>;
    }
    // The u and v gradients are still zero from the initialiser, so the shared edge code then
    // carries zeros.
    if (!textured) {
        // Untextured triangles carry only depth and shade.
        for (auto& q : vals)
            q.u = q.v = 0;
    }

    int top = order.top, mid = order.middle, bot = order.bottom;
    bool truncate = !textured;
    value_edge tm, mb, tb;
    triangle_edge_setup(&tm.e, v[top], v[mid]);
    triangle_edge_setup(&mb.e, v[mid], v[bot]);
    triangle_edge_setup(&tb.e, v[top], v[bot]);
    // With the middle vertex on the left, the two short edges start the spans and each needs its
    // own values. The long edge is stepped through both halves without a reset, so the upper half
    // must be drawn first.
    if (order.middle_left) {
        prepare_values(&tm, vals[top], g, truncate);
        prepare_values(&mb, vals[mid], g, truncate);
        draw_half(&tm, &tb.e, tm.e.rows, tm.e.first_row, fill, g);
        draw_half(&mb, &tb.e, mb.e.rows, mb.e.first_row, fill, g);
    } else {
        // Here the long edge starts the spans, so its values are prepared once and run on from the
        // upper half into the lower.
        prepare_values(&tb, vals[top], g, truncate);
        draw_half(&tb, &tm.e, tm.e.rows, tm.e.first_row, fill, g);
        draw_half(&tb, &mb.e, mb.e.rows, mb.e.first_row, fill, g);
    }
}

}  // namespace

void raster_textured_triangle(const raster_triangle& t) { raster_triangle_common(t, true); }

void raster_shaded_triangle(const raster_triangle& t) { raster_triangle_common(t, false); }
