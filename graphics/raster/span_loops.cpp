// The z fill and the span loop family. Texture coordinates are integers in
// 1/256 of a level-0 texel; u and v share one 32-bit register stepped by
// one addition, and the texel index of level m comes from a rotation and a
// mask. One exact perspective division is made per 8 pixels.

#include "graphics/raster/span_loops.h"

#include <bit>
#include <cmath>

#if defined(__SSE__) && defined(__x86_64__)
#include <immintrin.h>
#endif

#include "graphics/raster/light_grid.h"

namespace {

// Current z fill set-up.
float z_w_origin, z_dw_dx, z_dw_dy;
// Unsigned, so that a negative depth slope is added by wrapping modulo 2^32.
uint32_t z_step;

// Current span state.
const surface_gradients* span_grad;
const uint8_t* span_pixels;

// Replaces a division by the pixel count of a last, short group. The index is 1 to 8, since
// recorded spans are not empty.
const float recip_table[9] = {0.0f, 1.0f, 0.5f, 0.3333333f, 0.25f, 0.2f, 0.1666667f, 0.1428571f, 0.125f};

// Nearest integer (ties to even) in the current rounding mode, without a
// library call where the processor converts directly.
inline int64_t round_nearest(float x)
{
#if defined(__SSE__) && defined(__x86_64__)
    return _mm_cvtss_si64(_mm_set_ss(x));
#else
    return std::llrint(x);
#endif
}

// The coordinates wrap as unsigned 32-bit values.
inline uint32_t round_to_u32(float x) { return static_cast<uint32_t>(round_nearest(x)); }

// Depth in 32-bit fixed point, saturated where 1/z no longer fits.
inline uint32_t depth_fixed(double w)
{
    double z = std::nearbyint(w * RASTER_Z_SCALE);
    // Written as a negated test so that NaN also ends up as 0.
    if (!(z > 0.0))
        return 0;
    if (z >= 4294967295.0)
        return 0xFFFFFFFFu;
    return static_cast<uint32_t>(z);
}

template <typename Pixel> inline Pixel shade_lookup(uint32_t index);

template <> inline uint8_t shade_lookup<uint8_t>(uint32_t index) { return raster.view.shade8[index]; }

template <> inline uint16_t shade_lookup<uint16_t>(uint32_t index) { return raster.view.shade16[index]; }

// Draws k pixels from A (u.8 in the upper half, v.8 in the lower) with the
// per-pixel step B; the darkness is already in each destination pixel.
template <int M, typename Pixel> inline void span_pixels_draw(Pixel* dst, int k, uint32_t a, uint32_t b)
{
    constexpr int rotation = 8 - M;
    constexpr uint32_t mask = (0x10000u >> (2 * M)) - 1;
    const uint8_t* texels = span_pixels;
    for (int i = 0; i < k; ++i) {
        // Copies the whole-texel byte of v into the lowest byte, next to the top bits of u once
        // rotated. For M = 1, u = 10 and v = 6 the halved v byte is 3 and the top 7 bits of u give
        // 5, so the index is 3 * 128 + 5 = 389. The mask drops the fractions and wraps both
        // coordinates.
        uint32_t t = (a & 0xFFFFFF00u) | ((a >> 8) & 0xFFu);
        t = std::rotl(t, rotation) & mask;
        uint32_t texel = texels[t];
        // The light prefill must have run on this span, as the low byte of the destination is read
        // as darkness before the pixel is overwritten.
        uint32_t dark = static_cast<uint32_t>(dst[i]) & 0xFFu;
        dst[i] = shade_lookup<Pixel>(texel * 256u + dark);
        // A carry out of the v half reaches the lowest bit of u, an error of 1/256 texel.
        a += b;
    }
}

template <int M> inline uint32_t pack_start(uint32_t u0, uint32_t v0)
{
    // Adding 128 shifts both coordinates by half a level-0 texel. The cut to 16 bits, less M for
    // v, wraps them at 256 texels.
    return (((u0 + 128u) << 16) & 0xFFFF0000u) | (((v0 + 128u) >> M) & (0xFFFFu >> M));
}

template <int M> inline uint32_t pack_step(int32_t du, int32_t dv)
{
    return ((static_cast<uint32_t>(du) << 16) & 0xFFFF0000u) | (static_cast<uint32_t>(dv >> M) & 0xFFFFu);
}

template <int M> inline uint32_t pack_step8(uint32_t u0, uint32_t v0, uint32_t u8, uint32_t v8)
{
    // The unsigned difference read as signed stays right when a coordinate has wrapped between the
    // two points.
    int32_t du = static_cast<int32_t>(u8 - u0);
    int32_t dv = static_cast<int32_t>(v8 - v0);
    // Shifting by 13 instead of 16 divides by the 8 pixels, and the mask keeps the remainder out
    // of the v half. A du of 20 gives a step of 2; the lost half does not build up, as the next
    // group starts from its own exact coordinate.
    return ((static_cast<uint32_t>(du) << 13) & 0xFFFF0000u) |
           (static_cast<uint32_t>(dv >> (3 + M)) & 0xFFFFu);
}

inline int32_t round_step(float x) { return static_cast<int32_t>(static_cast<uint32_t>(round_nearest(x))); }

template <int M, typename Pixel> void span_draw(const surface_span* span)
{
    const surface_gradients& g = *span_grad;
    int y = span->y;
    int x0 = span->x_start;
    int n = span->x_end - x0;
    Pixel* dst = reinterpret_cast<Pixel*>(raster.view.rows[y]) + x0;

    // The values over z are linear in screen space, so they are evaluated directly at the span
    // start. w and its reciprocal come from span_z_fill, which must have run before.
    float uw = y * g.duw_dy + x0 * g.duw_dx + g.uw_origin;
    float vw = y * g.dvw_dy + x0 * g.dvw_dx + g.vw_origin;
    float w = span->w_start;
    float z = span->z_start;
    uint32_t u0 = round_to_u32(z * uw);
    uint32_t v0 = round_to_u32(z * vw);

    if (n <= 8) {
        w += n * g.dw_dx;
        uw += n * g.duw_dx;
        vw += n * g.dvw_dx;
        z = 1.0f / w;
        // The step is measured from the rounded start that is drawn, not from the exact one, so
        // the group heads for the true end point n pixels on.
        int32_t du = round_step((z * uw - static_cast<float>(static_cast<int32_t>(u0))) * recip_table[n]);
        int32_t dv = round_step((z * vw - static_cast<float>(static_cast<int32_t>(v0))) * recip_table[n]);
        span_pixels_draw<M>(dst, n, pack_start<M>(u0, v0), pack_step<M>(du, dv));
        return;
    }

    // From here w, uw, vw and z run one group ahead of the pixels being drawn, because a group
    // needs the coordinates at its far end.
    w += g.dw_dx8;
    uw += g.duw_dx8;
    vw += g.dvw_dx8;
    z = 1.0f / w;
    // Leaves 9 to 16 pixels, so one full group and a rest of 1 to 8 remain. A span of 20 loops
    // once, then draws 8 and 4.
    while (n > 16) {
        uint32_t u8 = round_to_u32(z * uw);
        uint32_t v8 = round_to_u32(z * vw);
        w += g.dw_dx8;
        uw += g.duw_dx8;
        vw += g.dvw_dx8;
        z = 1.0f / w;
        span_pixels_draw<M>(dst, 8, pack_start<M>(u0, v0), pack_step8<M>(u0, v0, u8, v8));
        dst += 8;
        u0 = u8;
        v0 = v8;
        n -= 8;
    }
    uint32_t u8 = round_to_u32(z * uw);
    uint32_t v8 = round_to_u32(z * vw);
    int r = n - 8;
    w += r * g.dw_dx;
    uw += r * g.duw_dx;
    vw += r * g.dvw_dx;
    z = 1.0f / w;
    span_pixels_draw<M>(dst, 8, pack_start<M>(u0, v0), pack_step8<M>(u0, v0, u8, v8));
    dst += 8;
    u0 = u8;
    v0 = v8;
    int32_t du = round_step((z * uw - static_cast<float>(static_cast<int32_t>(u0))) * recip_table[r]);
    int32_t dv = round_step((z * vw - static_cast<float>(static_cast<int32_t>(v0))) * recip_table[r]);
    span_pixels_draw<M>(dst, r, pack_start<M>(u0, v0), pack_step<M>(du, dv));
}

}  // namespace

const span_function span_function_table[9] = {
    span_draw<0, uint8_t>, span_draw<1, uint8_t>, span_draw<2, uint8_t>,
    span_draw<3, uint8_t>, span_draw<4, uint8_t>, span_draw<5, uint8_t>,
    span_draw<6, uint8_t>, span_draw<7, uint8_t>, span_draw<8, uint8_t>,
};

const span_function span_function_table16[9] = {
    span_draw<0, uint16_t>, span_draw<1, uint16_t>, span_draw<2, uint16_t>,
    span_draw<3, uint16_t>, span_draw<4, uint16_t>, span_draw<5, uint16_t>,
    span_draw<6, uint16_t>, span_draw<7, uint16_t>, span_draw<8, uint16_t>,
};

void surface_z_setup(const surface_gradients& g)
{
    z_w_origin = g.w_origin;
    z_dw_dx = g.dw_dx;
    z_dw_dy = g.dw_dy;
    z_step = static_cast<uint32_t>(g.dz_fixed);
}

void span_z_fill(surface_span* span)
{
    int y = span->y;
    int x0 = span->x_start;
    int n = span->x_end - x0;
    // Evaluated afresh per span, so no error is carried over from other spans of the surface.
    float w = y * z_dw_dy + x0 * z_dw_dx + z_w_origin;
    span->w_start = w;
    uint32_t zf = depth_fixed(w);
    uint16_t* zb = raster.view.zrows[y] + x0;
    for (int k = 0; k < n; ++k) {
        // Stores the upper 16 bits; the lower half keeps the fraction that the steps add up. No
        // old depth is compared, as the sweep has already settled visibility.
        zb[k] = static_cast<uint16_t>(zf >> 16);
        zf += z_step;
    }
    // Kept so that the span loop need not repeat this division.
    span->z_start = 1.0f / w;
}

void span_state_set(const surface_gradients* g, const uint8_t* level_pixels)
{
    span_grad = g;
    span_pixels = level_pixels;
}

void surface_draw(const span_surface* surface)
{
    if (!surface->spans)
        return;
    bool hicolor = raster.view.hicolor;
    // Requires a level index of 0 to 8, the range that surface_mip_level returns.
    span_function draw = (hicolor ? span_function_table16 : span_function_table)[surface->level_index];
    span_state_set(&surface->gradients, surface->level_pixels);
    const surface_gradients& g = surface->gradients;
    // The grid is built from the whole span list before the first prefill. Within the loop the
    // prefill has to precede draw, which reads the darkness from the pixels.
    light_grid_build(surface->spans, g.w_origin, g.dw_dx, g.dw_dy, &surface->lights);
    for (const surface_span* sp = surface->spans; sp; sp = sp->next) {
        if (hicolor)
            light_prefill_16(sp);
        else
            light_prefill_8(sp);
        draw(sp);
    }
}
