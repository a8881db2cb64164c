// Skinned models: every object of the file becomes a bone with its own
// triangles; vertices where a child bone meets its ancestors are fused
// (compared in the bind pose), so that the surface stretches instead of
// breaking apart.
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "core/maths.h"
#include "graphics/anim/kip_anim.h"
#include "graphics/models/clump_tree.h"
#include "graphics/models/model_build.h"
#include "graphics/models/models_state.h"

namespace {

// Builds one model whose bones share a single vertex array. skinned_model_build poses the objects
// and links the bone tree, then bone_build walks it from the root and collects triangles over
// vertex indices in a skinned_build. When the vertex count is final, the indices become pointers
// into the model's array. Spanning triangles are marked next and normals come after that, because
// the normals depend on the vertex states and flags which the marking sets.
constexpr float SKIN_WELD_TOLERANCE = 0.0025f;

// "file" is the position as written in the file and serves to weld vertices within one bone;
// "bind" is the transformed position and serves to compare vertices of different bones.
// "candidate" is true only while the descendants of the owning bone are being built.
struct build_vertex {
    vec3 file;
    vec3 bind;
    uint8_t state;
    bool candidate;
};

// Corners refer to build vertices by index until the final array exists.
struct build_triangle {
    int vertex[3];
    float u[3], v[3];
    material mat;
};

// Working state of one build. The per-bone vectors are indexed by a bone's position in m->bones,
// not by bone.index.
struct skinned_build {
    model* m;
    clump_element* clump_begin;
    std::vector<build_vertex> vertices;
    std::vector<std::vector<build_triangle>> triangles;  // per bone, by array position
    std::vector<int> first_own;                          // per bone, -1 when none
    // Counts joined corners, not distinct vertices: two corners joined to one vertex add two. A
    // rejected triangle takes its share back.
    int fused = 0;
};

// Returns the first reference whose object has the bone's name. Without a match it returns the
// last reference in the list, and null only when the list has none.
clump_object_ref* bone_object(const skinned_build& b, const model_bone& bone)
{
    clump_object_ref* last = nullptr;
    for (clump_element* e = b.clump_begin; e; e = e->next) {
        if (e->kind != clump_kind::object_ref)
            continue;
        auto* ref = clump_as<clump_object_ref>(e);
        if (std::strcmp(ref->object->name, bone.name) == 0)
            return ref;
        last = ref;
    }
    return last;
}

// Resolves each corner in three steps: the nearest candidate of an ancestor bone, else an equal
// vertex of this bone, else a new vertex. Returns true when the triangle is to be kept; otherwise
// every change to the shared state is undone. The transformed positions must have been evaluated
// before.
bool bone_triangle_build(skinned_build& b, build_triangle& out, const clump_triangle* t, int first_own,
                         float r, const std::vector<build_triangle>& earlier)
{
    material_from_triangle(&out.mat, t);
    size_t vertex_count = b.vertices.size();
    int fused = b.fused;
    struct saved_state {
        int vertex;
        uint8_t state;
    };
    std::vector<saved_state> saved;
    for (int k = 0; k < 3; ++k) {
        const clump_vertex* vr = t->vertices[k];
        int best = -1;
        float best_d = 1e37f;
        for (size_t i = 0; i < b.vertices.size(); ++i) {
            if (!b.vertices[i].candidate)
                continue;
            vec3 d = vsub(b.vertices[i].bind, vr->transformed);
            float dd = vdot(d, d);
            if (dd < best_d) {
                best_d = dd;
                best = static_cast<int>(i);
            }
        }
        // Both sides are squared distances. With a tolerance of 0.1, r is 0.01: a vertex 0.05 away
        // gives 0.0025 and fuses, one 0.2 away gives 0.04 and does not.
        if (best >= 0 && best_d < r) {
            ++b.fused;
            saved.push_back({best, b.vertices[best].state});
            b.vertices[best].state = SKINNED_FUSED;
            out.vertex[k] = best;
        } else {
            int found = -1;
            // Starting at first_own keeps the weld inside this bone. The range also covers
            // vertices just added for earlier corners of the same triangle.
            for (size_t i = static_cast<size_t>(first_own); i < b.vertices.size() && found < 0; ++i) {
                const vec3& f = b.vertices[i].file;
                // Tests each axis by itself: an offset of 0.002 on all three axes still welds,
                // 0.003 on a single axis does not.
                if (std::fabs(f.x - vr->position.x) < SKIN_WELD_TOLERANCE &&
                    std::fabs(f.y - vr->position.y) < SKIN_WELD_TOLERANCE &&
                    std::fabs(f.z - vr->position.z) < SKIN_WELD_TOLERANCE)
                    found = static_cast<int>(i);
            }
            if (found < 0) {
                // The push may move the array, which is why corners are kept as indices. A new
                // vertex is no candidate yet, so a bone cannot fuse with itself.
                b.vertices.push_back({vr->position, vr->transformed, SKINNED_OWN, false});
                found = static_cast<int>(b.vertices.size() - 1);
            }
            out.vertex[k] = found;
        }
        out.u[k] = vr->u;
        out.v[k] = vr->v;
    }
    // Fusing or welding can bring two corners onto one vertex, which leaves a triangle without
    // area.
    bool distinct =
        out.vertex[0] != out.vertex[1] && out.vertex[1] != out.vertex[2] && out.vertex[0] != out.vertex[2];
    // A triangle over the same three vertices as an earlier one, in any
    // order, is a duplicate.
    bool duplicate = false;
    for (const build_triangle& e : earlier) {
        // Stored triangles have three different corners, so for a distinct triangle three matches
        // mean the same set: (1, 2, 3) against (3, 1, 2) gives 3, against (1, 2, 4) gives 2.
        int same = 0;
        for (int k = 0; k < 3; ++k)
            for (int j = 0; j < 3; ++j)
                same += e.vertex[j] == out.vertex[k];
        duplicate = duplicate || same == 3;
    }
    if (distinct && !duplicate)
        return true;
    // Undone in reverse because two corners may have joined the same vertex. The second save then
    // already holds SKINNED_FUSED, and the first, with the true old state, must be written last.
    for (auto it = saved.rbegin(); it != saved.rend(); ++it)
        b.vertices[it->vertex].state = it->state;
    // Drops only vertices this triangle added, so no stored triangle refers to them.
    b.vertices.resize(vertex_count);
    b.fused = fused;
    return false;
}

// Adds the triangles of one object to its bone and derives the bone's sphere in file coordinates.
// A null reference gives an empty bone.
void bone_triangles_build(skinned_build& b, model_bone& bone, int bone_pos, clump_object_ref* ref,
                          float tolerance)
{
    int first = static_cast<int>(b.vertices.size());
    // A tolerance of -1 gives 1 here, but bone_build then marks no candidates, so nothing is in
    // reach to fuse with.
    float r = tolerance * tolerance;
    std::vector<build_triangle>& tris = b.triangles[bone_pos];
    vec3 low{1e37f, 1e37f, 1e37f}, high{-1e37f, -1e37f, -1e37f};
    std::vector<vec3> corners;
    for (clump_element* e = ref ? ref->object : nullptr; e && e->kind != clump_kind::object_end;
         e = e->next) {
        if (e->kind != clump_kind::triangle)
            continue;
        auto* t = clump_as<clump_triangle>(e);
        build_triangle slot{};
        if (bone_triangle_build(b, slot, t, first, r, tris))
            tris.push_back(slot);
        // Rejected triangles count towards the bounds too.
        for (const clump_vertex* v : t->vertices) {
            const vec3& p = v->position;
            low = {std::fmin(low.x, p.x), std::fmin(low.y, p.y), std::fmin(low.z, p.z)};
            high = {std::fmax(high.x, p.x), std::fmax(high.y, p.y), std::fmax(high.z, p.z)};
            corners.push_back(p);
        }
    }
    int added = static_cast<int>(b.vertices.size()) - first;
    if (tris.empty()) {
        bone.own_vertex_count = 0;
        b.first_own[bone_pos] = -1;
        bone.sphere_centre = vec3{0, 0, 0};
        bone.sphere_radius = 0;
        return;
    }
    bone.own_vertex_count = added;
    // A bone can have triangles and still own no vertex, when every corner was fused to an
    // ancestor; -1 records that.
    b.first_own[bone_pos] = added > 0 ? first : -1;
    vec3 centre{(low.x + high.x) * 0.5f, (low.y + high.y) * 0.5f, (low.z + high.z) * 0.5f};
    float largest = 0;
    for (const vec3& p : corners) {
        vec3 d = vsub(p, centre);
        largest = std::fmax(largest, vdot(d, d));
    }
    bone.sphere_centre = centre;
    // The sphere is 1.2 times the distance from the box centre to the farthest corner: 5 gives 6.
    bone.sphere_radius = 1.2f * std::sqrt(largest);
}

// Works depth first, parent before children, since a child can only fuse with vertices that
// already exist.
void bone_build(skinned_build& b, model_bone& bone, float tolerance)
{
    // The position comes from the address, so the bone must be an element of m->bones and that
    // array must not be resized while the tree is in use.
    int pos = static_cast<int>(&bone - b.m->bones.data());
    int first = static_cast<int>(b.vertices.size());
    bone_triangles_build(b, bone, pos, bone_object(b, bone), tolerance);
    int end = static_cast<int>(b.vertices.size());
    // Opens this bone's vertices to all its descendants; a negative tolerance leaves them closed
    // and so turns fusing off.
    if (tolerance >= 0)
        for (int i = first; i < end; ++i)
            b.vertices[i].candidate = true;
    for (model_bone* child : bone.children)
        bone_build(b, *child, tolerance);
    // Closed again before the caller goes on to the next sibling, so separate branches never fuse
    // with each other. Descendants only append behind "end", so the range is still this bone's
    // own.
    for (int i = first; i < end; ++i)
        b.vertices[i].candidate = false;
}

// A triangle spans bones when a corner lies outside the bone's own vertex range. If the bone owns
// vertices 40 to 59, the triangle (41, 42, 12) spans: 12 was fused and keeps that state, while 41
// and 42 become spanning.
void bone_mark_spanning(model_bone& bone, skinned_vertex* base)
{
    skinned_vertex* first = bone.first_own_vertex;
    // Without own vertices "first" is null, and each triangle of the bone counts as spanning.
    skinned_vertex* end = first ? first + bone.own_vertex_count : nullptr;
    for (bone_triangle& t : bone.triangles) {
        bool spans = false;
        for (const bone_corner& c : t.corners)
            spans = spans || !first || c.vertex < first || c.vertex >= end;
        if (!spans)
            continue;
        t.mat.flags |= MATERIAL_SPANS_BONES;
        for (bone_corner& c : t.corners)
            if (c.vertex->state != SKINNED_FUSED)
                c.vertex->state = SKINNED_SPANNING;
    }
    (void)base;
}

vec3 unit(vec3 v)
{
    vec3_normalize(v);
    return v;
}

// Gives normals to the vertices of smooth triangles; other vertices keep a null normal. Triangles
// within one bone are summed into the rest normal, while spanning ones are recorded as neighbour
// pairs in the vertex's link.
void skinned_normals_build(model* m)
{
    for (model_bone& bone : m->bones)
        for (bone_triangle& t : bone.triangles) {
            if (!(t.mat.flags & MATERIAL_SMOOTH))
                continue;
            for (int k = 0; k < 3; ++k) {
                skinned_vertex* q = t.corners[k].vertex;
                if (!q->normal) {
                    m->normal_store.push_back(std::make_unique<vertex_normal>());
                    q->normal = m->normal_store.back().get();
                    *q->normal = vertex_normal{};
                    if (q->state != SKINNED_OWN) {
                        m->link_store.push_back(std::make_unique<normal_link>());
                        q->normal->link = m->link_store.back().get();
                    }
                }
                // The rest positions are in file coordinates of their own bones, so a triangle
                // across bones has no usable face normal here. It still creates the normal and
                // link above.
                if (t.mat.flags & MATERIAL_SPANS_BONES)
                    continue;
                const vec3& p = t.corners[(k + 1) % 3].vertex->rest;
                const vec3& s = t.corners[(k + 2) % 3].vertex->rest;
                vec3 face = unit(vcross(vsub(p, q->rest), vsub(s, q->rest)));
                float c = vdot(unit(vsub(p, q->rest)), unit(vsub(s, q->rest)));
                // Rounding can push the cosine just past 1 or -1, where acos would return NaN.
                c = std::fmax(-1.0f, std::fmin(1.0f, c));
                float angle = std::acos(c);
                // Weighting by the corner angle makes the result independent of how a face is cut:
                // two 45 degree corners add as much as one of 90.
                q->normal->rest.x += face.x * angle * 10000;
                q->normal->rest.y += face.y * angle * 10000;
                q->normal->rest.z += face.z * angle * 10000;
                if (q->normal->link)
                    q->normal->link->weight += angle;
            }
        }
    for (skinned_vertex& v : m->vertices) {
        if (!v.normal)
            continue;
        // Only spanning triangles touch this vertex, so its sum is still zero and must not be
        // replaced by the fallback axis.
        if (v.normal->link && v.normal->link->weight <= 0)
            continue;
        vec3& n = v.normal->rest;
        // The sum carries the factor 10000, so a squared length of 0.0001 means a weighted sum of
        // about 0.000001 before scaling. Anything smaller has no direction to normalise.
        if (vdot(n, n) > 0.0001f)
            n = unit(n);
        else
            n = vec3{1, 0, 0};
    }
    for (model_bone& bone : m->bones)
        for (bone_triangle& t : bone.triangles) {
            if ((t.mat.flags & (MATERIAL_SMOOTH | MATERIAL_SPANS_BONES)) !=
                (MATERIAL_SMOOTH | MATERIAL_SPANS_BONES))
                continue;
            for (int k = 0; k < 3; ++k) {
                skinned_vertex* v = t.corners[k].vertex;
                if (v->normal && v->normal->link)
                    v->normal->link->pairs.push_back(
                        {t.corners[(k + 2) % 3].vertex, t.corners[(k + 1) % 3].vertex});
            }
        }
    // A link without pairs is detached from the normal; link_store still owns it.
    for (skinned_vertex& v : m->vertices)
        if (v.normal && v.normal->link && v.normal->link->pairs.empty())
            v.normal->link = nullptr;
}

// Places each bone's sphere with the rest matrices and encloses them in one box, from which the
// model's sphere is taken.
void skinned_model_bounds(model* m)
{
    part_matrix_array matrices;
    matrices.matrices.assign(m->bones.size(), mat34_identity);
    if (m->root_bone)
        model_bone_matrices(&matrices, m->root_bone, nullptr, 0, &mat34_identity, &m->rest, 0);
    vec3 low{1e37f, 1e37f, 1e37f}, high{-1e37f, -1e37f, -1e37f};
    for (const model_bone& bone : m->bones) {
        const mat34& bm = matrices[bone.index];
        vec3 g;
        mat34_transform_point(g, bone.sphere_centre, bm);
        float row = std::sqrt(bm.m[0][0] * bm.m[0][0] + bm.m[0][1] * bm.m[0][1] + bm.m[0][2] * bm.m[0][2]);
        // Half the edge of a cube whose half diagonal is the scaled radius. One bone of radius 3
        // at scale 1 gives 1.73, a box half diagonal of 3 and a model radius of 3.9.
        float e = bone.sphere_radius * row * (1.0f / std::sqrt(3.0f));
        low = {std::fmin(low.x, g.x - e), std::fmin(low.y, g.y - e), std::fmin(low.z, g.z - e)};
        high = {std::fmax(high.x, g.x + e), std::fmax(high.y, g.y + e), std::fmax(high.z, g.z + e)};
    }
    m->sphere_centre = {(low.x + high.x) * 0.5f, (low.y + high.y) * 0.5f, (low.z + high.z) * 0.5f};
    m->sphere_radius = 0.5f * vec3_length(vsub(high, low)) * 1.3f;
}

}  // namespace

model* skinned_model_build(clump_element* list, clump_element* clump_begin, const mat34& root,
                           const char* name, float fuse_tolerance)
{
    auto owner = std::make_unique<model>();
    model* m = owner.get();
    m->type = model_type::skinned;
    std::strncpy(m->name, name, sizeof m->name - 1);
    models.build_name = m->name;
    int count = clump_count_objects(list);

    // The bind pose is frame 0 of an animation named after the model with a "Z" added: "guard"
    // looks for "guardZ".
    std::string bind_name = std::string(name) + "Z";
    int last_frame = 0;
    kip_anim* bind = anim_get(&last_frame, bind_name.c_str());
    part_matrix_array pose;
    if (bind) {
        pose.matrices.assign(static_cast<size_t>(count), mat34_identity);
        anim_pose(&pose, bind, 0);
        clump_eval_transforms(clump_begin, object_transform_vertices, root, &pose);
        // From here on "bind" is only tested for null and not dereferenced, as its cache entry has
        // been removed.
        anim_cache_remove(bind);
    } else {
        clump_eval_transforms(clump_begin, object_transform_vertices, root, nullptr);
    }

    m->bones.resize(static_cast<size_t>(count));
    for (model_bone& bone : m->bones)
        bone = model_bone{};
    parts_name_from_references(m->bones, clump_begin, m->name);
    clump_tree_node top;
    clump_tree_build(&top, clump_begin->next);
    clump_tree_link_parents(&top, nullptr);
    clump_tree_node* level = clump_tree_root(&top, m->name);
    m->root_count = 1;
    m->root_bone = part_tree_build(level, static_cast<model_bone*>(nullptr), m->bones);
    int next = 0;
    part_indices_assign(m->root_bone, &next);

    if (bind) {
        m->rest = pose;
    } else {
        m->rest.matrices.assign(static_cast<size_t>(count), mat34_identity);
        rest_matrices_fill(&m->rest, &top, m->bones);
    }
    m->instance_template = model_instance{};
    m->instance_template.world = mat34_identity;
    m->instance_template.mdl = m;
    m->instance_template.local = m->rest;
    clump_tree_free(&top);

    skinned_build b;
    b.m = m;
    b.clump_begin = clump_begin;
    b.triangles.resize(m->bones.size());
    b.first_own.assign(m->bones.size(), -1);
    // Without a bind pose the bones are not fused at all.
    bone_build(b, *m->root_bone, bind ? fuse_tolerance : -1.0f);

    // Sized once, because bones, corners and pairs keep pointers into this array.
    m->vertices.resize(b.vertices.size());
    for (size_t i = 0; i < b.vertices.size(); ++i) {
        skinned_vertex& v = m->vertices[i];
        v = skinned_vertex{};
        v.rest = b.vertices[i].file;
        v.state = b.vertices[i].state;
    }
    for (size_t pos = 0; pos < m->bones.size(); ++pos) {
        model_bone& bone = m->bones[pos];
        bone.first_own_vertex = b.first_own[pos] >= 0 ? &m->vertices[b.first_own[pos]] : nullptr;
        for (const build_triangle& t : b.triangles[pos]) {
            bone_triangle bt{};
            for (int k = 0; k < 3; ++k)
                bt.corners[k] = {&m->vertices[t.vertex[k]], t.u[k], t.v[k]};
            bt.mat = t.mat;
            bone.triangles.push_back(bt);
        }
    }

    for (model_bone& bone : m->bones)
        bone_mark_spanning(bone, m->vertices.data());
    skinned_normals_build(m);
    texture_set_clear(&m->textures);
    for (const model_bone& bone : m->bones)
        for (const bone_triangle& t : bone.triangles)
            if (t.mat.flags & MATERIAL_TEXTURED)
                texture_set_add(&m->textures, t.mat.texture);
    m->part_count_copy = count;
    for (const model_bone& bone : m->bones) {
        m->part_index.push_back(bone.index);
        m->part_spheres.push_back({bone.sphere_centre, bone.sphere_radius});
    }
    skinned_model_bounds(m);
    return owner.release();
}

// The delete is enough: normals and links belong to the model's unique_ptr stores, and the
// pointers in the vertices own nothing.
void skinned_model_free(model* m) { delete m; }
