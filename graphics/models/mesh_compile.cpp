// BSP mesh compile: one object of a model file (or a room's whole file)
// becomes the runtime mesh: nodes from the file's plane records, polygons
// from their triangle lists with welded vertices and texture mappings,
// collision triangles per plane, shared edges and bounds.
#include <cmath>
#include <cstring>
#include <vector>

#include "base/escaped_text.h"
#include "core/exit.h"
#include "core/maths.h"
#include "graphics/models/clump_element.h"
#include "graphics/models/mesh.h"
#include "graphics/models/mesh_build.h"
#include "graphics/models/models_state.h"
#include "core/plane.h"


namespace {

// Compiles a linked list of model records into a mesh. mesh_compile counts the planes and
// triangles, sizes the node array and the vertex pool from the counts, and recurses from the root
// plane, filling one node per plane while corners are welded into the pool. Once the tree is
// complete, the vertices move into the mesh and the polygons' pointers are rebased; merging,
// shared edges, bounds and collision links follow in that order. The steps share one file-level
// state, so two compiles must not overlap.
constexpr float PLANE_TOLERANCE = 0.01f;
constexpr float WELD_TOLERANCE = 0.01f;
constexpr float DEFAULT_MAPPING_SCALE = 1e-5f;

// Working data of the compile in progress, reset by mesh_compile before the tree walk. nodes
// points to the mesh's own array, which gets its full size beforehand, so references to its
// elements survive the recursion.
struct compile_state {
    std::vector<mesh_vertex> pool;  // reserved up front: pointers stay valid
    std::vector<bsp_node>* nodes;
    int next_node;
    int triangle_limit;  // triangles in the object
    int processed;       // triangles taken from the lists so far
    std::vector<clump_plane*> visited;
};

compile_state state;

// Tests each axis separately, not the distance: points 0.009 apart on all three axes pass a
// tolerance of 0.01 although they lie about 0.0156 apart.
bool near(const vec3& a, const vec3& b, float tolerance)
{
    return std::fabs(a.x - b.x) < tolerance && std::fabs(a.y - b.y) < tolerance &&
           std::fabs(a.z - b.z) < tolerance;
}

// The first pooled vertex within tolerance wins, so later corners snap to the position of the
// earliest one and the result depends on the order of the triangles.
mesh_vertex* pool_find_or_add(const vec3& p)
{
    for (mesh_vertex& v : state.pool)
        if (near(v.position, p, WELD_TOLERANCE))
            return &v;
    mesh_vertex v{};
    v.position = p;
    state.pool.push_back(v);
    return &state.pool.back();
}

// Corner order is ignored, so a triangle repeated with rotated corners still matches. Comparing
// pointers is enough because the corners are already welded.
bool same_vertex_set(const mesh_polygon& a, mesh_vertex* const v[3])
{
    for (int k = 0; k < 3; ++k) {
        bool found = false;
        for (mesh_vertex* w : a.vertices)
            found = found || w == v[k];
        if (!found)
            return false;
    }
    return true;
}

void plane_coords(float out[2], const vec3& p, const bsp_node& node)
{
    vec3 d = vsub(p, node.frame_origin);
    out[0] = vdot(d, node.frame_u);
    out[1] = vdot(d, node.frame_v);
}

// The texture mapping of a textured triangle from its corners' plane
// coordinates and texture coordinates; false when it cannot be solved.
bool solve_mapping(mesh_polygon& poly, const bsp_node& node, const clump_triangle* t)
{
    // Each corner gives one row of [s t 1] * k = [u v 1], hence k = inverse(corners) * texture.
    // Corners on one line leave the matrix without an inverse.
    mat33d corners{}, texture{};
    for (int i = 0; i < 3; ++i) {
        float st[2];
        plane_coords(st, t->vertices[i]->position, node);
        corners.m[i][0] = st[0];
        corners.m[i][1] = st[1];
        corners.m[i][2] = 1;
        texture.m[i][0] = t->vertices[i]->u;
        texture.m[i][1] = t->vertices[i]->v;
        texture.m[i][2] = 1;
    }
    mat33d inverse, k;
    if (!mat33d_invert(inverse, corners))
        return false;
    mat33d_mul(k, inverse, texture);
    // The upper left 2x2 of k is the linear part and its third row the offset. The linear part
    // must be invertible too, because the mapping is stored with the point where u and v are both
    // zero.
    mat33d linear{};
    linear.m[0][0] = k.m[0][0];
    linear.m[0][1] = k.m[0][1];
    linear.m[1][0] = k.m[1][0];
    linear.m[1][1] = k.m[1][1];
    linear.m[2][2] = 1;
    mat33d linear_inverse;
    if (!mat33d_invert(linear_inverse, linear))
        return false;
    // With u = 0.5 s + 1 and v = 0.5 t, the offset is (1, 0) and the inverse scales by 2, so s0 =
    // -2 and t0 = 0, where u and v are indeed zero.
    double s0 = -(k.m[2][0] * linear_inverse.m[0][0] + k.m[2][1] * linear_inverse.m[1][0]);
    double t0 = -(k.m[2][0] * linear_inverse.m[0][1] + k.m[2][1] * linear_inverse.m[1][1]);
    const vec3& u = node.frame_u;
    const vec3& v = node.frame_v;
    poly.texture_u = vadd(vscale(u, static_cast<float>(k.m[0][0])), vscale(v, static_cast<float>(k.m[1][0])));
    poly.texture_v = vadd(vscale(u, static_cast<float>(k.m[0][1])), vscale(v, static_cast<float>(k.m[1][1])));
    poly.texture_origin =
        vadd(node.frame_origin, vadd(vscale(u, static_cast<float>(s0)), vscale(v, static_cast<float>(t0))));
    return true;
}

// Fills poly from the triangle; false when the triangle is dropped
// (two corners welded together, or a duplicate of an accepted one).
bool polygon_from_triangle(mesh_polygon& poly, const clump_triangle* t, const vec3& expected,
                           const bsp_node& node, const std::vector<mesh_polygon>& accepted)
{
    const vec3& a = t->vertices[0]->position;
    const vec3& b = t->vertices[1]->position;
    const vec3& c = t->vertices[2]->position;
    vec3 n = vcross(vsub(b, a), vsub(c, a));
    vec3_normalize(n);
    // The corner order decides the sign of n, so this also stops a triangle filed in the list of
    // the opposite facing.
    if (!near(n, expected, PLANE_TOLERANCE))
        graceful_exitf("ERROR: bsp triangle on wrong plane in %s", escaped_text(models.build_name).c_str());

    material_from_triangle(&poly.mat, t);
    bool textured = (poly.mat.flags & MATERIAL_TEXTURED) != 0;
    // An untextured triangle keeps its colour but is given texture 0 and the textured flag. The
    // local variable remembers the real case for the mapping below.
    if (!textured) {
        poly.mat.texture = 0;
        poly.mat.flags |= MATERIAL_TEXTURED;
    }

    size_t pool_size = state.pool.size();
    mesh_vertex* v[3];
    for (int k = 0; k < 3; ++k)
        v[k] = pool_find_or_add(t->vertices[k]->position);
    bool degenerate = v[0] == v[1] || v[1] == v[2] || v[0] == v[2];
    bool duplicate = false;
    for (const mesh_polygon& p : accepted)
        duplicate = duplicate || same_vertex_set(p, v);
    if (degenerate || duplicate) {
        // New vertices are appended, so cutting the pool back removes just the ones this triangle
        // added. Left in, they would reach the mesh and its bounds without any polygon using them.
        state.pool.resize(pool_size);
        return false;
    }
    poly.vertices.assign(v, v + 3);

    if (!textured || !solve_mapping(poly, node, t)) {
        // With this scale 1000 units move only 0.01 across the texture, so the polygon samples
        // practically one spot.
        poly.texture_origin = vec3{0, 0, 0};
        poly.texture_u = vscale(node.frame_u, DEFAULT_MAPPING_SCALE);
        poly.texture_v = vscale(node.frame_v, DEFAULT_MAPPING_SCALE);
    }
    poly.reserved = 0;
    return true;
}

// Turns one plane list into two results: the returned drawing polygons and the collision triangles
// in set. A triangle dropped by polygon_from_triangle is missing from both.
std::vector<mesh_polygon> face_list_build(clump_triangle* first, const vec3& expected, collide_tri_set* set,
                                          bool reversed, const bsp_node& node)
{
    std::vector<mesh_polygon> polys;
    struct collision_corners {
        float st[3][2];
        surface_type* surface;
        int collide;
    };
    std::vector<collision_corners> corners;
    for (clump_triangle* t = first; t; t = t->next_in_plane) {
        // A triangle listed twice (or a looping list) would overrun the
        // vertex pool, which holds three vertices per triangle.
        if (++state.processed > state.triangle_limit)
            graceful_exitf("ERROR: bsp triangle listed twice in %s", escaped_text(models.build_name).c_str());
        mesh_polygon poly{};
        if (!polygon_from_triangle(poly, t, expected, node, polys))
            continue;
        // Dropped triangles do not count here: 80 accepted ones fit and the next accepted one
        // stops the compile.
        if (static_cast<int>(polys.size()) >= MAX_TRIS_BSP2)
            graceful_exitf("ERROR: MAX_TRIS_BSP2 exceeded for %s", escaped_text(models.build_name).c_str());
        collision_corners cc{};
        // Triangles facing against the node's normal turn the other way in its plane frame. Taking
        // their corners as 2, 1, 0 gives both lists the same turning direction.
        for (int k = 0; k < 3; ++k)
            plane_coords(cc.st[k], t->vertices[reversed ? 2 - k : k]->position, node);
        cc.surface = t->surface;
        cc.collide = t->collide;
        corners.push_back(cc);
        polys.push_back(std::move(poly));
    }
    // The set is allocated for a known number of triangles, which is why the corners are gathered
    // first.
    collide_tris_alloc(set, static_cast<int>(corners.size()));
    for (size_t i = 0; i < corners.size(); ++i)
        collide_tri_build(set, corners[i].st, static_cast<int>(i), corners[i].surface, corners[i].collide);
    collide_tris_done(set);
    return polys;
}

bsp_node* bsp_node_from_file(clump_plane* plane)
{
    if (!plane)
        return nullptr;
    // A plane reached again means a loop or a shared child; without this stop a loop would recurse
    // without end.
    for (clump_plane* seen : state.visited)
        if (seen == plane)
            graceful_exitf("ERROR: bsp plane reached twice in %s", escaped_text(models.build_name).c_str());
    if (state.next_node >= static_cast<int>(state.nodes->size()))
        graceful_exitf("ERROR: bsp plane outside its object in %s", escaped_text(models.build_name).c_str());
    state.visited.push_back(plane);
    bsp_node& node = (*state.nodes)[state.next_node++];
    node = bsp_node{};
    // The node's normal is the file plane's reversed, so lists and children change sides:
    // list_along fills polygons_against and second_child becomes positive. A plane with normal (0,
    // 1, 0) through (0, 3, 0) gives normal (0, -1, 0) and distance -3.
    node.normal = vscale(plane->normal, -1.0f);
    node.distance = vdot(node.normal, plane->point);
    node.flags = 0;
    mesh_plane_axes(&node.frame_origin, &node.frame_u, &node.frame_v, node.normal, node.distance);
    node.polygons_against =
        face_list_build(plane->list_along, plane->normal, &node.collide_against, true, node);
    node.polygons_along = face_list_build(plane->list_against, node.normal, &node.collide_along, false, node);
    collide_grid_build(&node.grid_against, node.collide_against);
    collide_grid_build(&node.grid_along, node.collide_along);
    // The flag overrides the pointer: when it is set the child is not followed, and the link stays
    // null from the reset above.
    if (!(plane->flags & PLANE_NO_SECOND_CHILD))
        node.positive = bsp_node_from_file(plane->second_child);
    if (!(plane->flags & PLANE_NO_FIRST_CHILD))
        node.negative = bsp_node_from_file(plane->first_child);
    return &node;
}

// Keeps each vertex's offset and changes only the base, which requires the final array to hold the
// pool's vertices in the same order.
void replace_pool_vertices(bsp_node* node, const mesh_vertex* pool_base, mesh_vertex* final_base)
{
    if (!node)
        return;
    for (auto* list : {&node->polygons_along, &node->polygons_against})
        for (mesh_polygon& p : *list)
            for (mesh_vertex*& v : p.vertices)
                v = final_base + (v - pool_base);
    replace_pool_vertices(node->positive, pool_base, final_base);
    replace_pool_vertices(node->negative, pool_base, final_base);
}

void mesh_bounds(mesh* m)
{
    if (m->vertices.empty()) {
        m->sphere_centre = vec3{0, 0, 0};
        m->sphere_radius = 0;
        return;
    }
    vec3 low{1e37f, 1e37f, 1e37f}, high{-1e37f, -1e37f, -1e37f};
    for (const mesh_vertex& v : m->vertices) {
        low = {std::fmin(low.x, v.position.x), std::fmin(low.y, v.position.y),
               std::fmin(low.z, v.position.z)};
        high = {std::fmax(high.x, v.position.x), std::fmax(high.y, v.position.y),
                std::fmax(high.z, v.position.z)};
    }
    // The sphere is centred on the box, not fitted tightly. Vertices (0, 0, 0) and (2, 2, 0) give
    // centre (1, 1, 0), half size (1, 1, 0) and radius sqrt(2).
    vec3 centre = vscale(vadd(low, high), 0.5f);
    float largest = 0;
    for (const mesh_vertex& v : m->vertices) {
        vec3 d = vsub(v.position, centre);
        largest = std::fmax(largest, vdot(d, d));
    }
    m->sphere_centre = centre;
    m->box_centre = centre;
    m->sphere_radius = std::sqrt(largest);
    m->box_half = vscale(vsub(high, low), 0.5f);
}

}  // namespace

void mesh_plane_axes(vec3* origin, vec3* u, vec3* v, const vec3& n, float d)
{
    plane_axes_record frame;
    plane_axes(&frame, n, d);
    *origin = frame.origin;
    *u = frame.u;
    *v = frame.v;
}

int mesh_compile(mesh* m, clump_element* first, clump_element* root_plane, int remesh)
{
    int planes = 0, triangles = 0;
    // Stops at the object's end record or at the end of the list, whichever comes first. The
    // counts set the limits for the whole compile.
    for (clump_element* e = first; e && e->kind != clump_kind::object_end; e = e->next) {
        if (e->kind == clump_kind::plane)
            ++planes;
        if (e->kind == clump_kind::triangle)
            ++triangles;
    }
    state.pool.clear();
    state.pool.reserve(static_cast<size_t>(3 * triangles));
    state.visited.clear();
    m->nodes.assign(static_cast<size_t>(planes), bsp_node{});
    state.nodes = &m->nodes;
    state.next_node = 0;
    state.triangle_limit = triangles;
    state.processed = 0;

    m->root = bsp_node_from_file(clump_as<clump_plane>(root_plane));
    // A surplus of planes has already stopped the walk, so a difference here means that some
    // counted plane was never visited.
    if (state.next_node != planes)
        graceful_exitf("ERROR: bsp plane not reachable from the root in %s",
                       escaped_text(models.build_name).c_str());

    m->vertices.assign(state.pool.begin(), state.pool.end());
    // Must run while the pool still exists, as the old pointers are measured against its base.
    replace_pool_vertices(m->root, state.pool.data(), m->vertices.data());
    state.pool.clear();
    state.pool.shrink_to_fit();
    state.visited.clear();

    // Merging comes before the edges because these are built from the final polygons and keep
    // pointers to them.
    if (remesh)
        remesh_mesh(m);
    mesh_edges_build(m);
    mesh_bounds(m);
    return coplanar_edges_link(m);
}

// A polygon made from an untextured triangle carries texture 0 and the textured flag, so it marks
// texture 0 as well.
void mesh_mark_textures(texture_set* set, const mesh* m)
{
    for (const bsp_node& node : m->nodes)
        for (auto* list : {&node.polygons_along, &node.polygons_against})
            for (const mesh_polygon& p : *list)
                if (p.mat.flags & MATERIAL_TEXTURED)
                    texture_set_add(set, p.mat.texture);
}

void mesh_free(mesh* m)
{
    // The collision sets have their own release function, which needs the nodes, so it runs before
    // they are cleared.
    for (bsp_node& node : m->nodes) {
        collide_tris_free(&node.collide_against);
        collide_tris_free(&node.collide_along);
    }
    m->nodes.clear();
    m->vertices.clear();
    m->edges.clear();
    m->root = nullptr;
}
