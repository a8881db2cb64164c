// The corner clipper.

#include "graphics/render/clip_corners.h"

#include <cmath>

#include "graphics/models/model.h"
#include "graphics/render/front_end.h"

namespace {

struct new_corner {
    vertex_normal normal;
    skinned_vertex vertex;
    bone_corner corner;
};

new_corner pool[MAX_CLIP_NEW_VERTS];
int pool_used;
bone_corner buffers[2][MAX_CLIP_POLY_VERTS];
bone_corner output[MAX_CLIP_POLY_VERTS];

float side_of(const clip_plane& p, const vec3& v) { return p.n[0] * v.x + p.n[1] * v.y + p.n[2] * v.z; }

int clip_one(const bone_corner* in, int k, bone_corner* out, const clip_plane& pl)
{
    int n = 0;
    for (int i = 0; i < k; ++i) {
        const bone_corner& a = in[i];
        const bone_corner& b = in[i + 1 == k ? 0 : i + 1];
        float sa = side_of(pl, a.vertex->eye), sb = side_of(pl, b.vertex->eye);
        bool ina = sa >= pl.d, inb = sb >= pl.d;
        if (ina) {
            if (n >= MAX_CLIP_POLY_VERTS)
                return -1;
            out[n++] = a;
        }
        if (ina != inb) {
            if (n >= MAX_CLIP_POLY_VERTS || pool_used >= MAX_CLIP_NEW_VERTS)
                return -1;
            float t = (pl.d - sa) / (sb - sa);
            new_corner& nc = pool[pool_used++];
            const vec3 &pa = a.vertex->eye, &pb = b.vertex->eye;
            nc.vertex = skinned_vertex{};
            nc.vertex.eye = {pa.x + t * (pb.x - pa.x), pa.y + t * (pb.y - pa.y), pa.z + t * (pb.z - pa.z)};
            nc.vertex.projected = nullptr;
            nc.vertex.normal = nullptr;
            if (a.vertex->normal && b.vertex->normal) {
                const vec3 &na = a.vertex->normal->eye, &nb = b.vertex->normal->eye;
                vec3 e{na.x + t * (nb.x - na.x), na.y + t * (nb.y - na.y), na.z + t * (nb.z - na.z)};
                float len = std::sqrt(e.x * e.x + e.y * e.y + e.z * e.z);
                if (len > 0)
                    e = {e.x / len, e.y / len, e.z / len};
                nc.normal = vertex_normal{};
                nc.normal.eye = e;
                nc.normal.link = nullptr;
                nc.normal.shade = nullptr;
                nc.vertex.normal = &nc.normal;
            }
            nc.corner = {&nc.vertex, a.u + t * (b.u - a.u), a.v + t * (b.v - a.v)};
            out[n++] = nc.corner;
        }
    }
    return n;
}

}  // namespace

int clip_polygon_uv(int count, const bone_corner* corners, corner_callback callback, int plane_count,
                    const clip_plane* planes)
{
    pool_used = 0;
    if (count < 3 || count > MAX_CLIP_POLY_VERTS)
        return 0;
    if (plane_count <= 0) {
        for (int i = 0; i < count; ++i)
            output[i] = corners[i];
        return callback(count, output);
    }
    const bone_corner* current = corners;
    int k = count;
    for (int p = 0; p < plane_count; ++p) {
        bone_corner* out = p + 1 == plane_count ? output : buffers[p & 1];
        k = clip_one(current, k, out, planes[p]);
        if (k < 3)
            return 0;
        current = out;
    }
    return callback(k, output);
}

void fan_triangulate(int count, const bone_corner* corners, triangle_draw draw)
{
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
