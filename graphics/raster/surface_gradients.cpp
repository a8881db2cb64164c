// Texture gradients of a span-buffer surface, taken exactly from the
// polygon's plane and texture axes, and the mip level chosen at its
// nearest vertex.

#include "graphics/raster/surface_gradients.h"

#include <cmath>

#include "graphics/raster/span_buffer.h"

namespace {

// Derives how 1/z and the texture coordinates over z change across the screen for one surface, and
// picks its mip level. The setup takes the slopes from the plane in raster.polygon and anchors
// them at the first vertex. Mip selection then uses those results to measure the texel density at
// the nearest vertex, so it must run after the setup.
float dot3(const float a[3], const float b[3]) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

}  // namespace

// Gradients of w, uw and vw on the current polygon's plane.
void surface_plane_gradients(surface_gradients* g, projected_vertex* const*, int, float k)
{
    const polygon_state& p = raster.polygon;
    const float* n = p.normal;
    float d = p.dist;
    // With n.P = d and P = z * (X / x_scale, Y / y_scale, 1), the slope of 1/z along X is n[0] /
    // (d * x_scale). The distance must not be 0, as it divides all six slopes.
    float dsx = d * raster.view.x_scale;
    float dsy = d * raster.view.y_scale;
    float uo = k * dot3(p.tex_u, p.tex_origin) + 0.5f;
    float vo = k * dot3(p.tex_v, p.tex_origin) + 0.5f;
    g->dw_dx = n[0] / dsx;
    g->dw_dy = n[1] / dsy;
    g->duw_dx = 256.0f * (k * d * p.tex_u[0] - n[0] * uo) / dsx;
    g->duw_dy = 256.0f * (k * d * p.tex_u[1] - n[1] * uo) / dsy;
    g->dvw_dx = 256.0f * (k * d * p.tex_v[0] - n[0] * vo) / dsx;
    g->dvw_dy = 256.0f * (k * d * p.tex_v[1] - n[1] * vo) / dsy;
}

void surface_gradients_setup(surface_gradients* g, projected_vertex* const* v, int count, float k)
{
    surface_plane_gradients(g, v, count, k);
    g->dw_dx8 = 8.0f * g->dw_dx;
    g->duw_dx8 = 8.0f * g->duw_dx;
    g->dvw_dx8 = 8.0f * g->dvw_dx;

    const projected_vertex* f = v[0];
    float xf = f->sx / 16.0f, yf = f->sy / 16.0f, wf = f->inv_z;
    // Steps back from the vertex to pixel (0, 0). With w 0.05 at x = 10, y = 0 and a slope of
    // 0.001, the origin is 0.04.
    g->w_origin = wf - xf * g->dw_dx - yf * g->dw_dy;
    g->uw_origin = 256.0f * f->u * wf - xf * g->duw_dx - yf * g->duw_dy;
    g->vw_origin = 256.0f * f->v * wf - xf * g->dvw_dx - yf * g->dvw_dy;
    g->dz_fixed = static_cast<int32_t>(std::lrint(g->dw_dx * RASTER_Z_SCALE));
}

int surface_mip_level(float footprint, int log2_size)
{
    // The factor turns a natural logarithm into base 2. Four texels per pixel give a footprint of
    // 16 * 65536 and mf = 2; a zero footprint gives minus infinity and ends at level 0.
    float mf = std::nearbyint(std::log(std::sqrt(footprint / 65536.0f)) * 1.442695f);
    int big_m = 0;
    if (mf > 8.0f)
        big_m = 8;
    else if (mf > 0.0f)
        big_m = static_cast<int>(mf);
    // A small texture cannot go above its own size: with big_m = 2 and log2_size 5, s is 5 and the
    // result is 3.
    int s = log2_size < 8 - big_m ? log2_size : 8 - big_m;
    return 8 - s;
}

int64_t mip_level_offset(int log2_size, int s)
{
    int64_t offset = 0;
    // Levels lie largest first, so the larger ones are skipped: for size 8 and s = 6 that is 65536
    // + 16384 = 81920 texels.
    for (int j = s + 1; j <= log2_size; ++j)
        offset += int64_t(1) << (2 * j);
    return offset;
}

void surface_mip_select(span_surface* surface, const span_polygon& polygon)
{
    const projected_vertex* nearest = polygon.v[0];
    for (int i = 1; i < polygon.count; ++i)
        if (polygon.v[i]->z < nearest->z)
            nearest = polygon.v[i];

    const surface_gradients& g = surface->gradients;
    float x = nearest->sx / 16.0f, y = nearest->sy / 16.0f, z = nearest->z;
    float uw = g.uw_origin + x * g.duw_dx + y * g.duw_dy;
    float vw = g.vw_origin + x * g.dvw_dx + y * g.dvw_dy;
    float su = uw * z, sv = vw * z;
    // Quotient rule for uw / w, giving the change of u per pixel at this vertex.
    float dsu_dx = z * (g.duw_dx - su * g.dw_dx);
    float dsv_dx = z * (g.dvw_dx - sv * g.dw_dx);
    float dsu_dy = z * (g.duw_dy - su * g.dw_dy);
    float dsv_dy = z * (g.dvw_dy - sv * g.dw_dy);
    float kx = dsu_dx * dsu_dx + dsv_dx * dsv_dx;
    float ky = dsu_dy * dsu_dy + dsv_dy * dsv_dy;

    int n = static_cast<int>(polygon.texture.header & 31);
    // Taking the smaller of the two densities favours the more detailed level on slanted surfaces.
    int m = surface_mip_level(kx < ky ? kx : ky, n);
    surface->level_index = m;
    surface->level_pixels = polygon.texture.pixels + mip_level_offset(n, 8 - m);
}
