// The parsed records of a model file: a singly linked list in file order,
// allocated from the model arena and thrown away once the model built
// from it exists.
#pragma once

#include <cstdint>

#include "core/maths.h"

struct surface_type;

enum class clump_kind : uint8_t {
    object_begin = 0,
    object_end = 1,
    object_ref = 2,
    vertex = 3,
    clump_begin = 4,
    clump_end = 5,
    colour = 6,  // made by the readers of the other formats
    diffuse = 7,
    ambient = 8,
    grid = 9,
    identity = 10,
    light_sampling = 11,
    plane = 15,
    quadric = 17,
    rotate = 18,
    scale = 19,
    specular = 20,
    texture = 21,  // made by the readers of the other formats
    transform = 22,
    transform_begin = 23,
    transform_end = 24,
    translate = 25,
    triangle = 26,
    header = 27,
    word = 28,
    end = 29,
};

struct clump_element {
    clump_element* next;
    clump_kind kind;
};

enum clump_fuse_flag : uint8_t {
    FUSE_SOURCE = 1 << 0,
    FUSE_TARGET = 1 << 1,
};

struct clump_plane;
struct clump_triangle;

struct clump_object_begin : clump_element {
    vec3 centre;
    float radius;
    char* name;
    uint8_t fuse_flags;  // clump_fuse_flag
};

struct clump_object_ref : clump_element {
    char* name;
    clump_object_begin* object;
    clump_plane* root_plane;  // null when a quadric comes first
    // Filled when the clump is evaluated.
    mat34* matrix_block;
    vec3 centre;
    vec3 centre_stack;
    float scaled_radius;
    mat34 stack_matrix;
};

struct clump_vertex : clump_element {
    vec3 position;
    vec3 transformed;
    float u, v;
    int zero;
    vec3* source_normal;  // always null in parsed files
    vec3* target_normal;
};

// A colour statement of the other formats: its components and the
// palette index they give.
struct clump_colour : clump_element {
    vec3 rgb;
    int index;
};

// A texture statement of the other formats: the name as written ("NULL"
// for none).
struct clump_texture : clump_element {
    char* name;
};

// diffuse, ambient and specular records.
struct clump_value : clump_element {
    float value;
};

struct clump_grid : clump_element {
    float values[4];
};

struct clump_light_sampling : clump_element {
    int vertex;  // 1 for VERTEX
};

enum clump_plane_flag : int {
    PLANE_NO_FIRST_CHILD = 1 << 0,
    PLANE_NO_SECOND_CHILD = 1 << 1,
    PLANE_ROOT = 1 << 2,
};

struct clump_plane : clump_element {
    clump_plane* first_child;  // on the side the normal points to
    clump_plane* second_child;
    clump_triangle* list_against;  // triangles facing against the normal
    clump_triangle* list_along;    // triangles facing along the normal
    int flags;                     // clump_plane_flag
    vec3 normal;
    vec3 transformed_normal;
    vec3 point;
    vec3 transformed_point;
    int indices[4];  // file indices of the four links, until linked
};

struct clump_quadric : clump_element {
    int word;  // 64
    double coefficients[10];
    float opacity;
    int colour;
    int colour2;
};

// rotate (angles), scale (factors), translate (vector).
struct clump_vector : clump_element {
    vec3 value;
};

struct clump_transform : clump_element {
    mat34 matrix;
};

enum clump_triangle_flag : int {
    TRIANGLE_REFRACTION = 1 << 0,
    TRIANGLE_VERTEX_LIGHTING = 1 << 1,
    TRIANGLE_INITIAL = 1 << 6,
    TRIANGLE_COLOUR_KEY = 1 << 8,
};

struct clump_triangle : clump_element {
    clump_vertex* vertices[3];
    clump_triangle* next_in_plane;
    // The colour-or-texture word of the file format, as an explicit flag:
    // textured triangles carry their texture index, others a colour index.
    int textured;
    int colour;
    int bump;
    float opacity;
    uint8_t id_flag;  // these three: mesh comment reader
    uint8_t collide;
    surface_type* surface;
    int flags;  // clump_triangle_flag, initially 64
    float diffuse;
    float ambient;
    uint32_t texture_header;
    int texture_index;
    uint8_t reflection_kind;  // mesh comment reader
    float reflection_param;
    int indices[4];  // file indices of the corners and the next triangle
};

struct clump_header : clump_element {
    char* file_name;
    clump_element* first_clump_begin;
    clump_plane* root_plane;
};

struct clump_word : clump_element {
    char* text;
    int line;  // of the model file, for the messages of the comment readers; 0 when none
};

template <typename T> T* clump_as(clump_element* e) { return static_cast<T*>(e); }
template <typename T> const T* clump_as(const clump_element* e) { return static_cast<const T*>(e); }
