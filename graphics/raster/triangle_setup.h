// What the z-buffered triangle rasterizers and the translucent pass share:
// the vertex-order table, the plane-equation gradients and the exact edge
// DDA over 28.4 screen positions.
#pragma once

#include <cstdint>

#include "graphics/raster/raster_interface.h"

// Vertex order by (y0 < y1) + 2 (y1 < y2) + 4 (y2 < y0).
struct triangle_order {
    int8_t top, middle, bottom;
    bool middle_left;
};
extern const triangle_order triangle_order_table[8];

// Gradient of a quantity given at the three vertices, per pixel.
struct triangle_plane {
    double x2, y2;  // vertex 2 in pixels
    double dy02, dy12, dx02, dx12;
    double inv_d;  // 1 / D, 0 when the triangle is degenerate
};

void triangle_plane_setup(triangle_plane* p, const raster_triangle& t);
// dq/dx and dq/dy of the values q0, q1, q2.
void triangle_plane_gradient(const triangle_plane& p, double q0, double q1, double q2, double* dx,
                             double* dy);

// One triangle side stepped row by row with an exact integer DDA.
struct triangle_edge {
    int32_t x;
    int32_t error;
    int32_t x_step;
    int32_t error_step;
    int32_t denominator;
    int32_t first_row;
    int32_t rows;
    double prestep_x;  // pixel distances from vertex a to the first pixel
    double prestep_y;
};

void triangle_edge_setup(triangle_edge* e, const projected_vertex* a, const projected_vertex* b);

// Advances x by one row; returns true when the error term carried one
// more pixel.
inline bool triangle_edge_step(triangle_edge* e)
{
    e->x += e->x_step;
    e->error += e->error_step;
    if (e->error >= e->denominator) {
        e->x += 1;
        e->error -= e->denominator;
        return true;
    }
    return false;
}

// Z at a vertex in 32-bit fixed point, saturated where 1/z overflows.
uint32_t depth_at(double inv_z);
// Nearest integer of a value taken modulo 2^32.
uint32_t wrap_round(double v);
uint32_t wrap_trunc(double v);
