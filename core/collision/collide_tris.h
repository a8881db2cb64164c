// Collision triangles: the triangles of one BSP node plane, kept in the
// plane's own 2D frame for the sphere contact search. The mesh compiler
// builds them; the collision code reads them.
#pragma once

#include <vector>

struct surface_type;

struct collide_tri_edge {
    float start[2];  // (x, y) in the plane frame
    float dir[2];    // unit direction t
    float offset;    // c = t.y * start.x - t.x * start.y
    float length;
    collide_tri_edge* neighbour;  // edge of a coplanar triangle sharing this one
};

// For a point q, s = t.y * q.x - t.x * q.y - c is negative inside the
// triangle and positive outside, for every edge.
struct collide_tri {
    collide_tri_edge edges[3];  // edge k runs from vertex k to vertex (k + 1) mod 3
    surface_type* surface;
    int collide;    // 0 keeps the triangle out of contact queries
    float low[2];   // the corners' box, so that the contact search
    float high[2];  // passes over triangles out of a sphere's reach
};

struct collide_tri_set {
    int count = 0;
    std::vector<collide_tri> tris;  // count records, empty when count is 0
};

// The renderer's start-up calls it; the triangle records need nothing set
// up, so it does nothing.
void collide_init();
void collide_tris_alloc(collide_tri_set* set, int count);
// Fills record index from three 2D points (x, y pairs).
void collide_tri_build(collide_tri_set* set, const float vertices[3][2], int index, surface_type* surface,
                       int collide);
void collide_tris_done(collide_tri_set* set);
void collide_tris_free(collide_tri_set* set);
