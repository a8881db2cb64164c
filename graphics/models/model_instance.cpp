// Model instances and poses: per-body copies of a model's part matrices
// and the world matrices of its parts in this frame and the last.
#include <algorithm>
#include <cmath>
#include <strings.h>

#include "base/escaped_text.h"
#include "core/exit.h"
#include "core/collision/shape.h"
#include "graphics/models/model.h"

// Combines the local matrices of a model's parts or bones with a body's world matrix and answers
// queries about the result. An instance starts from the model's template and rest matrices, and
// animation then changes its local ones. In a frame, model_pose_swap must come before
// model_pose_update, so that previous keeps the last frame while current is filled anew;
// velocities come from the difference. The matrix arrays go by part index, which can differ from
// the position in the model's arrays.
model_instance* model_instance_new(const model* m)
{
    auto* instance = new model_instance(m->instance_template);
    instance->local = m->rest;
    instance->work.matrices.assign(m->rest.matrices.size(), mat34_identity);
    return instance;
}

void model_instance_free(model_instance* instance) { delete instance; }

// The new pose holds identity matrices and a frame_time of 0, so it needs an update before its
// matrices mean anything and a swap before velocities are asked for.
model_pose* model_pose_new(const model_instance* instance)
{
    auto* pose = new model_pose{};
    pose->mdl = instance->mdl;
    size_t n = instance->mdl->rest.matrices.size();
    pose->current.matrices.assign(n, mat34_identity);
    pose->previous.matrices.assign(n, mat34_identity);
    return pose;
}

void model_pose_free(model_pose* pose) { delete pose; }

void model_instance_set_matrix(model_instance* instance, const mat34* world) { instance->world = *world; }

// A rigid model counts as 1 however deep its parts nest. For a skinned model the root counts 1, so
// root, child and grandchild give 3; without a root the result is 0.
int model_hierarchy_depth(const model_instance* instance)
{
    const model* m = instance->mdl;
    if (m->type == model_type::rigid)
        return 1;
    struct depth_walk {
        static int of(const model_bone* bone, int d)
        {
            int best = d;
            for (const model_bone* child : bone->children)
                best = std::max(best, of(child, d + 1));
            return best;
        }
    };
    return m->root_bone ? depth_walk::of(m->root_bone, 1) : 0;
}

void model_bone_matrices(part_matrix_array* out, const model_bone* bone, bone_callback cb, int data,
                         const mat34* parent, const part_matrix_array* local, int depth)
{
    mat34 b;
    mat34_mul(b, (*local)[bone->index], *parent);
    // Children inherit b, not the callback's matrix, so a callback changes its own bone without
    // moving the subtree.
    for (const model_bone* child : bone->children)
        model_bone_matrices(out, child, cb, data, &b, local, depth + 1);
    if (cb) {
        mat34 k;
        cb(&k, depth, data);
        mat34_mul((*out)[bone->index], k, b);
    } else {
        (*out)[bone->index] = b;
    }
}

namespace {

void rigid_part_matrices(part_matrix_array* out, const mesh* part, const mat34& parent,
                         const part_matrix_array& local)
{
    // The parent's entry must be complete before the recursion, because the children read it
    // through this reference.
    mat34& m = (*out)[part->index];
    mat34_mul(m, local[part->index], parent);
    for (const mesh* child : part->children)
        rigid_part_matrices(out, child, m, local);
}

}  // namespace

// The instance must be of the pose's model, since its local matrices are read by that model's
// indices. A model without a root leaves current as it was.
void model_pose_update(model_pose* pose, const model_instance* instance)
{
    pose->world = instance->world;
    const model* m = pose->mdl;
    if (m->type == model_type::rigid) {
        if (m->root_part)
            rigid_part_matrices(&pose->current, m->root_part, pose->world, instance->local);
    } else if (m->root_bone) {
        model_bone_matrices(&pose->current, m->root_bone, nullptr, 0, &pose->world, &instance->local, 0);
    }
}

void model_pose_swap(model_pose* pose, float frame_time)
{
    pose->frame_time = frame_time;
    // Exchanges the arrays without copying matrices. Until the next update, current holds the
    // older of the two frames.
    std::swap(pose->current, pose->previous);
}

// Makes both frames equal, so a body that was just placed shows no velocity from its jump.
void model_pose_save_previous(model_pose* pose) { pose->previous = pose->current; }

// Searched in array order; the result is the part's (pre-order) index,
// which the pose arrays use.
int model_find_part(const model* m, const char* name)
{
    // An empty name matches the first entry in array order, whatever its index.
    for (const mesh& part : m->parts)
        if (name[0] == '\0' || strcasecmp(part.name, name) == 0)
            return part.index;
    return -1;
}

int model_find_bone(const model* m, const char* name)
{
    for (const model_bone& bone : m->bones)
        if (name[0] == '\0' || strcasecmp(bone.name, name) == 0)
            return bone.index;
    return -1;
}

int model_pose_find_part(const model_pose* pose, const char* name)
{
    return pose->mdl->type == model_type::rigid ? model_find_part(pose->mdl, name)
                                                : model_find_bone(pose->mdl, name);
}

int model_pose_part_count(const model_pose* pose) { return pose->current.count(); }

// Returns 0 and leaves out untouched when no part has the name.
int model_pose_part_matrix(mat34* out, const model_pose* pose, const char* name)
{
    int i = model_pose_find_part(pose, name);
    if (i < 0)
        return 0;
    *out = pose->current[i];
    return 1;
}

void model_pose_part_matrix_at(mat34* out, const model_pose* pose, int i) { *out = pose->current[i]; }

// Measures the movement of the part's origin only; rotation about it does not count. A move in x
// from 2.0 to 2.5 with frame_time 0.05 gives 10.
void model_pose_part_velocity(vec3* out, const model_pose* pose, int i)
{
    const mat34& c = pose->current[i];
    const mat34& p = pose->previous[i];
    float k = 1.0f / pose->frame_time;
    *out = {(c.m[3][0] - p.m[3][0]) * k, (c.m[3][1] - p.m[3][1]) * k, (c.m[3][2] - p.m[3][2]) * k};
}

// Part indices count in pre-order; the sphere table is in array order.
void model_part_sphere(collision_shape* shape, const model_pose* pose, int i)
{
    const model* m = pose->mdl;
    // With part_index {0, 2, 1}, part 2 takes part_spheres[1]. The sphere is passed on as stored,
    // without the pose's matrices.
    for (size_t j = 0; j < m->part_index.size(); ++j)
        if (m->part_index[j] == i) {
            shape_init_sphere(shape, m->part_spheres[j].centre, m->part_spheres[j].radius);
            return;
        }
    graceful_exitf("ERROR: model %s has no part %d", escaped_text(m->name).c_str(), i);
}

// Fills two boxes in one pass, one for each matrix. Only the stored vertex positions are used, not
// the instance's local matrices; without vertices both boxes stay inverted.
void model_instance_bounds(vec3* low1, vec3* high1, vec3* low2, vec3* high2, const model_instance* instance,
                           const mat34* m1, const mat34* m2)
{
    *low1 = *low2 = {1e37f, 1e37f, 1e37f};
    *high1 = *high2 = {-1e37f, -1e37f, -1e37f};
    auto widen = [](vec3* low, vec3* high, const vec3& p) {
        *low = {std::fmin(low->x, p.x), std::fmin(low->y, p.y), std::fmin(low->z, p.z)};
        *high = {std::fmax(high->x, p.x), std::fmax(high->y, p.y), std::fmax(high->z, p.z)};
    };
    auto add = [&](const vec3& p) {
        vec3 a, b;
        mat34_transform_point(a, p, *m1);
        mat34_transform_point(b, p, *m2);
        widen(low1, high1, a);
        widen(low2, high2, b);
    };
    const model* m = instance->mdl;
    if (m->type == model_type::rigid) {
        for (const mesh& part : m->parts)
            for (const mesh_vertex& v : part.vertices)
                add(v.position);
    } else {
        for (const skinned_vertex& v : m->vertices)
            add(v.rest);
    }
}
