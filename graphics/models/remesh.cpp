// Coplanar remeshing: the triangles of one face list that share a
// material and a texture mapping and meet along edges become one polygon,
// the outer boundary of the set, keeping the triangles' winding.
#include <cmath>
#include <vector>

#include "core/exit.h"
#include "graphics/models/mesh.h"
#include "graphics/models/mesh_build.h"

namespace {

// Merges the triangles in a mesh's BSP tree into larger polygons. remesh_mesh walks the nodes and
// passes both face lists of each to remesh_plane_polys, which sorts the triangles into classes of
// equal material and mapping. For each class merge_class grows a boundary loop across shared edges
// until no free neighbour is left, then writes the loop out as one polygon. The lists must hold
// triangles on entry, since only three corners are read, so a merged list must not go through
// again.
constexpr float MATCH_TOLERANCE = 0.0001f;

// BUILDING marks the triangles of the polygon now growing, USED those of earlier polygons in the
// class.
enum tri_state : uint8_t { TRI_FREE = 0, TRI_BUILDING = 1, TRI_USED = 2 };

struct remesh_class {
    material mat;
    vec3 mapping[3];  // origin, u axis, v axis
};

struct plane_vertex {
    mesh_vertex* vertex;
};

// An edge is stored once, in the direction first met. A slot still at -1 means no triangle lies on
// that side, so the edge is on the outline.
struct plane_edge {
    int a, b;               // plane vertex entries
    int tri[2] = {-1, -1};  // triangle using a->b (0) and b->a (1)
};

// prev and next are indices into the pool, not pointers, so they survive its growth.
struct loop_node {
    int edge;
    int direction;
    int prev, next;
    bool removed;
};

// edge[k] runs from corner k to corner k + 1, wrapping after the third; source points into the
// list being remeshed.
struct remesh_tri {
    int cls;
    const mesh_polygon* source;
    int edge[3];
    int direction[3];
    uint8_t state;
};

// The plane serves only the error message; the merging itself relies on the caller to pass
// triangles of one plane.
struct remesh_context {
    vec3 normal;
    float distance;

    [[noreturn]] void fail() const
    {
        graceful_exitf("ERROR: geometry problem in remeshing polys on plane %f %f %f, %f", normal.x, normal.y,
                       normal.z, distance);
    }
};

bool near(const vec3& a, const vec3& b)
{
    return std::fabs(a.x - b.x) < MATCH_TOLERANCE && std::fabs(a.y - b.y) < MATCH_TOLERANCE &&
           std::fabs(a.z - b.z) < MATCH_TOLERANCE;
}

// A polygon whose opacity is not exactly 1 matches no class and so starts one of its own, which
// keeps it from joining those before it.
bool same_class(const remesh_class& c, const mesh_polygon& p)
{
    if (p.mat.opacity != 1.0f || !material_equal(&c.mat, &p.mat))
        return false;
    return near(c.mapping[0], p.texture_origin) && near(c.mapping[1], p.texture_u) &&
           near(c.mapping[2], p.texture_v);
}

// One boundary loop in a node pool; nodes are never reused within a class.
struct boundary {
    std::vector<loop_node> nodes;
    int start = -1;
    int size = 0;

    // Links the three nodes in a ring: with first = 3, node 3 has prev 5 and next 4. The caller
    // sets start and size.
    int add_triangle(const remesh_tri& t)
    {
        int first = static_cast<int>(nodes.size());
        for (int k = 0; k < 3; ++k)
            nodes.push_back({t.edge[k], t.direction[k], first + (k + 2) % 3, first + (k + 1) % 3, false});
        return first;
    }

    void unlink(int n)
    {
        loop_node& x = nodes[n];
        nodes[x.prev].next = x.next;
        nodes[x.next].prev = x.prev;
        x.removed = true;
        --size;
        if (start == n)
            start = size > 0 ? x.next : -1;
    }
};

void merge_class(std::vector<mesh_polygon>& out, std::vector<remesh_tri>& tris,
                 const std::vector<int>& members, const remesh_class& cls, const remesh_context& ctx)
{
    std::vector<plane_vertex> vertices;
    std::vector<plane_edge> edges;
    // Corners are matched by position, because neighbouring triangles may use separate vertex
    // records for the same point. The first record found stands for all later ones.
    auto vertex_entry = [&](mesh_vertex* v) {
        for (size_t i = 0; i < vertices.size(); ++i)
            if (near(vertices[i].vertex->position, v->position))
                return static_cast<int>(i);
        vertices.push_back({v});
        return static_cast<int>(vertices.size() - 1);
    };
    for (int ti : members) {
        remesh_tri& t = tris[ti];
        int corner[3];
        for (int k = 0; k < 3; ++k)
            corner[k] = vertex_entry(t.source->vertices[k]);
        for (int k = 0; k < 3; ++k) {
            int a = corner[k], b = corner[(k + 1) % 3];
            int found = -1;
            for (size_t e = 0; e < edges.size() && found < 0; ++e)
                if ((edges[e].a == a && edges[e].b == b) || (edges[e].a == b && edges[e].b == a))
                    found = static_cast<int>(e);
            if (found < 0) {
                edges.push_back(plane_edge{a, b, {-1, -1}});
                found = static_cast<int>(edges.size() - 1);
            }
            // If the first triangle runs 4 to 7, its neighbour with the same winding runs 7 to 4
            // and takes slot 1. A slot already taken means overlapping triangles or mixed winding,
            // which ends the program.
            int direction = edges[found].a == a ? 0 : 1;
            if (edges[found].tri[direction] >= 0)
                ctx.fail();
            edges[found].tri[direction] = ti;
            t.edge[k] = found;
            t.direction[k] = direction;
        }
    }

    for (int ti : members) {
        if (tris[ti].state != TRI_FREE)
            continue;
        // Closes the previous polygon, so that BUILDING again means membership in the current one
        // only.
        for (int other : members)
            if (tris[other].state == TRI_BUILDING)
                tris[other].state = TRI_USED;
        tris[ti].state = TRI_BUILDING;
        boundary loop;
        loop.start = loop.add_triangle(tris[ti]);
        loop.size = 3;
        for (;;) {
            // The first boundary edge whose other side is a free triangle.
            int found = -1, neighbour = -1;
            int n = loop.start;
            for (int i = 0; i < loop.size && found < 0; ++i, n = loop.nodes[n].next) {
                const plane_edge& e = edges[loop.nodes[n].edge];
                if (e.tri[0] < 0 || e.tri[1] < 0)
                    continue;
                int other = e.tri[1 - loop.nodes[n].direction];
                // Both sides already belong to this polygon. Such an edge stays in the loop twice,
                // as where a ring of triangles closes round a hole, unless spike removal cancels
                // it.
                if (tris[other].state == TRI_BUILDING)
                    continue;
                // An earlier polygon grew until it had no free neighbours, so meeting one of its
                // triangles across an edge means broken geometry.
                if (tris[e.tri[0]].state == TRI_USED || tris[e.tri[1]].state == TRI_USED)
                    ctx.fail();
                found = n;
                neighbour = other;
            }
            if (found < 0)
                break;
            tris[neighbour].state = TRI_BUILDING;
            int first = loop.add_triangle(tris[neighbour]);
            int match = -1;
            for (int k = 0; k < 3; ++k)
                if (loop.nodes[first + k].edge == loop.nodes[found].edge)
                    match = first + k;
            if (match < 0)
                ctx.fail();
            // Replace the shared edge by the new triangle's other two edges.
            int y1 = loop.nodes[match].next;
            // For loop AB, BC, CA and a new triangle CB, BD, DC, the match is CB, y1 is BD and y2
            // is DC. The loop becomes AB, BD, DC, CA: two nodes go and three come, less the match,
            // so size grows by one.
            int y2 = loop.nodes[y1].next;
            int before = loop.nodes[found].prev;
            int after = loop.nodes[found].next;
            loop.nodes[found].removed = true;
            loop.nodes[match].removed = true;
            loop.nodes[before].next = y1;
            loop.nodes[y1].prev = before;
            loop.nodes[y1].next = y2;
            loop.nodes[y2].prev = y1;
            loop.nodes[y2].next = after;
            loop.nodes[after].prev = y2;
            loop.size += 1;
            loop.start = after;
            // Spike removal: the boundary going along an edge and straight back.
            int cur = loop.start;
            // Take a square ABCD split about a centre M. Adding the last triangle DAM across DM
            // makes the loop AB, BC, CD, DA, AM, MA; AM and MA cancel, M drops out and size falls
            // from 6 to 4.
            for (int steps = loop.size; steps > 0 && loop.size >= 2; --steps) {
                int nx = loop.nodes[cur].next;
                if (loop.nodes[cur].edge == loop.nodes[nx].edge) {
                    int back = loop.nodes[cur].prev;
                    loop.unlink(cur);
                    loop.unlink(nx);
                    if (loop.size == 0)
                        break;
                    // Stepping back lets the edges brought together by the removal be compared as
                    // well.
                    cur = back;
                } else {
                    cur = nx;
                }
            }
        }
        // An outline that cancelled itself away encloses nothing and gives no polygon.
        if (loop.size < 3)
            continue;
        mesh_polygon poly{};
        poly.mat = cls.mat;
        poly.texture_origin = cls.mapping[0];
        poly.texture_u = cls.mapping[1];
        poly.texture_v = cls.mapping[2];
        int n = loop.start;
        for (int i = 0; i < loop.size; ++i, n = loop.nodes[n].next) {
            const plane_edge& e = edges[loop.nodes[n].edge];
            // Each node gives the corner its edge starts from in the direction of travel, which
            // keeps the triangles' winding.
            int v = loop.nodes[n].direction == 0 ? e.a : e.b;
            poly.vertices.push_back(vertices[v].vertex);
        }
        poly.reserved = 0;
        out.push_back(std::move(poly));
    }
}

int remesh_plane_polys(std::vector<mesh_polygon>& list, const vec3& normal, float distance)
{
    if (list.empty())
        return 0;
    remesh_context ctx{normal, distance};
    std::vector<remesh_class> classes;
    std::vector<remesh_tri> tris(list.size());
    for (size_t i = 0; i < list.size(); ++i) {
        const mesh_polygon& p = list[i];
        int cls = -1;
        for (size_t c = 0; c < classes.size() && cls < 0; ++c)
            if (same_class(classes[c], p))
                cls = static_cast<int>(c);
        if (cls < 0) {
            classes.push_back({p.mat, {p.texture_origin, p.texture_u, p.texture_v}});
            cls = static_cast<int>(classes.size() - 1);
        }
        tris[i] = remesh_tri{cls, &p, {0, 0, 0}, {0, 0, 0}, TRI_FREE};
    }
    std::vector<mesh_polygon> out;
    for (size_t c = 0; c < classes.size(); ++c) {
        std::vector<int> members;
        for (size_t i = 0; i < tris.size(); ++i)
            if (tris[i].cls == static_cast<int>(c))
                members.push_back(static_cast<int>(i));
        merge_class(out, tris, members, classes[c], ctx);
    }
    // The entries in tris point into list, so it can be replaced only after every class is merged.
    list = std::move(out);
    return static_cast<int>(list.size());
}

void remesh_node(bsp_node* node)
{
    if (!node)
        return;
    remesh_plane_polys(node->polygons_along, node->normal, node->distance);
    // The same plane seen from behind has both normal and distance negated.
    vec3 back{-node->normal.x, -node->normal.y, -node->normal.z};
    remesh_plane_polys(node->polygons_against, back, -node->distance);
    remesh_node(node->positive);
    remesh_node(node->negative);
}

}  // namespace

void remesh_mesh(mesh* m) { remesh_node(m->root); }
