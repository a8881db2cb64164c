// The position clipper.

#include "graphics/raster/clip_polygon.h"

namespace {

struct new_point {
    float p[4];
};

new_point pool[MAX_CLIP_NEW_VERTS];
int pool_used;
clip_vertex buffers[2][MAX_CLIP_POLY_VERTS];
clip_vertex output[MAX_CLIP_POLY_VERTS];
int dropped;

float plane_side(const clip_plane& pl, const float* p)
{
    return pl.n[0] * p[0] + pl.n[1] * p[1] + pl.n[2] * p[2];
}

// Clips one polygon against one plane; -1 when a buffer or the pool would
// overflow.
int clip_one(const clip_vertex* in, int k, clip_vertex* out, const clip_plane& pl)
{
    int n = 0;
    float s0 = plane_side(pl, in[0].pos);
    for (int i = 0; i < k; ++i) {
        const clip_vertex& a = in[i];
        const clip_vertex& b = in[i + 1 == k ? 0 : i + 1];
        float sa = i == 0 ? s0 : plane_side(pl, a.pos);
        float sb = i + 1 == k ? s0 : plane_side(pl, b.pos);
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
            new_point& np = pool[pool_used++];
            for (int c = 0; c < 3; ++c)
                np.p[c] = a.pos[c] + t * (b.pos[c] - a.pos[c]);
            np.p[3] = 0;
            // A new vertex that leaves the inside starts a stretch along the
            // clip plane (no edge); one that enters continues a's edge.
            out[n++] = {np.p, nullptr, ina ? nullptr : a.tag};
        }
    }
    return n;
}

}  // namespace

int clip_polygon(int count, const clip_vertex* vertices, clip_callback callback, void* data, int plane_count,
                 const clip_plane* planes)
{
    pool_used = 0;
    if (count < 3)
        return 0;
    if (count > MAX_CLIP_POLY_VERTS) {
        ++dropped;
        return 0;
    }
    if (plane_count <= 0) {
        for (int i = 0; i < count; ++i)
            output[i] = vertices[i];
        return callback(count, output, data);
    }
    const clip_vertex* current = vertices;
    int k = count;
    for (int p = 0; p < plane_count; ++p) {
        clip_vertex* out = p + 1 == plane_count ? output : buffers[p & 1];
        k = clip_one(current, k, out, planes[p]);
        if (k < 0) {
            ++dropped;
            return 0;
        }
        if (k < 3)
            return 0;
        current = out;
    }
    return callback(k, output, data);
}

int clip_dropped_count() { return dropped; }

void clip_reset_dropped() { dropped = 0; }
