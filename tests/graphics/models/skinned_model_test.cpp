// Skinned models: bones, fusing across bones in the bind pose, normals.
#include "tests/graphics/models/model_fixture.h"

namespace {

// Builds two-bone models with known bind-pose distances. A test writes the files, loads them with
// model_get_instance and a fuse tolerance of 0.05, inspects bones, triangles and vertices, and
// frees the instance.
class skinned_model_test : public model_test {
protected:
    // Two bones of one triangle each; the lower bone's first vertex lies
    // `gap` along x from the upper bone's first vertex in the bind pose.
    void write_model(const std::string& name, float gap, bool bind_animation)
    {
        // The upper bone is the fuse source and the lower one the target, so a fused corner of the
        // lower triangle points at a vertex that the upper bone owns.
        vrx_object upper;
        upper.name = "upper";
        upper.fuse_source = true;
        upper.vertices = {{v3(0, 0, 0)}, {v3(1, 0, 0)}, {v3(0, 0, -1)}};
        upper.triangles = {{{0, 1, 2}}};
        vrx_object lower;
        lower.name = "lower";
        lower.fuse_target = true;
        // These positions are local to the lower bone. Its part moves them by -1 in y, so the
        // first vertex lands at (gap, 0, 0), exactly gap away from the upper bone's (0, 0, 0). The
        // other two land more than 1 away from every upper vertex and cannot fuse at a tolerance
        // of 0.05.
        lower.vertices = {{v3(gap, 1, 0)}, {v3(0.5f, 2, 0)}, {v3(0.5f, 1, 1)}};
        lower.triangles = {{{0, 1, 2}}};
        lower.materials[0].smooth = true;
        vrx_model m;
        m.objects = {upper, lower};
        vrx_part low{1, translation(0, -1, 0), {}};
        m.root = vrx_part{0, mat34_identity, {low}};
        vrx_write_model(name + ".vrx", m);
        // A file left by an earlier run would give the model a bind pose even when bind_animation
        // is false.
        std::remove((name + "Z.KIP").c_str());
        if (bind_animation) {
            quat identity = kip_rotation_of(mat34_identity);
            // The single key of each bone repeats the part transforms above, so the bind pose and
            // the model's own layout agree.
            kip_write(name + "Z.KIP", 1,
                      {{"upper", {{0, v3(0, 0, 0), identity}}}, {"lower", {{0, v3(0, -1, 0), identity}}}});
        }
    }
};

struct fuse_case {
    const char* name;
    float gap;
    bool bind_animation;
    bool fused;
};

TEST_F(skinned_model_test, child_vertices_fuse_with_their_parents_within_the_tolerance)
{
    // The tolerance is 0.05: a gap of 0.04 fuses and 0.06 does not. The last case repeats 0.04
    // without the animation file and expects no fusing, so distance alone is not enough.
    const fuse_case cases[] = {
        {"fuse04", 0.04f, true, true},
        {"fuse06", 0.06f, true, false},
        {"nobind", 0.04f, false, false},
    };
    for (const fuse_case& c : cases) {
        SCOPED_TRACE(c.name);
        write_model(c.name, c.gap, c.bind_animation);
        model_instance* instance = model_get_instance(c.name, 0.05f);
        const model* m = instance->mdl;
        ASSERT_EQ(m->type, model_type::skinned);
        ASSERT_EQ(m->bone_count(), 2);
        EXPECT_STREQ(m->bones[0].name, "upper");
        EXPECT_EQ(m->bones[1].parent, &m->bones[0]);
        EXPECT_EQ(model_hierarchy_depth(instance), 2);
        // Each bone brings three vertices. Fusing shares one of them, which leaves 3 + 2 = 5.
        EXPECT_EQ(m->vertex_count(), c.fused ? 5 : 6);
        const model_bone& lower = m->bones[1];
        ASSERT_EQ(lower.triangle_count(), 1);
        const bone_triangle& t = lower.triangles[0];
        // Fusing redirects the corner itself to the parent's vertex, and the corner keeps its
        // place in the triangle.
        EXPECT_EQ(t.corners[0].vertex == m->bones[0].first_own_vertex, c.fused);
        EXPECT_EQ((t.mat.flags & MATERIAL_SPANS_BONES) != 0, c.fused);
        EXPECT_EQ(lower.own_vertex_count, c.fused ? 2 : 3);
        if (c.fused) {
            EXPECT_EQ(t.corners[0].vertex->state, SKINNED_FUSED);
            // This corner still belongs to the lower bone. Its state differs because another
            // corner of its triangle is fused.
            EXPECT_EQ(t.corners[1].vertex->state, SKINNED_SPANNING);
            // Smooth spanning triangle: normals linked to its neighbours.
            ASSERT_NE(t.corners[1].vertex->normal, nullptr);
            ASSERT_NE(t.corners[1].vertex->normal->link, nullptr);
            EXPECT_EQ(t.corners[1].vertex->normal->link->pair_count(), 1);
        }
        // The upper bone's triangle is flat: its own vertices carry no normal.
        EXPECT_EQ(m->bones[0].first_own_vertex[1].normal, nullptr);
        model_instance_free(instance);
    }
}

TEST_F(skinned_model_test, rest_matrices_and_pose_follow_the_bone_tree)
{
    // A gap of 0.5 is ten times the tolerance, and there is no bind animation, so the lower bone
    // keeps all its vertices.
    write_model("skinpose", 0.5f, false);
    model_instance* instance = model_get_instance("skinpose", 0.05f);
    expect_matrix_near(instance->mdl->rest[1], translation(0, -1, 0));
    mat34 world = translation(0, 0, 5);
    model_instance_set_matrix(instance, &world);
    model_pose* pose = model_pose_new(instance);
    model_pose_update(pose, instance);
    mat34 out;
    // The bone is named "lower" in the model, so the lookup must ignore case. The result combines
    // the instance's (0, 0, 5) with the bone's (0, -1, 0).
    ASSERT_EQ(model_pose_part_matrix(&out, pose, "LOWER"), 1);
    expect_matrix_near(out, translation(0, -1, 5));
    // Unsmoothed lower triangle of its own: a smooth normal of unit length.
    const model_bone& lower = instance->mdl->bones[1];
    const vertex_normal* n = lower.first_own_vertex[0].normal;
    ASSERT_NE(n, nullptr);
    EXPECT_NEAR(vec3_length(n->rest), 1.0f, 1e-5f);
    EXPECT_GT(instance->mdl->sphere_radius, 0.0f);
    model_pose_free(pose);
    model_instance_free(instance);
}

TEST_F(skinned_model_test, close_vertices_of_a_bone_weld_and_degenerate_triangles_are_dropped)
{
    vrx_object upper;
    upper.name = "upper";
    upper.fuse_source = true;
    // Vertex 3 lies about 0.0035 from vertex 0 and welds to it, so five vertices become four. The
    // second triangle, 3 4 1, then starts at the bone's first vertex.
    upper.vertices = {
        {v3(0, 0, 0)}, {v3(1, 0, 0)}, {v3(0, 0, -1)}, {v3(0.002f, 0.002f, 0.002f)}, {v3(1, 0, -1)}};
    upper.triangles = {{{0, 1, 2}}, {{3, 4, 1}}};
    vrx_object lower;
    lower.name = "lower";
    // The first two vertices are 0.001 apart and weld. The only triangle is left with two equal
    // corners and is dropped.
    lower.vertices = {{v3(0, 1, 0)}, {v3(0.001f, 1, 0)}, {v3(0, 1, 1)}};
    lower.triangles = {{{0, 1, 2}}};
    vrx_model m;
    m.objects = {upper, lower};
    m.root = vrx_part{0, mat34_identity, {vrx_part{1, translation(0, -1, 0), {}}}};
    vrx_write_model("weld.vrx", m);
    model_instance* instance = model_get_instance("weld", 0.05f);
    const model* mdl = instance->mdl;
    EXPECT_EQ(mdl->bones[0].triangle_count(), 2);
    EXPECT_EQ(mdl->bones[0].own_vertex_count, 4);
    EXPECT_EQ(mdl->bones[0].triangles[1].corners[0].vertex, mdl->bones[0].first_own_vertex);
    // With no triangle left, the bone keeps no vertices either, not even the distant (0, 1, 1).
    // Its vertex pointer is null, so code that walks a bone must go by the count.
    const model_bone& empty = mdl->bones[1];
    EXPECT_EQ(empty.triangle_count(), 0);
    EXPECT_EQ(empty.own_vertex_count, 0);
    EXPECT_EQ(empty.first_own_vertex, nullptr);
    EXPECT_EQ(empty.sphere_radius, 0.0f);
    EXPECT_EQ(mdl->vertex_count(), 4);
    model_instance_free(instance);
}

}  // namespace
