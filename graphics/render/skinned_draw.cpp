// Skinned model drawing.

#include "core/maths.h"
#include "graphics/render/skinned_draw.h"

#include <cmath>

#include "graphics/models/material.h"
#include "graphics/models/model.h"
#include "graphics/models/models_state.h"
#include "graphics/render/clip_corners.h"
#include "graphics/raster/raster_interface.h"
#include "graphics/render/front_end.h"
#include "graphics/render/frustum.h"
#include "graphics/render/portals.h"
#include "graphics/render/render_state.h"

namespace {

// Draws a skinned model with bone matrices that lead straight to eye space, so culling, vertex
// positions, normals and the back-face test all work with the eye at the origin. The whole model's
// vertices are moved first, then its normals are updated, and only then are the visible bones'
// triangles drawn, because each step reads what the one before wrote into the shared vertices. The
// clipping flag, the current material and the polygon normal are shared state, set before a
// triangle is emitted.
bool model_clipping = true;

void normalize(vec3& v)
{
    float len = std::sqrt(vdot(v, v));
    if (len > 0)
        v = {v.x / len, v.y / len, v.z / len};
}

// Sums the cross products of the edges to each neighbour pair, so a larger face pulls the normal
// harder. The neighbours' eye positions must already belong to this draw.
void linked_normal_update(skinned_vertex* v, const mat34& m)
{
    vertex_normal* n = v->normal;
    vec3 s{0, 0, 0};
    for (const normal_link::pair& p : n->link->pairs) {
        vec3 c = vcross(vsub(p.previous->eye, v->eye), vsub(p.next->eye, v->eye));
        s = {s.x + c.x, s.y + c.y, s.z + c.z};
    }
    // Without a positive weight the neighbours alone decide; otherwise the rotated rest normal
    // joins the sum.
    if (n->link->weight <= 0) {
        n->eye = s;
    } else {
        vec3 r;
        mat34_rotate_vector(r, n->rest, m);
        n->eye = {r.x + s.x, r.y + s.y, r.z + s.z};
    }
    normalize(n->eye);
}

void skinned_triangle_emit(bone_corner corners[3])
{
    if (models.current_material.reflection_kind != 0) {
        vec3 pn{raster.polygon.normal[0], raster.polygon.normal[1], raster.polygon.normal[2]};
        for (int i = 0; i < 3; ++i) {
            skinned_vertex* sv = corners[i].vertex;
            // From the vertex back to the eye, which is the origin of eye space.
            vec3 v{-sv->eye.x, -sv->eye.y, -sv->eye.z};
            vec3 n = (models.current_material.smooth && sv->normal) ? sv->normal->eye : pn;
            vec3 r;
            vec3_split_scale(r, v, n, 1.0f, -1.0f);
            normalize(r);
            vec3 w;
            // Turned to world space, so the mapped image follows the world and not the turning
            // camera.
            mat34_rotate_vector(w, r, render.camera_to_world);
            // Rounding can leave a unit vector's y just past 1, where asin gives NaN.
            float y = std::fmax(-1.0f, std::fmin(1.0f, w.y));
            // Both angles map to 0..1: direction (0, 0, 1) gives u 0.5 and v 0.5, and (1, 0, 0)
            // gives u 0.75.
            corners[i].u = (std::atan2(w.x, w.z) / PI + 1.0f) * 0.5f;
            corners[i].v = (std::asin(y) * 2.0f / PI + 1.0f) * 0.5f;
        }
    }
    if (model_clipping) {
        clip_polygon_uv(3, corners, skinned_fan_draw, render.frustum.plane_count, render.frustum.planes);
    } else {
        const bone_corner* tri[3] = {&corners[0], &corners[1], &corners[2]};
        draw_triangle(tri);
    }
}

}  // namespace

void skinned_clipping_enable(bool on) { model_clipping = on; }

void bone_matrices_eval(part_matrix_array* out, const model_bone* bone, void (*callback)(mat34*, int, int),
                        int data, const mat34* parent, const part_matrix_array* local, int depth)
{
    model_bone_matrices(out, bone, callback, data, parent, local, depth);
}

int bone_sphere_test(const model_bone* bone, const mat34& m)
{
    // A bone without a sphere counts as outside: its own triangles are not drawn, though its
    // vertices still move.
    if (bone->sphere_radius == 0.0f)
        return 1;
    vec3 c;
    mat34_transform_point(c, bone->sphere_centre, m);
    // The radius follows the matrix's scale with a 5% margin: radius 2 at scale 1.5 is tested as
    // 3.15.
    return sphere_frustum_side(c, bone->sphere_radius * 1.05f * mat34_row_length(m));
}

void skinned_model_draw(model_instance* inst)
{
    const model* mdl = inst->mdl;
    if (!mdl || mdl->type != model_type::skinned || !mdl->root_bone)
        return;
    int bones = mdl->bone_count();
    if (inst->local.count() < bones)
        return;
    if (inst->work.count() < bones)
        inst->work.matrices.resize(bones);
    mat34 e;
    mat34_mul(e, inst->world, render.eye_matrix);
    bone_matrices_eval(&inst->work, mdl->root_bone, inst->callback, inst->callback_data, &e, &inst->local, 0);

    std::vector<int> side(bones);
    bool any = false;
    for (int b = 0; b < bones; ++b) {
        const model_bone& bone = mdl->bones[b];
        side[b] = bone_sphere_test(&bone, inst->work[bone.index]);
        any = any || side[b] != 1;
    }
    if (!any)
        return;

    // Bones outside the view are moved too, since a visible bone's triangles and linked normals
    // can point to their vertices.
    for (const model_bone& bone : mdl->bones) {
        const mat34& m = inst->work[bone.index];
        for (int k = 0; k < bone.own_vertex_count; ++k) {
            skinned_vertex* v = bone.first_own_vertex + k;
            mat34_transform_point(v->eye, v->rest, m);
            v->projected = nullptr;
        }
    }
    // A separate loop, because a linked normal can read neighbours that belong to a later bone.
    for (const model_bone& bone : mdl->bones) {
        const mat34& m = inst->work[bone.index];
        float s = mat34_row_length(m);
        // Takes the bone's scale out of the rotated normal; a zero scale gives a zero normal
        // instead of a division by zero.
        float k = s > 0 ? 1.0f / s : 0.0f;
        for (int i = 0; i < bone.own_vertex_count; ++i) {
            skinned_vertex* v = bone.first_own_vertex + i;
            vertex_normal* n = v->normal;
            if (!n)
                continue;
            n->shade = nullptr;
            if (n->link) {
                linked_normal_update(v, m);
            } else {
                vec3 r;
                mat34_rotate_vector(r, n->rest, m);
                n->eye = {r.x * k, r.y * k, r.z * k};
            }
        }
    }

    for (int b = 0; b < bones; ++b) {
        if (side[b] == 1)
            continue;
        // A bone wholly inside the planes skips the clipper; only a crossing one (2) needs it.
        model_clipping = side[b] != 0;
        for (const bone_triangle& t : mdl->bones[b].triangles) {
            if (!(t.mat.flags & MATERIAL_DRAWN))
                continue;
            const vec3 &p1 = t.corners[0].vertex->eye, &p2 = t.corners[1].vertex->eye,
                       &p3 = t.corners[2].vertex->eye;
            vec3 n = vcross(vsub(p1, p2), vsub(p3, p2));
            // Keeps faces turned to the eye: p1 (0, 1, 5), p2 (0, 0, 5), p3 (1, 0, 5) give n (0,
            // 0, -1) and a product of -5. Edge-on and zero-area triangles give 0 and are dropped.
            if (!(vdot(n, p1) < 0))
                continue;
            material_set_current_full(&t.mat);
            if (!models.current_material.smooth)
                normalize(n);
            raster.polygon.normal[0] = n.x;
            raster.polygon.normal[1] = n.y;
            raster.polygon.normal[2] = n.z;
            // A copy, because environment mapping overwrites u and v and the model's own corners
            // must keep theirs.
            bone_corner corners[3] = {t.corners[0], t.corners[1], t.corners[2]};
            skinned_triangle_emit(corners);
        }
    }
}
