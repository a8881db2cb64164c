// The passes of the mesh compile, each in its own file.
#pragma once

#include "core/maths.h"

struct mesh;
struct mesh_polygon;
struct bsp_node;

// A plane's frame (the renderer's plane_axes): origin n * d and two
// in-plane unit axes.
void mesh_plane_axes(vec3* origin, vec3* u, vec3* v, const vec3& n, float d);

// Merges coplanar triangles of equal material and mapping into polygons.
void remesh_mesh(mesh* m);
// Shared edges: every polygon's edge uses and the mesh's edge array.
void mesh_edges_build(mesh* m);
// Links the collision edges that neighbouring coplanar triangles share;
// returns the number of links.
int coplanar_edges_link(mesh* m);
