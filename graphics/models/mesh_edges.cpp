// Shared edges of a compiled mesh, and the links between the collision
// edges of neighbouring coplanar triangles.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "base/escaped_text.h"
#include "core/exit.h"
#include "core/maths.h"
#include "graphics/models/mesh.h"
#include "graphics/models/mesh_build.h"
#include "graphics/models/models_state.h"

namespace {

// Finds the polygons that meet along each edge, and the coplanar collision triangles that touch.
// For drawing, a tree walk files each polygon side under its vertex pair with an angle around the
// edge; numbering then pairs neighbouring opposite sides, and mesh_edges_build creates the edges
// and ties them to the polygons in both directions. The polygon lists must not be resized
// afterwards, since the edges point into them. Separately, coplanar_edges_link gathers collision
// edges by plane direction and facing and links the matching ones.
struct edge_item {
    int polygon_edge;  // index of the edge use in the polygon
    mesh_polygon* polygon;
    float angle;
    int number;
    int direction;
};

// All uses of one vertex pair. The first polygon found fixes the direction a to b and, with its
// normal, the axes in which the angles of the later ones are measured.
struct edge_group {
    mesh_vertex* a;
    mesh_vertex* b;
    vec3 reference;
    vec3 binormal;
    vec3 direction;
    std::vector<edge_item> items;
};

struct edge_collector {
    std::vector<edge_group> groups;
    std::unordered_map<uint64_t, int> by_pair;  // at most one group per vertex pair

    uint64_t key(const mesh_vertex* p, const mesh_vertex* q, const mesh* m) const
    {
        uint64_t i = static_cast<uint64_t>(p - m->vertices.data());
        uint64_t j = static_cast<uint64_t>(q - m->vertices.data());
        if (i > j)
            std::swap(i, j);
        // The smaller index always takes the high half, so vertices 7 and 3 give 3 << 32 | 7
        // whichever way the edge is walked.
        return i << 32 | j;
    }
};

void collect_polygon(edge_collector& c, const mesh* m, mesh_polygon& poly, const vec3& normal)
{
    int n = poly.vertex_count();
    // The edge pointers stay null until mesh_edges_build has numbered and allocated the edges.
    poly.edge_uses.assign(static_cast<size_t>(n), edge_use{nullptr, 0});
    for (int k = 0; k < n; ++k) {
        mesh_vertex* p = poly.vertices[k];
        mesh_vertex* q = poly.vertices[(k + 1) % n];
        uint64_t key = c.key(p, q, m);
        auto found = c.by_pair.find(key);
        int g;
        if (found == c.by_pair.end()) {
            edge_group group{};
            group.a = p;
            group.b = q;
            group.reference = normal;
            group.direction = vsub(q->position, p->position);
            vec3_normalize(group.direction);
            group.binormal = vcross(group.direction, normal);
            vec3_normalize(group.binormal);
            g = static_cast<int>(c.groups.size());
            c.groups.push_back(group);
            c.by_pair.emplace(key, g);
        } else {
            g = found->second;
        }
        // Looked up by index only after the insertion, because push_back may move the groups.
        edge_group& group = c.groups[g];
        int direction = group.a == p ? 0 : 1;
        if (static_cast<int>(group.items.size()) >= MAX_POLYS_EDGE)
            graceful_exitf("ERROR: MAX_POLYS_EDGE exceeded for %s", escaped_text(models.build_name).c_str());
        poly.edge_uses[k].direction = direction;
        // The angle of the polygon's normal around the edge, turned a quarter so that it points
        // away from the polygon for either walking direction. Two polygons lying flat side by side
        // get 90 and -90 degrees, the latter wrapping to 270.
        float angle = std::atan2(vdot(group.binormal, normal), vdot(group.reference, normal)) +
                      (direction == 0 ? HALF_PI : -HALF_PI);
        group.items.push_back({k, &poly, fmod_positive(angle, TWO_PI), -1, direction});
    }
}

void collect_node(edge_collector& c, const mesh* m, bsp_node* node)
{
    if (!node)
        return;
    for (mesh_polygon& p : node->polygons_along)
        collect_polygon(c, m, p, node->normal);
    vec3 back = vscale(node->normal, -1.0f);
    for (mesh_polygon& p : node->polygons_against)
        collect_polygon(c, m, p, back);
    collect_node(c, m, node->positive);
    collect_node(c, m, node->negative);
}

// Neighbouring uses in opposite directions around an edge share one edge.
int edge_ids_assign(std::vector<edge_group>& groups)
{
    int next = 0;
    for (edge_group& g : groups) {
        // Descending angle puts the uses in order around the edge; the stable sort keeps equal
        // angles in the order of the tree walk.
        std::stable_sort(g.items.begin(), g.items.end(),
                         [](const edge_item& x, const edge_item& y) { return x.angle > y.angle; });
        int count = static_cast<int>(g.items.size());
        for (int i = 0; i < count; ++i) {
            edge_item& here = g.items[i];
            // The last use is followed by the first, as the uses form a ring.
            edge_item& after = g.items[(i + 1) % count];
            // Only a use of direction 0 followed by one of direction 1 pairs up, so no use joins
            // two pairs. Directions 0, 0, 1 give the last two a common edge and leave the first on
            // its own.
            if (here.direction == 0 && after.direction == 1 && &here != &after) {
                here.number = next;
                after.number = next;
                ++next;
            }
        }
        // A use without a partner gets its own edge, whose other polygon pointer stays null.
        for (edge_item& item : g.items)
            if (item.number < 0)
                item.number = next++;
    }
    return next;
}

// A collision edge in mesh space.
struct collision_edge {
    vec3 start;
    vec3 end;
    vec3 direction;
    float length;
    collide_tri_edge* source;
};

// Clears old links and converts the edges from plane coordinates to mesh space, where edges from
// nodes with different plane frames can be compared.
void collect_set(std::vector<collision_edge>& out, collide_tri_set& set, const bsp_node& node)
{
    for (collide_tri& tri : set.tris)
        for (collide_tri_edge& e : tri.edges) {
            e.neighbour = nullptr;
            float ex = e.start[0] + e.length * e.dir[0];
            float ey = e.start[1] + e.length * e.dir[1];
            collision_edge ce{};
            ce.start = vadd(node.frame_origin,
                            vadd(vscale(node.frame_u, e.start[0]), vscale(node.frame_v, e.start[1])));
            ce.end = vadd(node.frame_origin, vadd(vscale(node.frame_u, ex), vscale(node.frame_v, ey)));
            ce.direction = vsub(ce.end, ce.start);
            ce.length = vec3_normalize(ce.direction);
            ce.source = &e;
            out.push_back(ce);
        }
}

bool within(const vec3& a, const vec3& b, float tolerance)
{
    return std::fabs(a.x - b.x) < tolerance && std::fabs(a.y - b.y) < tolerance &&
           std::fabs(a.z - b.z) < tolerance;
}

bool edges_shared(const collision_edge& e, const collision_edge& f)
{
    if (!within(e.direction, f.direction, 0.01f) && !within(e.direction, vscale(f.direction, -1.0f), 0.01f))
        return false;
    // t is where f starts along e, and off is the part of that step at right angles to e. Its
    // squared length is tested, so 0.01 allows a distance of 0.1.
    vec3 w = vsub(f.start, e.start);
    float t = vdot(w, e.direction);
    vec3 off = vsub(w, vscale(e.direction, t));
    if (vdot(off, off) > 0.01f)
        return false;
    float en = vdot(vsub(f.end, e.start), e.direction);
    float l = e.length;
    // These four tests refuse edges that merely touch end to end. With e running from 0 to 10 and
    // f from 10 to 15, t equals l and en lies beyond it, so they are not shared.
    if (std::fabs(t) < 0.001f && en < 0)
        return false;
    if (std::fabs(en) < 0.001f && t < 0)
        return false;
    if (std::fabs(t - l) < 0.001f && en > l)
        return false;
    if (std::fabs(en - l) < 0.001f && t > l)
        return false;
    return (t >= 0 && t <= l) || (t >= l && en <= l);
}

// Tries each pair once and links it both ways. An edge has room for one neighbour, so a later
// match replaces an earlier one; the result counts matching pairs.
int link_list(std::vector<collision_edge>& list)
{
    int links = 0;
    for (size_t i = 0; i < list.size(); ++i)
        for (size_t j = i + 1; j < list.size(); ++j)
            if (edges_shared(list[i], list[j])) {
                list[i].source->neighbour = list[j].source;
                list[j].source->neighbour = list[i].source;
                ++links;
            }
    return links;
}

}  // namespace

void mesh_edges_build(mesh* m)
{
    edge_collector c;
    collect_node(c, m, m->root);
    int count = edge_ids_assign(c.groups);
    // Sized once before any address is taken, so the edge pointers stored in the polygons stay
    // valid.
    m->edges.assign(static_cast<size_t>(count), mesh_edge{});
    for (edge_group& g : c.groups)
        for (edge_item& item : g.items) {
            // Paired uses carry the same number and meet in one edge, each filling the polygon
            // pointer of its own direction.
            mesh_edge& e = m->edges[item.number];
            e.a = g.a;
            e.b = g.b;
            (item.direction == 0 ? e.polygon_ab : e.polygon_ba) = item.polygon;
            item.polygon->edge_uses[item.polygon_edge].edge = &e;
        }
}

int coplanar_edges_link(mesh* m)
{
    int links = 0;
    size_t n = m->nodes.size();
    std::vector<char> visited(n, 0);
    for (size_t i = 0; i < n; ++i) {
        // A node already gathered with an earlier one does not start a group of its own.
        if (visited[i])
            continue;
        visited[i] = 1;
        bsp_node& a = m->nodes[i];
        // p collects triangles facing against a's normal and q those facing along it, so opposite
        // faces of a plane are never linked to each other.
        std::vector<collision_edge> p, q;
        collect_set(p, a.collide_against, a);
        collect_set(q, a.collide_along, a);
        for (size_t j = i + 1; j < n; ++j) {
            bsp_node& b = m->nodes[j];
            // Only the normals are compared, so parallel planes at different distances share the
            // lists; the distance test in edges_shared keeps their edges apart.
            if (within(b.normal, a.normal, 0.01f)) {
                collect_set(p, b.collide_against, b);
                collect_set(q, b.collide_along, b);
            } else if (within(vscale(b.normal, -1.0f), a.normal, 0.01f)) {
                // A reversed normal swaps the meaning of the two sets. If a.normal is (0, 1, 0)
                // and b.normal is (0, -1, 0), b's against triangles face up just like a's along
                // triangles, so they go into q.
                collect_set(q, b.collide_against, b);
                collect_set(p, b.collide_along, b);
            } else {
                continue;
            }
            visited[j] = 1;
        }
        links += link_list(p);
        links += link_list(q);
    }
    return links;
}
