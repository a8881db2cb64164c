// Collision shapes: the small primitives (sphere, triangle, quad) that
// stand for the volume of a physics body, a trigger, an attack or a piece
// of a model, and their placement.
#pragma once

#include <cstdint>

#include "core/maths.h"

enum shape_kind : uint8_t {
    SHAPE_SPHERE = 0,
    SHAPE_TRIANGLE = 1,
    SHAPE_QUAD = 2,
};

struct sphere_shape {
    vec3 centre;
    float radius;
};

// Bit k of edge_flags: edge k (vertex k to vertex (k + 1) mod 3) gives no
// contact when the sphere's nearest point lies on that edge alone.
struct triangle_shape {
    vec3 p[3];
    uint8_t edge_flags;
};

// In order around the quad; treated as (p0, p1, p2) and (p0, p2, p3).
struct quad_shape {
    vec3 p[4];
    uint8_t flags;
};

// A value: copied into its owner, never shared.
struct collision_shape {
    uint8_t kind;
    union {
        sphere_shape sphere;
        triangle_shape triangle;
        quad_shape quad;
    };
};

void shape_init_sphere(collision_shape* shape, const vec3& centre, float radius);
void shape_init_triangle(collision_shape* shape, const vec3& p0, const vec3& p1, const vec3& p2,
                         uint8_t edge_flags);
void shape_init_quad(collision_shape* shape, const vec3& p0, const vec3& p1, const vec3& p2, const vec3& p3,
                     uint8_t flags);

void shape_translate(collision_shape* out, const collision_shape* shape, const vec3& offset);
// Spheres only: same centre, radius times the factor.
void shape_scale(collision_shape* out, const collision_shape* shape, float factor);
void shape_transform(collision_shape* out, const collision_shape* shape, const mat34& matrix);
void shape_center(vec3* out, const collision_shape* shape);
