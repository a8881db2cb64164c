// The position clipper.

#include "graphics/raster/raster_interface.h"

namespace {

// Clips a polygon of eye-space points by giving the shared clipping template two work buffers, a
// distance function and a function that makes the crossing vertices. The vertices handed to the
// callback lie in static storage and may point into the pool, so they hold only until the next
// clip.
struct new_point {
    float p[4];
};

new_point pool[MAX_CLIP_NEW_VERTS];
int pool_used;
clip_vertex buffers[2][MAX_CLIP_POLY_VERTS];
clip_vertex output[MAX_CLIP_POLY_VERTS];
int dropped;

}  // namespace

int clip_polygon(int count, const clip_vertex* vertices, clip_callback callback, void* data, int plane_count,
                 const clip_plane* planes)
{
    pool_used = 0;
    clip_vertex* const work[2] = {buffers[0], buffers[1]};
    int k = clip_against_planes(
        vertices, count, work, output, MAX_CLIP_POLY_VERTS, plane_count, planes,
        [](const clip_plane& pl, const clip_vertex& v) {
            return pl.n[0] * v.pos[0] + pl.n[1] * v.pos[1] + pl.n[2] * v.pos[2];
        },
        [](const clip_vertex& a, const clip_vertex& b, float t, bool a_inside, clip_vertex& out) {
            if (pool_used >= MAX_CLIP_NEW_VERTS)
                return false;
            new_point& np = pool[pool_used++];
            // With n . a = 3, n . b = -1 and d = 0, t is (0 - 3) / (-1 - 3) = 0.75.
            for (int c = 0; c < 3; ++c)
                np.p[c] = a.pos[c] + t * (b.pos[c] - a.pos[c]);
            np.p[3] = 0;
            // A new vertex that leaves the inside starts a stretch along the
            // clip plane (no edge); one that enters continues a's edge.
            out = {np.p, nullptr, a_inside ? nullptr : a.tag};
            return true;
        });
    // Only an overflow gives -1; a polygon clipped away entirely gives 0 and is not counted.
    if (k < 0)
        ++dropped;
    return k >= 3 ? callback(k, output, data) : 0;
}

int clip_dropped_count() { return dropped; }

void clip_reset_dropped() { dropped = 0; }
