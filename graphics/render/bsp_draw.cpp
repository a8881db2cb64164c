// BSP walk, polygon emission and grafting.

#include "graphics/render/bsp_draw.h"

#include <cmath>
#include <cstring>
#include <new>

#include "core/maths.h"
#include "core/stallocator.h"
#include "graphics/models/material.h"
#include "graphics/models/mesh.h"
#include "graphics/models/model.h"
#include "graphics/models/models_state.h"
#include "graphics/raster/raster_interface.h"
#include "graphics/render/front_end.h"
#include "graphics/render/frustum.h"
#include "graphics/render/portals.h"
#include "graphics/render/render_state.h"

namespace {

// Planes passing this close to the eye are seen edge-on. Their polygons are skipped, but the
// subtrees on both sides are still walked.
constexpr float PLANE_EPSILON = 0.0001f;

// ---- Graft structures (frame pool) -----------------------------------------

// One piece of a rigid part's polygon: eye-space points in drawing order
// and the texture state of the polygon it came from.
struct graft_polygon {
    // The points live in the frame pool and last until frame_pool_reset.
    int count;
    vec3* points;
    vec3 tex_origin, tex_u, tex_v;
    const material* mat;
    graft_polygon* next;
};

// Mirrors a bsp_node in eye space. A child link may lead into the node array of another graft tree
// once merge_into has attached a piece here.
struct graft_node {
    vec3 normal;
    float dist;
    vec3 point;
    graft_node* positive;
    graft_polygon* positive_rings;  // facing along the normal
    graft_polygon* negative_rings;  // facing against it
    graft_node* negative;
};

// node_count covers this tree's own array, not nodes merged in below it. The source mesh supplies
// the bounding sphere that graft_split tests, which also bounds any piece cut from the part.
struct graft_tree {
    const mesh* source;
    graft_node* root;
    int node_count;
    graft_node* nodes;
};

// Asks for alignof(T) spare bytes and rounds the address up, so an address of 4099 with alignment
// 8 becomes 4104. No destructor is run; the memory goes back when the pool is reset.
template <typename T> T* pool_new(int count = 1)
{
    uint32_t bytes = static_cast<uint32_t>(sizeof(T) * count + alignof(T));
    auto raw = reinterpret_cast<uintptr_t>(stallocator_alloc(&render.frame_pool, bytes));
    raw = (raw + alignof(T) - 1) & ~(uintptr_t(alignof(T)) - 1);
    T* p = reinterpret_cast<T*>(raw);
    for (int i = 0; i < count; ++i)
        new (&p[i]) T{};
    return p;
}

// ---- Emitting polygons -------------------------------------------------------

int emit_clipped(int count, clip_vertex* v, void*)
{
    // Opaque polygons are drawn at once if textured and dropped if not. Others are queued, since
    // translucent triangles have to follow the opaque geometry.
    if (models.current_material.opacity >= 1.0f) {
        if (models.current_material.textured)
            draw_polygon(count, v);
        return 1;
    }
    // Cuts the polygon into a fan around its first corner: five corners give 0-1-2, 0-2-3 and
    // 0-3-4. This relies on the polygon being convex.
    for (int i = 1; i + 1 < count; ++i) {
        clip_vertex tri[3] = {v[0], v[i], v[i + 1]};
        translucent_queue_add(tri);
    }
    return 1;
}

// Reflective materials: the texture slides with the viewer.
void reflection_adjust(const material* mat, const vec3& normal, float dist, vec3& origin, vec3& u, vec3& v)
{
    if (mat->reflection_kind == 0)
        return;
    // Puts the texture origin at the foot of the perpendicular from the eye to the plane. Flipping
    // normal and dist together gives the same point, so either orientation may be passed.
    origin = vscale(normal, dist);
    // The axes shrink with distance: at 2 units k is 0.5. The 0.4 floor limits k to 2.5 and avoids
    // dividing by zero when the eye is in the plane.
    float k = 1.0f / std::fmax(std::fabs(dist), 0.4f);
    u = vscale(u, k);
    v = vscale(v, k);
}

}  // namespace

void bsp_emit_polygon(int count, clip_vertex* verts, const vec3& normal, float dist, const vec3& point,
                      vec3 origin, vec3 u, vec3 v, const material* mat)
{
    // Must come before clip_polygon, because emit_clipped reads models.current_material to choose
    // between drawing and queueing.
    material_set_current(mat);
    polygon_state& ps = raster.polygon;
    ps.normal[0] = normal.x;
    ps.normal[1] = normal.y;
    ps.normal[2] = normal.z;
    ps.dist = dist;
    ps.point[0] = point.x;
    ps.point[1] = point.y;
    ps.point[2] = point.z;
    ps.tex_origin[0] = origin.x;
    ps.tex_origin[1] = origin.y;
    ps.tex_origin[2] = origin.z;
    ps.tex_u[0] = u.x;
    ps.tex_u[1] = u.y;
    ps.tex_u[2] = u.z;
    ps.tex_v[0] = v.x;
    ps.tex_v[1] = v.y;
    ps.tex_v[2] = v.z;
    ps.ambient = mat->ambient;
    ps.diffuse = mat->diffuse;
    clip_polygon(count, verts, emit_clipped, nullptr, render.frustum.plane_count, render.frustum.planes);
}

namespace {

struct room_walk {
    const mat34* matrix;
};

// Transforms a shared vertex once per mesh_draw, which clears eye_valid first. The projection is
// dropped along with it because it belonged to the old eye position.
void vertex_to_eye(mesh_vertex* v, const mat34& m)
{
    if (v->eye_valid)
        return;
    mat34_transform_point(v->eye, v->position, m);
    v->projected = nullptr;
    v->eye_valid = 1;
}

void draw_room_polygon(mesh_polygon& p, const bsp_node& node, bool along, const mat34& m)
{
    if (!(p.mat.flags & MATERIAL_DRAWN))
        return;
    int n = p.vertex_count();
    // verts below is a fixed array, so a larger polygon is skipped whole rather than cut short.
    if (n < 3 || n > MAX_CLIP_POLY_VERTS)
        return;
    clip_vertex verts[MAX_CLIP_POLY_VERTS];
    for (int k = 0; k < n; ++k) {
        mesh_vertex* v = p.vertices[k];
        vertex_to_eye(v, m);
        span_edge** slot = nullptr;
        if (k < static_cast<int>(p.edge_uses.size()) && p.edge_uses[k].edge) {
            mesh_edge* e = p.edge_uses[k].edge;
            vertex_to_eye(e->a, m);
            vertex_to_eye(e->b, m);
            slot = &e->span_cache;
        }
        // Passes addresses inside the mesh, not copies, so a projection or span stored through
        // them is found again by the next polygon that shares the vertex or edge.
        verts[k] = {&v->eye.x, &v->projected, slot};
    }
    vec3 origin, u, v;
    mat34_transform_point(origin, p.texture_origin, m);
    mat34_rotate_vector(u, p.texture_u, m);
    mat34_rotate_vector(v, p.texture_v, m);
    // A node holds one plane for both facings. Negating normal and distance together describes the
    // same plane seen from the other side.
    vec3 normal = along ? node.eye_normal : vscale(node.eye_normal, -1);
    float dist = along ? node.eye_distance : -node.eye_distance;
    reflection_adjust(&p.mat, normal, dist, origin, u, v);
    bsp_emit_polygon(n, verts, normal, dist, node.eye_point, origin, u, v, &p.mat);
}

void draw_graft_rings(graft_polygon* rings, const graft_node& node, bool along)
{
    vec3 normal = along ? node.normal : vscale(node.normal, -1);
    float dist = along ? node.dist : -node.dist;
    for (graft_polygon* g = rings; g; g = g->next) {
        if (!(g->mat->flags & MATERIAL_DRAWN) || g->count < 3 || g->count > MAX_CLIP_POLY_VERTS)
            continue;
        clip_vertex verts[MAX_CLIP_POLY_VERTS];
        // Graft points are private to their polygon, so there is no projection or edge cache to
        // share.
        for (int k = 0; k < g->count; ++k)
            verts[k] = {&g->points[k].x, nullptr, nullptr};
        bsp_emit_polygon(g->count, verts, normal, dist, node.point, g->tex_origin, g->tex_u, g->tex_v, g->mat);
    }
}

void walk_graft(const graft_node* node)
{
    if (!node)
        return;
    // Same order and facing test as walk_node, on eye-space graft nodes.
    if (node->dist <= 0) {
        walk_graft(node->positive);
        if (node->dist < -PLANE_EPSILON)
            draw_graft_rings(node->positive_rings, *node, true);
        walk_graft(node->negative);
    } else {
        walk_graft(node->negative);
        if (node->dist > PLANE_EPSILON)
            draw_graft_rings(node->negative_rings, *node, false);
        walk_graft(node->positive);
    }
}

void walk_child(bsp_node* child, bool grafted, const mat34& m);

void walk_node(bsp_node* node, const mat34& m)
{
    if (!node)
        return;
    // The eye is the origin, so a distance of -3 puts it on the positive side (0 >= -3). That side
    // is walked first, then the polygons facing the eye, then the far side, which gives
    // front-to-back order. Polygons facing away are never drawn.
    if (node->eye_distance <= 0) {
        walk_child(node->positive, node->flags & BSP_POSITIVE_GRAFT, m);
        if (node->eye_distance < -PLANE_EPSILON)
            for (mesh_polygon& p : node->polygons_along)
                draw_room_polygon(p, *node, true, m);
        walk_child(node->negative, node->flags & BSP_NEGATIVE_GRAFT, m);
    } else {
        walk_child(node->negative, node->flags & BSP_NEGATIVE_GRAFT, m);
        if (node->eye_distance > PLANE_EPSILON)
            for (mesh_polygon& p : node->polygons_against)
                draw_room_polygon(p, *node, false, m);
        walk_child(node->positive, node->flags & BSP_POSITIVE_GRAFT, m);
    }
}

void walk_child(bsp_node* child, bool grafted, const mat34& m)
{
    // When the flag is set, the child field really holds a graft_tree pointer. Test the flag
    // before following such a link.
    if (grafted)
        walk_graft(reinterpret_cast<graft_tree*>(child)->root);
    else
        walk_node(child, m);
}

// ---- Splitting graft trees ---------------------------------------------------

// The cut point of an edge, computed from the endpoints in a fixed order
// so that the two polygons sharing the edge get the very same point.
vec3 cut_point(const vec3& a, float da, const vec3& b, float db, float d)
{
    // Orders the endpoints by x, then y, then z. Two polygons run along a shared edge in opposite
    // directions, and interpolating from different ends could round differently and open a crack.
    bool swap = a.x > b.x || (a.x == b.x && (a.y > b.y || (a.y == b.y && a.z > b.z)));
    const vec3& p = swap ? b : a;
    const vec3& q = swap ? a : b;
    float dp = swap ? db : da, dq = swap ? da : db;
    float denom = dq - dp;
    // With distances -1 and 3 and the plane at 0, t is 0.25. Nearly equal distances would make the
    // division unstable, so the midpoint is taken.
    float t = std::fabs(denom) < 0.0001f ? 0.5f : (d - dp) / denom;
    return {p.x + t * (q.x - p.x), p.y + t * (q.y - p.y), p.z + t * (q.z - p.z)};
}

// The points come from the caller's stack and must be moved to the pool. Texture origin, axes and
// material are inherited, so the texture runs on unbroken across the cut.
graft_polygon* copy_piece(const graft_polygon& src, const vec3* pts, int count)
{
    graft_polygon* g = pool_new<graft_polygon>();
    *g = src;
    g->count = count;
    g->points = pool_new<vec3>(count);
    std::memcpy(g->points, pts, sizeof(vec3) * count);
    g->next = nullptr;
    return g;
}

// Splits one polygon by (n, d) into its positive and negative pieces.
void split_polygon(const graft_polygon& src, const vec3& n, float d, graft_polygon** pos, graft_polygon** neg)
{
    // Each source edge adds at most two points to a piece, its start and a cut point, so twice the
    // source limit is enough.
    constexpr int max_points = 2 * MAX_CLIP_POLY_VERTS;
    vec3 p_out[max_points], n_out[max_points];
    int pc = 0, nc = 0;
    int count = src.count;
    if (count > MAX_CLIP_POLY_VERTS)
        return;
    for (int i = 0; i < count; ++i) {
        const vec3& a = src.points[i];
        const vec3& b = src.points[(i + 1) % count];
        float da = vdot(n, a), db = vdot(n, b);
        // A point on the plane counts as positive, which matches the eye test in the walks.
        bool ina = da >= d, inb = db >= d;
        if (ina)
            p_out[pc++] = a;
        else
            n_out[nc++] = a;
        // The cut point goes to both pieces so that they meet exactly. Cutting a square from x = 0
        // to 4 at x = 1 gives two pieces of four points.
        if (ina != inb) {
            vec3 c = cut_point(a, da, b, db, d);
            p_out[pc++] = c;
            n_out[nc++] = c;
        }
    }
    // Fewer than three points enclose no area, so such a sliver is dropped.
    if (pc >= 3) {
        graft_polygon* g = copy_piece(src, p_out, pc);
        g->next = *pos;
        *pos = g;
    }
    if (nc >= 3) {
        graft_polygon* g = copy_piece(src, n_out, nc);
        g->next = *neg;
        *neg = g;
    }
}

// Copies nodes and links but no polygons. Links are rebased by index, which needs every child to
// lie in t->nodes. That holds because a tree is split only before it is attached or merged.
graft_tree* tree_shape_copy(const graft_tree* t)
{
    graft_tree* c = pool_new<graft_tree>();
    *c = *t;
    c->nodes = pool_new<graft_node>(t->node_count);
    for (int i = 0; i < t->node_count; ++i) {
        const graft_node& s = t->nodes[i];
        graft_node& d = c->nodes[i];
        d = s;
        d.positive = s.positive ? c->nodes + (s.positive - t->nodes) : nullptr;
        d.negative = s.negative ? c->nodes + (s.negative - t->nodes) : nullptr;
        d.positive_rings = nullptr;
        d.negative_rings = nullptr;
    }
    c->root = t->root ? c->nodes + (t->root - t->nodes) : nullptr;
    return c;
}

// Splits a graft tree by a plane into a negative and a positive tree
// (either may be null).
void graft_split(graft_tree* t, const vec3& n, float d, graft_tree** neg_out, graft_tree** pos_out)
{
    // Counts calls, including those that pass the tree on whole.
    ++render.split_count;
    *neg_out = nullptr;
    *pos_out = nullptr;
    if (!t)
        return;
    const vec3& c = t->source->eye_sphere_centre;
    // Tests the part's sphere first. With centre at 5 along n, radius 2 and plane at 1, the
    // nearest point is at 3, so the whole tree goes to the positive side uncopied.
    float r = t->source->eye_radius;
    float s = vdot(n, c);
    if (s - r > d) {
        *pos_out = t;
        return;
    }
    if (s + r < d) {
        *neg_out = t;
        return;
    }
    // The sphere straddles the plane, but the points may still lie on one side. Counting them
    // avoids two needless copies, and a tree with no points left yields two nulls.
    int positives = 0, negatives = 0;
    for (int i = 0; i < t->node_count; ++i)
        for (graft_polygon* lists : {t->nodes[i].positive_rings, t->nodes[i].negative_rings})
            for (graft_polygon* g = lists; g; g = g->next)
                for (int k = 0; k < g->count; ++k) {
                    if (vdot(n, g->points[k]) >= d)
                        ++positives;
                    else
                        ++negatives;
                }
    if (positives == 0) {
        *neg_out = negatives ? t : nullptr;
        return;
    }
    if (negatives == 0) {
        *pos_out = t;
        return;
    }
    // Both halves keep the full node structure, even where a node ends up without polygons, so
    // each can still be walked in depth order.
    graft_tree* pos = tree_shape_copy(t);
    graft_tree* neg = tree_shape_copy(t);
    for (int i = 0; i < t->node_count; ++i) {
        for (graft_polygon* g = t->nodes[i].positive_rings; g; g = g->next)
            split_polygon(*g, n, d, &pos->nodes[i].positive_rings, &neg->nodes[i].positive_rings);
        for (graft_polygon* g = t->nodes[i].negative_rings; g; g = g->next)
            split_polygon(*g, n, d, &pos->nodes[i].negative_rings, &neg->nodes[i].negative_rings);
    }
    *pos_out = pos;
    *neg_out = neg;
}

// Pushes t down an existing graft tree, splitting it at each plane on the way. Where a side is
// free the piece's root is linked in directly, because graft_node children are nodes and not
// trees.
void merge_into(graft_node* node, graft_tree* t)
{
    if (!t)
        return;
    graft_tree *neg, *pos;
    graft_split(t, node->normal, node->dist, &neg, &pos);
    if (neg) {
        if (node->negative)
            merge_into(node->negative, neg);
        else
            node->negative = neg->root;
    }
    if (pos) {
        if (node->positive)
            merge_into(node->positive, pos);
        else
            node->positive = pos->root;
    }
}

void insert_at(bsp_node* node, graft_tree* t);

// Three cases: an empty side takes the tree itself and sets the flag, a side already holding a
// graft merges with it, and a real room node passes the part further down. child and flags are
// references, so the room's own node is changed until mesh_register undoes it.
void insert_child(bsp_node*& child, uint8_t& flags, uint8_t bit, graft_tree* part)
{
    if (!part)
        return;
    if (!child) {
        child = reinterpret_cast<bsp_node*>(part);
        flags |= bit;
    } else if (flags & bit) {
        merge_into(reinterpret_cast<graft_tree*>(child)->root, part);
    } else {
        insert_at(child, part);
    }
}

// Splits by the node's eye-space plane, so the room must have been registered with the current eye
// matrix.
void insert_at(bsp_node* node, graft_tree* t)
{
    graft_tree *neg, *pos;
    graft_split(t, node->eye_normal, node->eye_distance, &neg, &pos);
    insert_child(node->negative, node->flags, BSP_NEGATIVE_GRAFT, neg);
    insert_child(node->positive, node->flags, BSP_POSITIVE_GRAFT, pos);
}

// The graft copy of a part whose eye-space data is current.
graft_tree* graft_copy(mesh* part)
{
    graft_tree* t = pool_new<graft_tree>();
    t->source = part;
    t->node_count = part->node_count();
    t->nodes = pool_new<graft_node>(t->node_count);
    bsp_node* base = part->nodes.data();
    for (int i = 0; i < t->node_count; ++i) {
        bsp_node& s = part->nodes[i];
        graft_node& d = t->nodes[i];
        d.normal = s.eye_normal;
        d.dist = s.eye_distance;
        d.point = s.eye_point;
        // Turns a link into the mesh's node array into the same index in the copy. Anything
        // outside that array becomes null.
        auto map = [&](bsp_node* c) -> graft_node* {
            if (!c || c < base || c >= base + t->node_count)
                return nullptr;
            return t->nodes + (c - base);
        };
        d.positive = map(s.positive);
        d.negative = map(s.negative);
        // Copies just the polygons facing the eye, since the walk would never draw the others.
        // Cutting does not change a node's plane, so the choice stays valid.
        bool along = s.eye_distance < 0;
        std::vector<mesh_polygon>& polys = along ? s.polygons_along : s.polygons_against;
        graft_polygon** list = along ? &d.positive_rings : &d.negative_rings;
        for (mesh_polygon& p : polys) {
            if (!(p.mat.flags & MATERIAL_DRAWN) || p.vertex_count() < 3)
                continue;
            graft_polygon* g = pool_new<graft_polygon>();
            g->count = p.vertex_count();
            g->points = pool_new<vec3>(g->count);
            for (int k = 0; k < g->count; ++k)
                g->points[k] = p.vertices[k]->eye;
            g->tex_origin = p.eye_texture_origin;
            g->tex_u = p.eye_texture_u;
            g->tex_v = p.eye_texture_v;
            // Points into the mesh, so the part must stay alive until the grafts have been drawn.
            g->mat = &p.mat;
            g->next = *list;
            *list = g;
        }
    }
    t->root = part->root ? t->nodes + (part->root - base) : nullptr;
    return t;
}

void part_to_eye(mesh* part, const mat34& p)
{
    float s = mat34_row_length(p);
    // Rotating also scales, so normals are divided by the scale to return to unit length. One
    // factor serves all directions, which assumes uniform scaling.
    float inv = s > 0 ? 1.0f / s : 0.0f;
    for (bsp_node& node : part->nodes) {
        vec3 n;
        mat34_rotate_vector(n, node.normal, p);
        node.eye_normal = vscale(n, inv);
        mat34_transform_point(node.eye_point, vscale(node.normal, node.distance), p);
        // Recomputed from a transformed point on the plane, which takes in both translation and
        // scale.
        node.eye_distance = vdot(node.eye_normal, node.eye_point);
    }
    for (mesh_vertex& v : part->vertices) {
        mat34_transform_point(v.eye, v.position, p);
        v.eye_valid = 1;
        v.projected = nullptr;
    }
    auto turn_axis = [&](const vec3& a) {
        vec3 t;
        mat34_rotate_vector(t, a, p);
        float tl = vdot(t, t);
        // Texture axes measure texture per unit of space, so they must shrink as the model grows.
        // At scale 2 the rotated axis is 2a, the factor is 1/4 and the result a/2, which keeps the
        // texture fixed to the surface.
        return tl > 0 ? vscale(t, vdot(a, a) / tl) : t;
    };
    for (bsp_node& node : part->nodes)
        for (auto* list : {&node.polygons_along, &node.polygons_against})
            for (mesh_polygon& poly : *list) {
                mat34_transform_point(poly.eye_texture_origin, poly.texture_origin, p);
                poly.eye_texture_u = turn_axis(poly.texture_u);
                poly.eye_texture_v = turn_axis(poly.texture_v);
                // Relies on the first loop having updated the node's plane, and replaces the
                // origin just computed if the material reflects.
                reflection_adjust(&poly.mat, node.eye_normal, node.eye_distance, poly.eye_texture_origin,
                                  poly.eye_texture_u, poly.eye_texture_v);
            }
}

// A parent's matrix must be ready before its children use it. A part with an index out of range is
// skipped together with its subtree.
void part_matrices(model_instance* inst, mesh* part, const mat34& parent)
{
    int i = part->index;
    if (i < 0 || i >= inst->work.count() || i >= inst->local.count())
        return;
    mat34_mul(inst->work[i], inst->local[i], parent);
    for (mesh* child : part->children)
        part_matrices(inst, child, inst->work[i]);
}

}  // namespace

void frame_pool_create() { stallocator_init(&render.frame_pool, FRAME_POOL_SIZE); }

void frame_pool_free() { stallocator_free(&render.frame_pool); }

// Ends the life of every graft tree. Links to them can remain in room nodes until mesh_register
// clears them, so a mesh must be registered again before it is walked.
void frame_pool_reset()
{
    stallocator_reset(&render.frame_pool);
    render.registered_count = 0;
    render.split_count = 0;
    render.dropped_meshes = 0;
}

registered_mesh* mesh_register(mesh* m, const mat34& eye)
{
    // A full table counts the mesh as dropped and returns null, which mesh_draw accepts.
    if (render.registered_count >= MAX_REGISTERED_MESHES) {
        ++render.dropped_meshes;
        return nullptr;
    }
    registered_mesh* rm = &render.registered_meshes[render.registered_count++];
    rm->m = m;
    rm->matrix = eye;
    float s = mat34_row_length(eye);
    float inv = s > 0 ? 1.0f / s : 0.0f;
    for (bsp_node& node : m->nodes) {
        // Removes grafts from the previous use, whose pool memory may already be recycled. The
        // flags tell these links from real children, so they are cleared only after both tests.
        if (node.flags & BSP_POSITIVE_GRAFT)
            node.positive = nullptr;
        if (node.flags & BSP_NEGATIVE_GRAFT)
            node.negative = nullptr;
        node.flags &= static_cast<uint8_t>(~(BSP_POSITIVE_GRAFT | BSP_NEGATIVE_GRAFT));
        vec3 n;
        mat34_rotate_vector(n, node.normal, eye);
        node.eye_normal = vscale(n, inv);
        mat34_transform_point(node.eye_point, vscale(node.normal, node.distance), eye);
        node.eye_distance = vdot(node.eye_normal, node.eye_point);
    }
    mat34_transform_point(m->eye_sphere_centre, m->sphere_centre, eye);
    // Enlarged by a tenth as a margin, then scaled: radius 2 at scale 3 gives 6.6.
    m->eye_radius = m->sphere_radius * 1.1f * s;
    return rm;
}

void mesh_draw(const registered_mesh* rm)
{
    if (!rm)
        return;
    mesh* m = rm->m;
    // The cached projections and spans belong to an earlier draw, so they are cleared before the
    // walk starts to fill them again.
    for (mesh_vertex& v : m->vertices) {
        v.eye_valid = 0;
        v.projected = nullptr;
    }
    for (mesh_edge& e : m->edges)
        e.span_cache = nullptr;
    walk_node(m->root, rm->matrix);
}

void mesh_insert_part(const registered_mesh* room, mesh* part)
{
    // Each room gets its own copy, because insertion relinks the tree's nodes.
    graft_tree* g = graft_copy(part);
    const mesh* rm = room->m;
    const mat34& q = room->matrix;
    for (int axis = 0; axis < 3 && g; ++axis)
        for (float sigma : {-1.0f, 1.0f}) {
            float c[3] = {rm->box_centre.x, rm->box_centre.y, rm->box_centre.z};
            float h[3] = {rm->box_half.x, rm->box_half.y, rm->box_half.z};
            // Builds one face of the room's box with its normal pointing inwards, so the positive
            // piece is the part inside. With centre 10, half size 4 and an identity matrix, the
            // face at x = 14 has normal -1 and distance -14, and a point at 12 passes as -12 >=
            // -14.
            c[axis] += sigma * h[axis];
            float nrm[3] = {0, 0, 0};
            nrm[axis] = -sigma;
            vec3 face_eye, n_eye;
            mat34_transform_point(face_eye, {c[0], c[1], c[2]}, q);
            mat34_rotate_vector(n_eye, {nrm[0], nrm[1], nrm[2]}, q);
            float len = std::sqrt(vdot(n_eye, n_eye));
            if (len > 0)
                n_eye = vscale(n_eye, 1.0f / len);
            graft_tree *neg, *pos;
            graft_split(g, n_eye, vdot(n_eye, face_eye), &neg, &pos);
            // The piece outside the face is discarded. If nothing is left inside, both loops end.
            g = pos;
            if (!g)
                break;
        }
    if (!g || !rm->root)
        return;
    insert_at(rm->root, g);
}

// Draws nothing itself: it hangs the parts into the registered rooms, and mesh_draw shows them.
// Call it after the rooms are registered, since registering again would remove the grafts, and
// before they are drawn.
void rigid_model_draw(model_instance* inst)
{
    const model* mdl = inst->mdl;
    if (!mdl || mdl->type != model_type::rigid)
        return;
    mat34 m;
    mat34_mul(m, inst->world, render.eye_matrix);
    if (inst->work.count() < inst->local.count())
        inst->work.matrices.resize(inst->local.matrices.size());
    if (mdl->root_part)
        part_matrices(inst, mdl->root_part, m);
    for (const mesh& cpart : mdl->parts) {
        // The eye-space fields are scratch space inside the shared model. Another instance
        // overwrites them, which is harmless as graft_copy has taken the points out by then.
        mesh& part = const_cast<mesh&>(cpart);
        int i = part.index;
        if (i < 0 || i >= inst->work.count())
            continue;
        const mat34& p = inst->work[i];
        float s = mat34_row_length(p);
        mat34_transform_point(part.eye_sphere_centre, part.sphere_centre, p);
        part.eye_radius = part.sphere_radius * 1.1f * s;
        if (part.sphere_radius == 0.0f || sphere_outside_frustum(part.eye_sphere_centre, part.eye_radius))
            continue;
        part_to_eye(&part, p);
        // A part spanning two rooms is offered to both, and each keeps what lies inside its own
        // box.
        for (int r = 0; r < render.registered_count; ++r)
            mesh_insert_part(&render.registered_meshes[r], &part);
    }
}

namespace {

void graft_bounds(const graft_node* n, vec3& lo, vec3& hi, int& count)
{
    if (!n)
        return;
    for (const graft_polygon* list : {n->positive_rings, n->negative_rings})
        for (const graft_polygon* g = list; g; g = g->next) {
            ++count;
            for (int k = 0; k < g->count; ++k) {
                const vec3& p = g->points[k];
                lo = {std::fmin(lo.x, p.x), std::fmin(lo.y, p.y), std::fmin(lo.z, p.z)};
                hi = {std::fmax(hi.x, p.x), std::fmax(hi.y, p.y), std::fmax(hi.z, p.z)};
            }
        }
    graft_bounds(n->positive, lo, hi, count);
    graft_bounds(n->negative, lo, hi, count);
}

void node_graft_bounds(const bsp_node* n, vec3& lo, vec3& hi, int& count)
{
    if (!n)
        return;
    // The flag decides the pointer's real type, as in walk_child. Room polygons are not counted,
    // just the grafted ones.
    if (n->flags & BSP_POSITIVE_GRAFT)
        graft_bounds(reinterpret_cast<const graft_tree*>(n->positive)->root, lo, hi, count);
    else
        node_graft_bounds(n->positive, lo, hi, count);
    if (n->flags & BSP_NEGATIVE_GRAFT)
        graft_bounds(reinterpret_cast<const graft_tree*>(n->negative)->root, lo, hi, count);
    else
        node_graft_bounds(n->negative, lo, hi, count);
}

}  // namespace

// Returns the number of grafted polygons found. At 0 the box stays inverted, with lo above hi, so
// check the count before using it.
int bsp_graft_bounds(int i, vec3* lo, vec3* hi)
{
    *lo = {1e37f, 1e37f, 1e37f};
    *hi = {-1e37f, -1e37f, -1e37f};
    int count = 0;
    if (i >= 0 && i < render.registered_count)
        node_graft_bounds(render.registered_meshes[i].m->root, *lo, *hi, count);
    return count;
}

// Calls to graft_split since the last frame_pool_reset, not polygons cut.
int bsp_split_count() { return render.split_count; }

int bsp_dropped_meshes() { return render.dropped_meshes; }
