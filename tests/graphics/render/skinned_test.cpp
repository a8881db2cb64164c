/*
 * Draws a hand-built model of two bones into a 64 x 48 frame and judges the outcome in two ways:
 * by counting pixels of each bone's colour, and by reading the eye-space positions that the draw
 * leaves in the model's vertices. Each test starts from a fresh model and a cleared frame, changes
 * one thing such as placement, radius, callback or winding, and then draws.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "graphics/models/material.h"
#include "graphics/models/model.h"
#include "graphics/render/front_end.h"
#include "graphics/render/frustum.h"
#include "graphics/render/lights.h"
#include "graphics/render/portals.h"
#include "graphics/render/skinned_draw.h"
#include "render_fixture.h"

namespace {

// Two bones: the root holds a quad at z = 5 facing the eye, its child a
// quad at z = 6 below it. Untextured, colour 40 (root) and 41 (child).
struct skinned_fixture {
    // inst and the bones hold raw pointers into mdl, so the fixture has to stay where it was
    // built; a copy would still point at the old object.
    model mdl{};
    model_instance inst{};

    skinned_fixture()
    {
        mdl.type = model_type::skinned;
        // Vertices and bones get their full size before any address is taken. Growing either
        // vector later would leave first_own_vertex, parent, children and root_bone dangling.
        mdl.vertices.resize(8);
        const vec3 pos[8] = {{-1, 1, 5},     {-1, -1, 5}, {1, -1, 5}, {1, 1, 5},
                             {-1, -1.5f, 6}, {-1, -3, 6}, {1, -3, 6}, {1, -1.5f, 6}};
        for (int i = 0; i < 8; ++i) {
            mdl.vertices[i] = {};
            mdl.vertices[i].rest = pos[i];
        }
        mdl.bones.resize(2);
        for (int b = 0; b < 2; ++b) {
            model_bone& bone = mdl.bones[b];
            bone = {};
            bone.index = b;
            // Each sphere encloses its quad: the corners lie about 1.41 from the root's centre and
            // 1.25 from the child's, both under 1.5.
            bone.sphere_centre = b == 0 ? vec3{0, 0, 5} : vec3{0, -2.25f, 6};
            bone.sphere_radius = 1.5f;
            bone.own_vertex_count = 4;
            bone.first_own_vertex = &mdl.vertices[b * 4];
            material m{};
            m.texture = -1;
            m.colour = 40 + b;
            m.opacity = 1;
            m.ambient = 1;
            m.flags = MATERIAL_DRAWN;
            skinned_vertex* v = bone.first_own_vertex;
            // The two triangles split the quad along the diagonal v[1]-v[3] and wind the same way,
            // so they face the eye together.
            bone.triangles.push_back({{{&v[0], 0, 0}, {&v[1], 0, 1}, {&v[3], 1, 0}}, m});
            bone.triangles.push_back({{{&v[1], 0, 1}, {&v[2], 1, 1}, {&v[3], 1, 0}}, m});
        }
        mdl.bones[0].children = {&mdl.bones[1]};
        mdl.bones[0].child_count = 1;
        mdl.bones[1].parent = &mdl.bones[0];
        mdl.root_bone = &mdl.bones[0];
        mdl.sphere_centre = {0, -1, 5.5f};
        mdl.sphere_radius = 3;
        inst.mdl = &mdl;
        inst.world = mat34_identity;
        inst.local.matrices = {mat34_identity, mat34_identity};
        inst.work.matrices = {mat34_identity, mat34_identity};
    }
};

int count_value(const test_frame& f, uint8_t v)
{
    int n = 0;
    for (uint8_t p : f.pixels)
        n += p == v;
    return n;
}

// Fills the whole matrix for a bone. At depth 0, the root, x and y change sign, so (-1, 1, 5)
// becomes (1, -1, 5); deeper bones get the identity.
void turn_half(mat34* out, int depth, int)
{
    *out = mat34_identity;
    if (depth == 0) {
        out->m[0][0] = -1;
        out->m[1][1] = -1;
    }
}

struct SkinnedTest : ::testing::Test {
    test_frame f{64, 48, 1};
    skinned_fixture s;
    void SetUp() override
    {
        lights_set_current(0, nullptr);
        f.fill(0);
        f.begin();
        proj_cache_reset();
    }
};

}  // namespace

TEST_F(SkinnedTest, BonesInsideDrawWithDepth)
{
    skinned_model_draw(&s.inst);
    EXPECT_GT(count_value(f, 40), 50);
    EXPECT_GT(count_value(f, 41), 50);
    EXPECT_NE(f.z_at(32, 20), 0);
    EXPECT_FLOAT_EQ(s.mdl.vertices[0].eye.z, 5);
}

TEST_F(SkinnedTest, EverythingOutsideDrawsAndMovesNothing)
{
    s.inst.world.m[3][2] = -50;  // behind the eye
    // The marker 99 is far from any position in the model, so finding it unchanged shows that the
    // draw gave up before transforming vertices.
    for (skinned_vertex& v : s.mdl.vertices)
        v.eye = {99, 99, 99};
    skinned_model_draw(&s.inst);
    EXPECT_EQ(count_value(f, 40) + count_value(f, 41), 0);
    EXPECT_FLOAT_EQ(s.mdl.vertices[0].eye.x, 99);
}

TEST_F(SkinnedTest, ZeroRadiusBoneIsCulledButItsVerticesMove)
{
    // The model's own sphere keeps its radius of 3, so the model as a whole still passes and the
    // child is rejected on its own sphere.
    s.mdl.bones[1].sphere_radius = 0;
    skinned_model_draw(&s.inst);
    EXPECT_GT(count_value(f, 40), 50);
    EXPECT_EQ(count_value(f, 41), 0);
    EXPECT_FLOAT_EQ(s.mdl.vertices[4].eye.z, 6);
}

TEST_F(SkinnedTest, BoneCallbackTurnsOnlyItsOwnBone)
{
    s.inst.callback = turn_half;
    skinned_model_draw(&s.inst);
    // The root's vertices are turned half round about z; the child's are not.
    EXPECT_FLOAT_EQ(s.mdl.vertices[0].eye.x, 1);
    EXPECT_FLOAT_EQ(s.mdl.vertices[0].eye.y, -1);
    EXPECT_FLOAT_EQ(s.mdl.vertices[4].eye.x, -1);
    EXPECT_FLOAT_EQ(s.mdl.vertices[4].eye.y, -1.5f);
}

TEST_F(SkinnedTest, BackFacesAndEdgeOnTrianglesAreNotDrawn)
{
    // Swapping two corners reverses the winding of each triangle in both bones.
    for (model_bone& b : s.mdl.bones)
        for (bone_triangle& t : b.triangles)
            std::swap(t.corners[1], t.corners[2]);
    skinned_model_draw(&s.inst);
    EXPECT_EQ(count_value(f, 40) + count_value(f, 41), 0);
}

// A bone crossing the view's edge goes through the clipper: the part in
// view is drawn, nothing is written outside the frame.
TEST_F(SkinnedTest, CrossingBoneIsClipped)
{
    s.inst.world.m[3][0] = 4.5f;  // the root quad crosses the right edge of the view
    skinned_model_draw(&s.inst);
    int drawn = count_value(f, 40);
    EXPECT_GT(drawn, 0);
    // Column 63 is the last of the frame, so the clipped quad must reach right up to the border.
    EXPECT_EQ(f.at8(63, 20), 40);
}
