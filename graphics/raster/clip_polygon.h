// Sutherland-Hodgman clipping of the model code against the current clip
// planes, one plane after another through two alternating buffers, with
// new vertices from a fixed pool emptied at the start of every clip.
#pragma once

#include <cstdint>

// A plane in eye space: a point p is inside when n . p >= d.
struct clip_plane {
    float n[3];
    float d;
};

inline constexpr int MAX_CLIP_NEW_VERTS = 200;
inline constexpr int MAX_CLIP_POLY_VERTS = 100;

struct projected_vertex;

// A vertex of the position clipper: its eye position, the slot of its
// cached projection (null for vertices the clipper made) and an opaque tag
// of the caller (the BSP walk passes the edge the vertex starts).
struct clip_vertex {
    const float* pos;
    projected_vertex** cache;
    void* tag;
};

using clip_callback = int (*)(int count, clip_vertex* vertices, void* data);

// Clips and, when at least three vertices remain, returns callback's
// result; otherwise 0. A polygon that would outgrow the buffers or the
// pool is dropped (0, counted by clip_dropped_count).
int clip_polygon(int count, const clip_vertex* vertices, clip_callback callback, void* data, int plane_count,
                 const clip_plane* planes);

int clip_dropped_count();
void clip_reset_dropped();
