// The corner clipper.

#include "graphics/render/clip_corners.h"

#include <cmath>

#include "graphics/models/model.h"
#include "graphics/render/front_end.h"

namespace {

// One slot keeps a cut corner together with the vertex and normal it points to, so those pointers
// hold until the next clip_polygon_uv call starts reusing the pool.
struct new_corner {
    vertex_normal normal;
    skinned_vertex vertex;
    bone_corner corner;
};

new_corner pool[MAX_CLIP_NEW_VERTS];
int pool_used;
bone_corner buffers[2][MAX_CLIP_POLY_VERTS];
bone_corner output[MAX_CLIP_POLY_VERTS];

// The plane has no offset term, so it passes through the eye at the origin; the sign of the result
// tells the side.
float corner_side(const clip_plane& p, const bone_corner& c)
{
    const vec3& v = c.vertex->eye;
    return p.n[0] * v.x + p.n[1] * v.y + p.n[2] * v.z;
}

// The new corner between a and b: position, texture coordinates and, where
// both ends have one, the normalised normal, all at a + t (b - a).
bool split_corner(const bone_corner& a, const bone_corner& b, float t, bool, bone_corner& out)
{
    if (pool_used >= MAX_CLIP_NEW_VERTS)
        return false;
    new_corner& nc = pool[pool_used++];
    const vec3 &pa = a.vertex->eye, &pb = b.vertex->eye;
    nc.vertex = skinned_vertex{};
    nc.vertex.eye = {pa.x + t * (pb.x - pa.x), pa.y + t * (pb.y - pa.y), pa.z + t * (pb.z - pa.z)};
    // The slot is reused, so a null projection makes draw_triangle project the new position
    // instead of taking over an old one.
    nc.vertex.projected = nullptr;
    nc.vertex.normal = nullptr;
    if (a.vertex->normal && b.vertex->normal) {
        const vec3 &na = a.vertex->normal->eye, &nb = b.vertex->normal->eye;
        vec3 e{na.x + t * (nb.x - na.x), na.y + t * (nb.y - na.y), na.z + t * (nb.z - na.z)};
        float len = std::sqrt(e.x * e.x + e.y * e.y + e.z * e.z);
        // Opposite normals can cancel to zero length at the cut; the zero vector is then kept
        // rather than divided by zero.
        if (len > 0)
            e = {e.x / len, e.y / len, e.z / len};
        nc.normal = vertex_normal{};
        nc.normal.eye = e;
        nc.normal.link = nullptr;
        nc.normal.shade = nullptr;
        nc.vertex.normal = &nc.normal;
    }
    // Texture coordinates follow the same t: u of 0.2 and 0.6 cut at t = 0.25 give 0.3.
    nc.corner = {&nc.vertex, a.u + t * (b.u - a.u), a.v + t * (b.v - a.v)};
    out = nc.corner;
    return true;
}

}  // namespace

int clip_polygon_uv(int count, const bone_corner* corners, corner_callback callback, int plane_count,
                    const clip_plane* planes)
{
    pool_used = 0;
    bone_corner* const work[2] = {buffers[0], buffers[1]};
    int k = clip_against_planes(corners, count, work, output, MAX_CLIP_POLY_VERTS, plane_count, planes, corner_side,
                                split_corner);
    // The callback must finish with the corners before it returns, since output and the pool are
    // overwritten by the next call.
    return k >= 3 ? callback(k, output) : 0;
}

void fan_triangulate(int count, const bone_corner* corners, triangle_draw draw)
{
    // Five corners give 0 1 2, 0 2 3 and 0 3 4, which covers the polygon only when it is convex;
    // fewer than three corners draw nothing.
    for (int i = 1; i + 1 < count; ++i) {
        const bone_corner* tri[3] = {&corners[0], &corners[i], &corners[i + 1]};
        draw(tri);
    }
}

int skinned_fan_draw(int count, bone_corner* corners)
{
    fan_triangulate(count, corners, draw_triangle);
    return 1;
}
