// Collision shapes as the world uses them (the shapes themselves are in
// core/collision/shape.h): their text form, the contact tests between
// them and the vertical capsule used against spheres.
#pragma once

#include <cstdint>
#include <string>

#include "core/collision/shape.h"
#include "core/maths.h"

// A vertical capsule: a segment along y with a radius.
struct capsule {
    vec3 bottom;
    vec3 top;
    float length;       // top.y - bottom.y
    float half_height;  // centre to the end of a cap
    float radius;
};

// Text form: blanks, the kind word, any characters, "(", the numbers, ")".
// A text not of this form is fatal, naming `where` (its line) when given.
void shape_parse(collision_shape* shape, const char* text, const std::string& where = "");
// Contact tests: 1 on contact, else 0. With flag 1 the normal points from
// b towards a, with flag 0 the other way. Every output may be null.
int shapes_intersect(vec3* normal, const collision_shape* a, const collision_shape* b, int flag);
int sphere_hit_sphere(vec3* normal, const collision_shape* a, const collision_shape* b, int flag);
int sphere_hit_sphere_scaled(vec3* normal, float* depth, const collision_shape* a, const collision_shape* b,
                             int flag, float normal_factor, float distance_factor);
int sphere_hit_triangle(vec3* point, vec3* normal, const collision_shape* sphere,
                        const collision_shape* triangle, int flag);
int sphere_hit_quad(vec3* normal, const collision_shape* sphere, const collision_shape* quad, int flag);

// Region code of circle_hit_triangle_2d: 0 inside, bit i beside edge i,
// two bits at a corner; -1 no hit.
int circle_hit_triangle_2d(float point[2], float radius, const float centre[2], const float vertices[3][2]);

void capsule_init(capsule* cap, const vec3& centre, float half_height, float radius);
int capsule_hit_sphere(float* depth, vec3* normal, const capsule* cap, const vec3& centre, float radius);
