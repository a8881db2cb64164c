// Base frustum, the clip-plane set, the portal clipper and sphere tests.

#include "graphics/render/frustum.h"

#include <cmath>

frustum_state render_frustum;

void frustum_reset()
{
    render_frustum = frustum_state{};
    // The copy's pointer points into the temporary.
    render_frustum.planes = render_frustum.stack[0].planes;
}

namespace {

float new_points[2 * MAX_PORTAL_CLIP_VERTS][3];
int new_point_count;

float side_of(const clip_plane& p, const float* v) { return p.n[0] * v[0] + p.n[1] * v[1] + p.n[2] * v[2]; }

// One plane; -1 when the buffer or the point pool would overflow.
int clip_one(const frustum_polygon& in, frustum_polygon& out, const clip_plane& p)
{
    int n = 0;
    for (int i = 0; i < in.count; ++i) {
        const float* a = in.points[i];
        const float* b = in.points[i + 1 == in.count ? 0 : i + 1];
        float sa = side_of(p, a), sb = side_of(p, b);
        bool ina = sa >= p.d, inb = sb >= p.d;
        if (ina) {
            if (n >= MAX_PORTAL_CLIP_VERTS)
                return -1;
            out.points[n++] = a;
        }
        if (ina != inb) {
            if (n >= MAX_PORTAL_CLIP_VERTS || new_point_count >= 2 * MAX_PORTAL_CLIP_VERTS)
                return -1;
            float t = (p.d - sa) / (sb - sa);
            float* q = new_points[new_point_count++];
            for (int c = 0; c < 3; ++c)
                q[c] = a[c] + t * (b[c] - a[c]);
            out.points[n++] = q;
        }
    }
    out.count = n;
    return n;
}

}  // namespace

void frustum_build_base()
{
    float f = std::tan(HALF_PI - render_frustum.half_fov);
    render_frustum.focal_factor = f;
    float a = std::atan(1.0f / f);
    float b = std::atan(0.75f / f);
    frustum& base = render_frustum.stack[0];
    base.count = 5;
    base.planes[0] = {{0, 0, 1}, NEAR_PLANE_Z};
    base.planes[1] = {{0, std::cos(b), std::sin(b)}, 0};
    base.planes[2] = {{0, -std::cos(b), std::sin(b)}, 0};
    base.planes[3] = {{std::cos(a), 0, std::sin(a)}, 0};
    base.planes[4] = {{-std::cos(a), 0, std::sin(a)}, 0};
}

void frustum_use_base()
{
    render_frustum.plane_count = render_frustum.stack[0].count;
    render_frustum.planes = render_frustum.stack[0].planes;
    render_frustum.portal_depth = 0;
}

int clip_polygon_planes(const frustum_polygon& polygon, frustum_polygon_callback callback, void* data,
                        int plane_count, const clip_plane* planes)
{
    new_point_count = 0;
    if (polygon.count > MAX_PORTAL_CLIP_VERTS)
        return 0;
    static frustum_polygon work[2];
    if (plane_count <= 0) {
        if (polygon.count < 3)
            return 0;
        callback(polygon, data);
        return 1;
    }
    const frustum_polygon* current = &polygon;
    for (int i = 0; i < plane_count; ++i) {
        frustum_polygon& out = work[i & 1];
        if (clip_one(*current, out, planes[i]) < 3)
            return 0;
        current = &out;
    }
    callback(*current, data);
    return 1;
}

int sphere_frustum_side(const vec3& c, float r)
{
    int result = 0;
    for (int i = 0; i < render_frustum.plane_count; ++i) {
        const clip_plane& p = render_frustum.planes[i];
        float s = p.n[0] * c.x + p.n[1] * c.y + p.n[2] * c.z - p.d;
        if (s > r)
            continue;
        if (s <= -r)
            return 1;
        result = 2;
    }
    return result;
}

int sphere_outside_frustum(const vec3& centre, float radius)
{
    return sphere_frustum_side(centre, radius) == 1;
}
