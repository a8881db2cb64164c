// Building and freeing the collision triangles of a node plane: each edge
// with its direction, offset and length, and each triangle's 2D box.
#include "core/collision/collide_tris.h"

#include <cmath>
#include <utility>

void collide_init() {}

void collide_tris_alloc(collide_tri_set* set, int count)
{
    set->count = count > 0 ? count : 0;
    set->tris.assign(set->count, collide_tri{});
}

// Stores the corners counter-clockwise in the plane frame, so that every
// edge has the triangle's inside on its negative side (s < 0 left of t);
// a clockwise triangle is stored reversed.
void collide_tri_build(collide_tri_set* set, const float vertices[3][2], int index, surface_type* surface,
                       int collide)
{
    collide_tri& tri = set->tris.at(index);
    const float* p[3] = {vertices[0], vertices[1], vertices[2]};
    float area = (p[1][0] - p[0][0]) * (p[2][1] - p[0][1]) - (p[1][1] - p[0][1]) * (p[2][0] - p[0][0]);
    if (area < 0)
        std::swap(p[1], p[2]);
    for (int k = 0; k < 3; ++k) {
        const float* a = p[k];
        const float* b = p[(k + 1) % 3];
        collide_tri_edge& e = tri.edges[k];
        float dx = b[0] - a[0];
        float dy = b[1] - a[1];
        float len = std::sqrt(dx * dx + dy * dy);
        e.start[0] = a[0];
        e.start[1] = a[1];
        e.dir[0] = len > 0 ? dx / len : 0.0f;
        e.dir[1] = len > 0 ? dy / len : 0.0f;
        e.offset = e.dir[1] * a[0] - e.dir[0] * a[1];
        e.length = len;
        e.neighbour = nullptr;
    }
    for (int axis = 0; axis < 2; ++axis) {
        tri.low[axis] = std::fmin(p[0][axis], std::fmin(p[1][axis], p[2][axis]));
        tri.high[axis] = std::fmax(p[0][axis], std::fmax(p[1][axis], p[2][axis]));
    }
    tri.surface = surface;
    tri.collide = collide;
}

void collide_tris_done(collide_tri_set*) {}

void collide_tris_free(collide_tri_set* set)
{
    set->count = 0;
    set->tris.clear();
    set->tris.shrink_to_fit();
}
