// Base frustum, the clip-plane set, the portal clipper and sphere tests.

#include "graphics/render/frustum.h"

#include <cmath>

#include "graphics/render/render_state.h"

// Builds the view's clip planes in eye space, and clips polygons and tests spheres against planes
// that keep the side where the dot product with the normal exceeds d. A reset leaves the current
// set empty, so the base has to be built and then made current before the sphere tests can reject
// anything.
void frustum_reset()
{
    render.frustum = frustum_state{};
    // The copy's pointer points into the temporary.
    render.frustum.planes = render.frustum.stack[0].planes;
}

namespace {

float new_points[2 * MAX_PORTAL_CLIP_VERTS][3];
int new_point_count;

float point_side(const clip_plane& p, const float* v) { return p.n[0] * v[0] + p.n[1] * v[1] + p.n[2] * v[2]; }

bool split_point(const float* a, const float* b, float t, bool, const float*& out)
{
    // One pool serves a whole clip; false reports that no new point is left.
    if (new_point_count >= 2 * MAX_PORTAL_CLIP_VERTS)
        return false;
    float* q = new_points[new_point_count++];
    for (int c = 0; c < 3; ++c)
        q[c] = a[c] + t * (b[c] - a[c]);
    out = q;
    return true;
}

}  // namespace

void frustum_build_base()
{
    float f = std::tan(HALF_PI - render.frustum.half_fov);
    render.frustum.focal_factor = f;
    float a = std::atan(1.0f / f);
    // The 0.75 gives a 4:3 view. With half_fov at pi/4, f is 1 and plane 1 becomes (0, 0.8, 0.6),
    // which holds the points where y = -0.75z.
    float b = std::atan(0.75f / f);
    frustum& base = render.frustum.stack[0];
    base.count = 5;
    // The near plane must stay at index 0, because portal_narrow skips that entry when it clips a
    // portal.
    base.planes[0] = {{0, 0, 1}, NEAR_PLANE_Z};
    base.planes[1] = {{0, std::cos(b), std::sin(b)}, 0};
    base.planes[2] = {{0, -std::cos(b), std::sin(b)}, 0};
    base.planes[3] = {{std::cos(a), 0, std::sin(a)}, 0};
    base.planes[4] = {{-std::cos(a), 0, std::sin(a)}, 0};
}

void frustum_use_base()
{
    render.frustum.plane_count = render.frustum.stack[0].count;
    render.frustum.planes = render.frustum.stack[0].planes;
    render.frustum.portal_depth = 0;
}

int clip_polygon_planes(const frustum_polygon& polygon, frustum_polygon_callback callback, void* data,
                        int plane_count, const clip_plane* planes)
{
    new_point_count = 0;
    // The result lives in static storage that the next call overwrites, so the callback must copy
    // what it keeps.
    static frustum_polygon work[2], clipped;
    const float** const buffers[2] = {work[0].points, work[1].points};
    clipped.count = clip_against_planes(polygon.points, polygon.count, buffers, clipped.points,
                                        MAX_PORTAL_CLIP_VERTS, plane_count, planes, point_side, split_point);
    if (clipped.count < 3)
        return 0;
    callback(clipped, data);
    return 1;
}

int sphere_frustum_side(const vec3& c, float r)
{
    int result = 0;
    for (int i = 0; i < render.frustum.plane_count; ++i) {
        const clip_plane& p = render.frustum.planes[i];
        float s = p.n[0] * c.x + p.n[1] * c.y + p.n[2] * c.z - p.d;
        if (s > r)
            continue;
        // One plane with the sphere wholly behind it decides, even after a crossing. With r = 2, s
        // = -2 is outside and s = 2 still crosses.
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
