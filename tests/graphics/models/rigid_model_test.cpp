// Rigid models: parts in pre-order with their rest matrices, poses.
#include <cstring>

#include "tests/graphics/models/model_fixture.h"
#include "world/physics/shape.h"
#include "graphics/models/models_state.h"

namespace {

// The tests share one small robot, write it as a model file and load it through the model cache.
// Each test frees the instances it gets, and a pose is freed before the instance it was made from.
class rigid_model_test : public model_test {
protected:
    // hull at the root; arm (with a hand) and leg below it.
    vrx_model robot()
    {
        vrx_model m;
        // The objects are listed in another order than the tree visits them. A loader that
        // numbered parts by object would put hand first and fail.
        m.objects = {box_object("hand", v3(0, 0, 0), v3(0.5f, 0.5f, 0.5f), false),
                     box_object("hull", v3(-1, -1, -1), v3(1, 1, 1), false),
                     box_object("arm", v3(0, 0, 0), v3(2, 0.5f, 0.5f), false),
                     box_object("leg", v3(0, -2, 0), v3(0.5f, 0, 0.5f), false)};
        // A part holds its object's index, its matrix relative to the parent and its children.
        // Children are copied in by value, so hand has to be complete before arm, and arm and leg
        // before the root.
        vrx_part hand{0, translation(2, 0, 0), {}};
        vrx_part arm{2, rotation_y(0.5f, {1, 0, 0}), {hand}};
        vrx_part leg{3, translation(0, -1, 0), {}};
        m.root = vrx_part{1, translation(0, 3, 0), {arm, leg}};
        return m;
    }
};

TEST_F(rigid_model_test, parts_come_in_pre_order_with_their_rest_matrices)
{
    vrx_write_model("robot.vrx", robot());
    model_instance* instance = model_get_instance("robot", 0.05f);
    const model* m = instance->mdl;
    ASSERT_EQ(m->type, model_type::rigid);
    // Stops the test on a wrong count, because the loop below indexes four parts.
    ASSERT_EQ(m->part_count, 4);
    const char* names[] = {"hull", "arm", "hand", "leg"};
    const mat34 rest[] = {translation(0, 3, 0), rotation_y(0.5f, {1, 0, 0}), translation(2, 0, 0),
                          translation(0, -1, 0)};
    for (int i = 0; i < 4; ++i) {
        EXPECT_STREQ(m->parts[i].name, names[i]);
        EXPECT_EQ(m->parts[i].index, i);
        // In this file the parts are stored in pre-order, so position and part index agree; a
        // later test covers a file where they do not.
        EXPECT_EQ(m->part_index[i], i);
        // Rest matrices are relative to the parent: hand keeps its plain shift of 2 along x, with
        // nothing of arm or hull in it. A new instance starts with the same matrices.
        expect_matrix_near(m->rest[i], rest[i]);
        expect_matrix_near(instance->local[i], rest[i]);
        // Six nodes, one for each face plane of the box.
        EXPECT_EQ(m->parts[i].node_count(), 6);
    }
    EXPECT_EQ(m->root_part, &m->parts[0]);
    EXPECT_EQ(m->parts[1].parent, &m->parts[0]);
    EXPECT_EQ(m->parts[2].parent, &m->parts[1]);
    EXPECT_EQ(m->parts[0].child_count, 2);
    EXPECT_EQ(model_hierarchy_depth(instance), 1);
    model_instance_free(instance);
}

TEST_F(rigid_model_test, pose_update_composes_local_matrices_down_the_tree)
{
    vrx_write_model("robot.vrx", robot());
    model_instance* instance = model_get_instance("robot", 0.05f);
    mat34 world = rotation_y(1.0f, {5, 0, 0});
    model_instance_set_matrix(instance, &world);
    model_pose* pose = model_pose_new(instance);
    model_pose_update(pose, instance);
    mat34 hull, arm, hand, leg;
    // The part's own matrix comes first and the parent's second. The tree is worked from the root
    // down, since arm and leg need the finished hull and hand needs the finished arm.
    mat34_mul(hull, translation(0, 3, 0), world);
    mat34_mul(arm, rotation_y(0.5f, {1, 0, 0}), hull);
    mat34_mul(hand, translation(2, 0, 0), arm);
    mat34_mul(leg, translation(0, -1, 0), hull);
    mat34 out;
    // The part is stored as hand, so the lookup by name ignores case.
    ASSERT_EQ(model_pose_part_matrix(&out, pose, "HAND"), 1);
    expect_matrix_near(out, hand);
    model_pose_part_matrix_at(&out, pose, 0);
    expect_matrix_near(out, hull);
    model_pose_part_matrix_at(&out, pose, 1);
    expect_matrix_near(out, arm);
    model_pose_part_matrix_at(&out, pose, 3);
    expect_matrix_near(out, leg);
    EXPECT_EQ(model_pose_part_count(pose), 4);

    // An unknown name returns 0 and must leave the caller's matrix as it was, so the matrix starts
    // with a value that can be recognised.
    mat34 untouched = translation(9, 9, 9);
    EXPECT_EQ(model_pose_part_matrix(&untouched, pose, "tail"), 0);
    expect_matrix_near(untouched, translation(9, 9, 9));
    EXPECT_EQ(model_pose_find_part(pose, ""), 0);
    EXPECT_EQ(model_pose_find_part(pose, "tail"), -1);

    // A move of 0.1 along x between two updates 0.05 s apart: speed 2.
    model_pose_swap(pose, 0.05f);
    mat34 moved = world;
    moved.m[3][0] += 0.1f;
    model_instance_set_matrix(instance, &moved);
    model_pose_update(pose, instance);
    vec3 velocity;
    // Part 2 is hand. Shifting the whole robot moves it by the same 0.1 along x, so 0.1 / 0.05
    // gives 2, and y stays at 0.
    model_pose_part_velocity(&velocity, pose, 2);
    EXPECT_NEAR(velocity.x, 2, 1e-3f);
    EXPECT_NEAR(velocity.y, 0, 1e-3f);
    model_pose_free(pose);
    model_instance_free(instance);
}

TEST_F(rigid_model_test, instances_of_one_name_share_the_model_whatever_the_case)
{
    vrx_write_model("robot.vrx", robot());
    model_instance* a = model_get_instance("robot", 0.05f);
    model_instance* b = model_get_instance("ROBOT", 0.05f);
    EXPECT_EQ(a->mdl, b->mdl);
    // The second spelling must find the first entry and not add one of its own.
    EXPECT_EQ(models.cache_count, 1);
    EXPECT_NE(&a->local, &b->local);
    model_instance_free(a);
    model_instance_free(b);
}

// An object placed after its child level: file order differs from
// pre-order, and part spheres are found by part index.
TEST_F(rigid_model_test, part_spheres_follow_part_indices_when_the_file_order_differs)
{
    vrx_model m = robot();
    std::string text = vrx_model_text(m);
    // Move "object hull" below its children's levels.
    size_t at = text.find("object hull\r\n");
    // If the line were not in the text, find would give npos and erase would throw, so a change in
    // the text's layout fails here and does not go unnoticed.
    text.erase(at, std::strlen("object hull\r\n"));
    // The pattern runs up to modelend, so it matches the end of the outermost levels and not the
    // similar end of a child's level.
    size_t end = text.rfind("clumpend\r\ntransformend\r\nclumpend\r\nmodelend");
    text.insert(end, "object hull\r\n");
    asset_file_write("robot2.vrx", text);
    model_instance* instance = model_get_instance("robot2", 0.05f);
    const model* mdl = instance->mdl;
    EXPECT_STREQ(mdl->parts[0].name, "arm");
    // The position in parts follows the file, while index follows the tree: arm is stored first
    // but is still part 1. Code that takes a part index must not use it as a position in parts.
    EXPECT_EQ(mdl->parts[0].index, 1);
    EXPECT_EQ(model_find_part(mdl, "hull"), 0);
    model_pose* pose = model_pose_new(instance);
    collision_shape shape{};
    model_part_sphere(&shape, pose, 0);
    // Part 0 must be hull, whose box reaches 1 from its centre on each axis, giving a radius of
    // sqrt(1 + 1 + 1).
    EXPECT_NEAR(shape.sphere.radius, std::sqrt(3.0f), 1e-5f);
    model_part_sphere(&shape, pose, 1);
    // Part 1 is arm: its box runs from 0 to 2 in x, so the centre is at 1. Hull's centre would be
    // at 0, which tells the two apart.
    EXPECT_NEAR(shape.sphere.centre.x, 1.0f, 1e-5f);
    model_pose_free(pose);
    model_instance_free(instance);
}

TEST_F(rigid_model_test, a_fuse_target_alone_keeps_a_model_rigid)
{
    vrx_model m = robot();
    // Marks hand as a target with no other fuse setting in the model; that must not change the
    // model's type.
    m.objects[0].fuse_target = true;
    vrx_write_model("robot.vrx", m);
    model_instance* instance = model_get_instance("robot", 0.05f);
    EXPECT_EQ(instance->mdl->type, model_type::rigid);
    model_instance_free(instance);
}

TEST_F(rigid_model_test, instance_bounds_take_every_part_in_its_own_coordinates)
{
    vrx_write_model("robot.vrx", robot());
    model_instance* instance = model_get_instance("robot", 0.05f);
    vec3 l1, h1, l2, h2;
    mat34 shift = translation(10, 0, 0);
    // Gives two boxes, one for each matrix passed in, so the first is the plain box and the second
    // is moved by 10 along x.
    model_instance_bounds(&l1, &h1, &l2, &h2, instance, &mat34_identity, &shift);
    // The lowest point is leg's own -2. With its place in the tree it would be 3 - 1 - 2 = 0, so
    // the rest matrices are left out.
    EXPECT_FLOAT_EQ(l1.y, -2);
    EXPECT_FLOAT_EQ(h1.x, 2);
    // Hull gives the low end, -1 + 10 = 9, and arm the high end, 2 + 10 = 12.
    EXPECT_FLOAT_EQ(l2.x, 9);
    EXPECT_FLOAT_EQ(h2.x, 12);
    model_instance_free(instance);
}

}  // namespace
