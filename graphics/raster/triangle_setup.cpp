// Shared triangle set-up.

#include "graphics/raster/triangle_setup.h"

#include <cmath>

#include "graphics/raster/floor_divmod.h"

// Indexed by the three height comparisons. Row 0 means all heights are equal and row 7 cannot
// occur, so both are marked with -1.
const triangle_order triangle_order_table[8] = {
    {-1, -1, -1, false}, {0, 2, 1, false}, {1, 0, 2, false}, {0, 1, 2, true},
    {2, 1, 0, false},    {2, 0, 1, true},  {1, 2, 0, true},  {-1, -1, -1, false},
};

void triangle_plane_setup(triangle_plane* p, const raster_triangle& t)
{
    double x0 = t.v[0]->sx / 16.0, y0 = t.v[0]->sy / 16.0;
    double x1 = t.v[1]->sx / 16.0, y1 = t.v[1]->sy / 16.0;
    p->x2 = t.v[2]->sx / 16.0;
    p->y2 = t.v[2]->sy / 16.0;
    p->dy02 = y0 - p->y2;
    p->dy12 = y1 - p->y2;
    p->dx02 = x0 - p->x2;
    p->dx12 = x1 - p->x2;
    // Twice the signed area. Zero leaves inv_d at 0, which makes the gradients 0 instead of
    // dividing by zero.
    double d = p->dx12 * p->dy02 - p->dx02 * p->dy12;
    p->inv_d = d == 0.0 ? 0.0 : 1.0 / d;
}

void triangle_plane_gradient(const triangle_plane& p, double q0, double q1, double q2, double* dx, double* dy)
{
    double a = q0 - q2, b = q1 - q2;
    *dx = (b * p.dy02 - a * p.dy12) * p.inv_d;
    *dy = -(b * p.dx02 - a * p.dx12) * p.inv_d;
}

void triangle_edge_setup(triangle_edge* e, const projected_vertex* a, const projected_vertex* b)
{
    int64_t xa = a->sx, ya = a->sy, xb = b->sx, yb = b->sy;
    e->first_row = ceil_28_4(a->sy);
    e->rows = ceil_28_4(b->sy) - e->first_row;
    if (e->rows <= 0) {
        e->rows = 0;
        e->x = 0;
        e->error = 0;
        e->x_step = 0;
        e->error_step = 0;
        e->denominator = 1;
        e->prestep_x = 0;
        e->prestep_y = 0;
        return;
    }
    int64_t dx = xb - xa, dy = yb - ya;
    // Adding 16 * dy - 1 before the floor division rounds the exact crossing up to a whole pixel.
    // A vertical edge at xa = 24 with dy = 32 gives 1279 / 512, so x = 2 for position 1.5.
    floor_divmod(dx * 16 * e->first_row + dy * xa + 16 * dy - dx * ya - 1, 16 * dy, &e->x, &e->error);
    // The step is floored, so the remainder is never negative and a carry only ever adds a pixel.
    // With dx = -16 and dy = 64 the step is -1 with error 768 of 1024, which averages -0.25 per
    // row.
    floor_divmod(16 * dx, 16 * dy, &e->x_step, &e->error_step);
    e->denominator = static_cast<int32_t>(16 * dy);
    e->prestep_y = e->first_row - ya / 16.0;
    e->prestep_x = e->x - xa / 16.0;
}

uint32_t depth_at(double inv_z)
{
    double z = std::nearbyint(RASTER_Z_SCALE * inv_z);
    // Written as a negation so that NaN also yields 0.
    if (!(z > 0.0))
        return 0;
    if (z >= 4294967295.0)
        return 0xFFFFFFFFu;
    return static_cast<uint32_t>(z);
}

namespace {

uint32_t wrap(double v)
{
    if (!std::isfinite(v))
        return 0;
    // fmod keeps the sign of v, so a negative remainder is lifted by 2^32 before the unsigned
    // cast: -1 becomes 4294967295.
    double m = std::fmod(v, 4294967296.0);
    if (m < 0)
        m += 4294967296.0;
    return static_cast<uint32_t>(static_cast<uint64_t>(m));
}

}  // namespace

uint32_t wrap_round(double v) { return wrap(std::nearbyint(v)); }

uint32_t wrap_trunc(double v) { return wrap(std::trunc(v)); }
