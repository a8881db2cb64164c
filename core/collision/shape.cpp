// Collision shapes: construction and placement.
#include "core/collision/shape.h"

#include "core/exit.h"
#include "core/maths.h"

// Builds collision shapes and moves, scales or measures them. The kind byte written by the init
// functions tells which union member is live, and the other functions choose their arithmetic by
// it. A kind that an operation does not handle ends the program through graceful_exit, before any
// result is stored.
void shape_init_sphere(collision_shape* shape, const vec3& centre, float radius)
{
    shape->kind = SHAPE_SPHERE;
    shape->sphere.centre = centre;
    shape->sphere.radius = radius;
}

void shape_init_triangle(collision_shape* shape, const vec3& p0, const vec3& p1, const vec3& p2,
                         uint8_t edge_flags)
{
    shape->kind = SHAPE_TRIANGLE;
    shape->triangle.p[0] = p0;
    shape->triangle.p[1] = p1;
    shape->triangle.p[2] = p2;
    shape->triangle.edge_flags = edge_flags;
}

void shape_init_quad(collision_shape* shape, const vec3& p0, const vec3& p1, const vec3& p2, const vec3& p3,
                     uint8_t flags)
{
    shape->kind = SHAPE_QUAD;
    shape->quad.p[0] = p0;
    shape->quad.p[1] = p1;
    shape->quad.p[2] = p2;
    shape->quad.p[3] = p3;
    shape->quad.flags = flags;
}

// Works on a local copy and stores it last, so out may be the same shape as the input.
void shape_translate(collision_shape* out, const collision_shape* shape, const vec3& offset)
{
    collision_shape s = *shape;
    switch (s.kind) {
    case SHAPE_SPHERE: s.sphere.centre = vadd(s.sphere.centre, offset); break;
    case SHAPE_TRIANGLE:
        for (vec3& p : s.triangle.p)
            p = vadd(p, offset);
        break;
    case SHAPE_QUAD:
        for (vec3& p : s.quad.p)
            p = vadd(p, offset);
        break;
    default: graceful_exit("ERROR: can't translate that shape type yet!!");
    }
    *out = s;
}

void shape_scale(collision_shape* out, const collision_shape* shape, float factor)
{
    if (shape->kind != SHAPE_SPHERE)
        graceful_exit("ERROR: can't scale that shape type yet!!");
    collision_shape s = *shape;
    s.sphere.radius *= factor;
    *out = s;
}

void shape_transform(collision_shape* out, const collision_shape* shape, const mat34& matrix)
{
    collision_shape s = *shape;
    switch (s.kind) {
    case SHAPE_SPHERE: {
        mat34_transform_point(s.sphere.centre, shape->sphere.centre, matrix);
        // The radius grows by the length of the matrix's first row, which stands for the scale on
        // all axes, so the scale must be uniform. A row of (0, 0, 2) turns a radius of 0.5 into 1.
        vec3 row0{matrix.m[0][0], matrix.m[0][1], matrix.m[0][2]};
        s.sphere.radius = shape->sphere.radius * vec3_length(row0);
        break;
    }
    case SHAPE_TRIANGLE:
        for (int i = 0; i < 3; ++i)
            mat34_transform_point(s.triangle.p[i], shape->triangle.p[i], matrix);
        break;
    case SHAPE_QUAD:
        for (int i = 0; i < 4; ++i)
            mat34_transform_point(s.quad.p[i], shape->quad.p[i], matrix);
        break;
    default: graceful_exit("ERROR: can't transform that shape type yet!!");
    }
    *out = s;
}

// Gives the plain mean of the corners: (0,0,0), (3,0,0) and (0,3,0) give (1,1,0). For an uneven
// quad this is not the centre of its area.
void shape_center(vec3* out, const collision_shape* shape)
{
    switch (shape->kind) {
    case SHAPE_SPHERE: *out = shape->sphere.centre; break;
    case SHAPE_TRIANGLE: {
        const vec3* p = shape->triangle.p;
        *out = vscale(vadd(vadd(p[0], p[1]), p[2]), 0.33333334f);
        break;
    }
    case SHAPE_QUAD: {
        const vec3* p = shape->quad.p;
        *out = vscale(vadd(vadd(p[0], p[1]), vadd(p[2], p[3])), 0.25f);
        break;
    }
    default: graceful_exit("ERROR: can't get the center of that shape type yet!!");
    }
}
