// The compiled BSP mesh of a room or of one rigid model part: flat arrays
// with direct pointers that the renderer walks front to back and that
// collision walks for sphere contacts.
#pragma once

#include <cstdint>
#include <vector>

#include "core/maths.h"
#include "graphics/models/material.h"
#include "graphics/textures/texture_set.h"
#include "core/collision/collide_tris.h"
#include "graphics/models/collide_grid.h"

struct projected_vertex;
struct span_edge;
struct clump_element;

constexpr int MAX_TRIS_BSP2 = 80;   // accepted triangles per face list
constexpr int MAX_POLYS_EDGE = 20;  // polygons around one edge

struct mesh_vertex {
    vec3 position;
    // Per frame, written by the renderer.
    vec3 eye;
    int eye_valid;
    projected_vertex* projected;
};

struct mesh_polygon;

struct mesh_edge {
    span_edge* span_cache;  // per frame, span buffer
    mesh_vertex* a;
    mesh_vertex* b;
    mesh_polygon* polygon_ab;  // walks the edge from a to b (null when none)
    mesh_polygon* polygon_ba;  // walks it from b to a
};

struct edge_use {
    mesh_edge* edge;
    int direction;  // 0: a to b, 1: b to a
};

// Texture coordinates of a point P: u = (P - O).A, v = (P - O).B, in
// fractions of the texture.
struct mesh_polygon {
    std::vector<mesh_vertex*> vertices;  // drawing order
    vec3 texture_origin;
    vec3 texture_u;
    vec3 texture_v;
    // Per frame, eye space.
    vec3 eye_texture_origin;
    vec3 eye_texture_u;
    vec3 eye_texture_v;
    material mat;
    std::vector<edge_use> edge_uses;  // edge k: vertex k to vertex k + 1
    int reserved;

    int vertex_count() const { return static_cast<int>(vertices.size()); }
};

enum bsp_node_flag : uint8_t {
    BSP_POSITIVE_GRAFT = 1 << 0,
    BSP_NEGATIVE_GRAFT = 1 << 1,
};

// A point p lies on the node's positive side when n.p >= d.
struct bsp_node {
    vec3 normal;
    float distance;
    // Plane frame: origin n * d and two in-plane unit axes.
    vec3 frame_origin;
    vec3 frame_u;
    vec3 frame_v;
    // Per frame, written by the BSP drawing.
    vec3 eye_normal;
    float eye_distance;
    vec3 eye_point;
    bsp_node* negative;
    std::vector<mesh_polygon> polygons_against;  // facing against n
    std::vector<mesh_polygon> polygons_along;    // facing along n
    bsp_node* positive;
    uint8_t flags;                    // bsp_node_flag
    collide_tri_set collide_against;  // triangles facing against n
    collide_tri_set collide_along;    // triangles facing along n
    collide_grid grid_against;        // where the sets' triangles lie
    collide_grid grid_along;
};

struct mesh {
    char name[32];
    int index;  // pre-order part number
    mesh* parent;
    int child_count;
    std::vector<mesh*> children;
    vec3 sphere_centre;
    float sphere_radius;
    vec3 eye_sphere_centre;  // per frame
    float eye_radius;
    vec3 box_centre;
    vec3 box_half;
    std::vector<mesh_vertex> vertices;
    std::vector<mesh_edge> edges;
    std::vector<bsp_node> nodes;
    bsp_node* root;  // the first node, null when none

    int vertex_count() const { return static_cast<int>(vertices.size()); }
    int edge_count() const { return static_cast<int>(edges.size()); }
    int node_count() const { return static_cast<int>(nodes.size()); }
};

// Compiles the object whose records start at first (an object-begin
// record, or a room file's header) into the mesh. Returns the number of
// collision edge links.
int mesh_compile(mesh* m, clump_element* first, clump_element* root_plane, int remesh);
void mesh_mark_textures(texture_set* set, const mesh* m);
void mesh_free(mesh* m);
