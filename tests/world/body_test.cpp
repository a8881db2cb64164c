// Bodies, BODY_OBJECT and EDIT_OBJECT: scale rules, sprite matrices, the
// bulge table, sub-objects, poses, contacts, the EDIT_OBJECT zone box and
// its report line, height-field waves.
#include <bit>
#include <cmath>
#include <fstream>
#include <string>

#include "core/oat.h"
#include "graphics/models/model.h"
#include "tests/support/exit_trap.h"
#include "tests/world/body_fixture.h"
#include "world/actions/message.h"
#include "world/bodies/body_object.h"
#include "world/bodies/height_field.h"
#include "world/draw_frame.h"
#include "world/objects/activation.h"
#include "world/physics/contact.h"
#include "world/physics/room_physics.h"
#include "world/rooms/room.h"
#include "world/world.h"

namespace {

const char* const PROP = "OBJECT_TYPE BODY_OBJECT\nBODY PROP\nBODY_VISIBLE TRUE\nBODY_COLLIDE FALSE\n"
                         "BODY_BOUNDS_COLLIDE FALSE\nBODY_SPHERE_COLLIDE FALSE\n";

class bodies : public body_test {
protected:
    body_object* prop(const std::string& extra = "", const std::string& objstr = AT_ORIGIN,
                      const std::string& type = "BODY_OBJECT")
    {
        std::string attributes = PROP + extra;
        // The first match is the value of OBJECT_TYPE, and 11 is the length of BODY_OBJECT.
        // Another line holding that word must not be put before it.
        attributes.replace(attributes.find("BODY_OBJECT"), 11, type);
        // The cast relies on the object_base being the first member of the record, and on the type
        // in the text being one whose record starts with a body_object.
        return reinterpret_cast<body_object*>(spawn(objstr, attributes));
    }

    void message(body_object* o, int kind, const std::string& text)
    {
        object_message m;
        message_init(&m, kind, scope_of(text));
        // Sent through the object's own table, so the type's handler is tested and not a body
        // function called directly.
        o->base.ops->message(&o->base, &m);
        message_free(&m);
    }

    // Element [0][0] equals the scale only while the local matrix has no rotation, so tests that
    // use this keep their placements unrotated.
    static float drawn_scale(const body& b) { return b.scaled_local.m[0][0]; }
};

// Rows 0 to 2 are the axes and row 3 the position, each with three components, so this compares
// the whole transform.
void expect_matrix_near(const mat34& a, const mat34& b, float tolerance = 1e-4f)
{
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(a.m[r][c], b.m[r][c], tolerance) << "row " << r << " column " << c;
}

struct scale_case {
    const char* objstr;
    const char* extra;
    bool body_object_accepts;
    float uniform;  // the body object's scale when accepted
};

// The placement's scale and BODY_SCALE are multiplied per axis before the check: 0.5 times 3 gives
// the accepted 1.5. A spread of 0.00005 passes and one of 0.001 does not. The accepted value is 2
// to float precision, so it is one of the components and not their mean, which would be about
// 2.0000167.
TEST_F(bodies, only_edit_objects_take_non_uniform_scale)
{
    const scale_case cases[] = {
        {"OBJECT 0 0 0  0 0 0  0 0 0  0 0 0  2 2 2.001", "", false, 0},
        {"OBJECT 0 0 0  0 0 0  0 0 0  0 0 0  2 2 2.00005", "", true, 2},
        {AT_ORIGIN, "BODY_SCALE 1 2 3\n", false, 0},
        {"OBJECT 0 0 0  0 0 0  0 0 0  0 0 0  0.5 0.5 0.5", "BODY_SCALE 3 3 3\n", true, 1.5f},
    };
    for (const scale_case& c : cases) {
        if (c.body_object_accepts) {
            body_object* o = prop(c.extra, c.objstr);
            EXPECT_FLOAT_EQ(o->bdy.scale_ramp.current, c.uniform) << c.objstr;
            EXPECT_FLOAT_EQ(drawn_scale(o->bdy), c.uniform) << c.objstr;
        } else {
            // The refusal ends the program, so the call runs under the exit trap. Only the start
            // of the message is compared; the rest holds the other factors and the places they
            // were read from.
            trapped_exit e = run_to_exit([&] { prop(c.extra, c.objstr); });
            EXPECT_EQ(e.message.rfind("ERROR: NON-UNIFORM SCALE 2.000000 ", 0) == 0 ||
                          e.message.rfind("ERROR: NON-UNIFORM SCALE 1.000000 2.000000 3.000000 for body PROP",
                                          0) == 0,
                      true)
                << e.message;
        }
        body_object* edit = prop(c.extra, c.objstr, "EDIT_OBJECT");
        // An edit object keeps its ramp at 1 even for a uniform scale; its factors go into the
        // world matrix, as the last check of this test shows.
        EXPECT_FLOAT_EQ(edit->bdy.scale_ramp.current, 1.0f) << c.objstr;
        // The flag lives in the world and outlasts the object. If it stayed set after an edit
        // object, the refusals expected from later body objects would no longer be a fair test.
        EXPECT_EQ(world.body_nonuniform_scale_allowed, 0);
    }
    body_object* edit = prop("BODY_SCALE 1 2 3\n", AT_ORIGIN, "EDIT_OBJECT");
    EXPECT_FLOAT_EQ(edit->bdy.world.m[1][1], 2.0f);
    EXPECT_FLOAT_EQ(edit->bdy.world.m[2][2], 3.0f);
}

// A non-uniform scale from a room file names where its two factors were
// read: the placement's line and, when there is one, the BODY_SCALE line.
TEST_F(bodies, a_non_uniform_scale_names_its_files_and_lines)
{
    std::ofstream(folder + "/PLAIN.OAT", std::ios::binary) << PROP;
    std::ofstream(folder + "/BSCALE.OAT", std::ios::binary) << PROP << "BODY_SCALE 1 1 2\n";
    // A model's long name leaves both places whole.
    const std::string long_name(180, 'M');
    std::string long_body = PROP;
    // The first "PROP" in the text is the value of the BODY line, so the long name replaces the
    // model and nothing else.
    long_body.replace(long_body.find("PROP"), 4, long_name);
    std::ofstream(folder + "/LONGB.OAT", std::ios::binary) << long_body << "BODY_SCALE 1 1 2\n";
    const std::string long_message = "ERROR: NON-UNIFORM SCALE 1.000000 1.000000 2.000000 for body " + long_name +
                                     "\nfile SCALED.RAT line 3\nfile LONGB.OAT line 7";
    const struct {
        const char* record;
        const char* message;
    } cases[] = {
        {"    OBJSTR OBJECT 0 0 0  0 0 0  0 0 0  0 0 0  1 2 3\r\n    BASEFILE PLAIN\r\n",
         "ERROR: NON-UNIFORM SCALE 1.000000 2.000000 3.000000 for body PROP\nfile SCALED.RAT line 3"},
        {"    OBJSTR OBJECT 0 0 0  0 0 0  0 0 0  0 0 0  1 1 1\r\n    BASEFILE BSCALE\r\n",
         "ERROR: NON-UNIFORM SCALE 1.000000 1.000000 2.000000 for body PROP\nfile SCALED.RAT line 3\n"
         "file BSCALE.OAT line 7"},
        {"    OBJSTR OBJECT 0 0 0  0 0 0  0 0 0  0 0 0  1 1 1\r\n    BASEFILE LONGB\r\n", long_message.c_str()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        std::ofstream(folder + "/SCALED.RAT", std::ios::binary) << "OBJECTS {\r\n  ? {\r\n"
                                                                << c.record << "  }\r\n}\r\n";
        room* r = add_room("SCALED", {-1, -1, -1}, {1, 1, 1});
        delete r->physics;
        // Cleared as well as deleted, so that room_load and room_list_free don't meet a dangling
        // pointer.
        r->physics = nullptr;
        testing::internal::CaptureStdout();  // the rooms overlap
        EXPECT_FATAL(room_load(r), c.message);
        testing::internal::GetCapturedStdout();
        // The fatal exit leaves the room half loaded. Freeing the list drops ROOMA too, so it is
        // added again for the next case.
        room_list_free();
        add_room("ROOMA", {-100, -100, -100}, {100, 100, 100});
    }
}

// A model not found is named by the BODY line that names it, read from
// the room's record or from its base file, not only by the model's name.
TEST_F(bodies, a_model_not_found_names_its_body_line)
{
    std::string nobody = PROP;
    nobody.replace(nobody.find("PROP"), 4, "NOSUCHB");
    std::ofstream(folder + "/NOBODY.OAT", std::ios::binary) << nobody;
    const struct {
        const char* record;
        const char* message;
    } cases[] = {
        {"    OBJSTR OBJECT 0 0 0  0 0 0  0 0 0  0 0 0  1 1 1\r\n    BASEFILE NOBODY\r\n",
         "ERROR\nNot found:  NOSUCHB.vrx\nfile NOBODY.OAT line 2"},
        {"    OBJSTR OBJECT 0 0 0  0 0 0  0 0 0  0 0 0  1 1 1\r\n    BASEFILE PLAIN\r\n    BODY NOSUCHB\r\n",
         "ERROR\nNot found:  NOSUCHB.vrx\nfile MISSING.RAT line 5"},
    };
    std::ofstream(folder + "/PLAIN.OAT", std::ios::binary) << PROP;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        std::ofstream(folder + "/MISSING.RAT", std::ios::binary) << "OBJECTS {\r\n  ? {\r\n"
                                                                 << c.record << "  }\r\n}\r\n";
        room* r = add_room("MISSING", {-1, -1, -1}, {1, 1, 1});
        delete r->physics;
        r->physics = nullptr;
        testing::internal::CaptureStdout();
        EXPECT_FATAL(room_load(r), c.message);
        testing::internal::GetCapturedStdout();
        room_list_free();
        add_room("ROOMA", {-100, -100, -100}, {100, 100, 100});
    }
}

TEST_F(bodies, scale_messages_ramp_and_never_reach_zero)
{
    body_object* o = prop();
    // The scale starts at 1 and the ramp takes one second to reach 3, so the update of half a
    // second below gives 2.
    message(o, TARGET_BODY, "CONTENTS TARGET_SCALE\nSCALE 1 3 3\nPERIOD 1");
    EXPECT_FLOAT_EQ(o->bdy.scale_ramp.target, 3.0f);  // ties go to the later component
    body_update(&o->bdy, 0.5f, mat34_identity);
    EXPECT_FLOAT_EQ(drawn_scale(o->bdy), 2.0f);
    // No component is above zero, so whichever is picked has to be held at BODY_MIN_SCALE. A scale
    // of zero would flatten the matrix and leave it without an inverse.
    message(o, TARGET_BODY, "CONTENTS TARGET_SCALE\nSCALE -1 -2 0\nPERIOD 0");
    // A period of 0 takes effect at once, held at the smallest scale.
    EXPECT_FLOAT_EQ(drawn_scale(o->bdy), BODY_MIN_SCALE);
    // One more update must not undo the limit, and the world matrix has to carry it as well as the
    // local one.
    body_update(&o->bdy, 0.1f, mat34_identity);
    EXPECT_FLOAT_EQ(o->bdy.world.m[1][1], BODY_MIN_SCALE);
    // Unlike the body's scale, the depth ramp may go all the way to zero.
    message(o, TARGET_BODY, "CONTENTS TARGET_SCALE_DEPTH\nSCALE 0\nPERIOD 2");
    EXPECT_FLOAT_EQ(o->bdy.depth_ramp.target, 0.0f);
    // Nothing is expected of this message but that it is accepted, in contrast to the unknown word
    // after it, which is fatal.
    message(o, TARGET_BODY, "CONTENTS MORPH_ADVANCE");
    EXPECT_FATAL(message(o, TARGET_BODY, "CONTENTS GROW"),
                 "ERROR: \"GROW\" is not a valid Body_Message_Type\nfile BTEST.OAT line 1");
}

// The factor is 1 up to 0, climbs straight to 1.8 at 1, falls straight to 0.15 at 2 and stays
// there. Halfway up is 1 + 0.8 / 2 = 1.4, halfway down is (1.8 + 0.15) / 2 = 0.975.
TEST_F(bodies, bulge_swells_then_shrinks_bones_below_the_depth)
{
    const float table[][2] = {{-1, 1},        {0, 1},     {0.5f, 1.4f}, {1, 1.8f},
                              {1.5f, 0.975f}, {2, 0.15f}, {5, 0.15f}};
    for (const auto& row : table)
        EXPECT_NEAR(bone_bulge_factor(row[0]), row[1], 1e-5f) << row[0];
    mat34 m;
    // The last parameter is an int that carries the bits of a float, so a plain conversion would
    // hand over a wrong value. The factor is looked up at the bone's depth less the ramp: 2 - 2 =
    // 0 gives 1, and 3 - 1 = 2 gives 0.15 below.
    bone_scale_bulge(&m, 2, std::bit_cast<int>(2.0f));  // the ramp at the model's depth
    expect_matrix_near(m, mat34_identity);
    bone_scale_bulge(&m, 3, std::bit_cast<int>(1.0f));  // two levels below it
    EXPECT_FLOAT_EQ(m.m[1][1], 0.15f);
    EXPECT_EQ(m.m[3][0], 0.0f);
    body_object* beast = prop("BODY BEAST\n");
    // The ramp starts at the depth of the model, so bones down to depth 2 look up 0 or less and
    // keep their size until a message lowers the ramp.
    EXPECT_FLOAT_EQ(beast->bdy.depth_ramp.current, 2.0f);
}

TEST_F(bodies, sprite_matrices_face_the_camera_and_keep_upright)
{
    // Looking straight down: the camera's back axis is +y.
    world.camera_to_world = {{{1, 0, 0}, {0, 0, -1}, {0, 1, 0}, {5, 6, 7}}};
    // The facing matrix keeps the camera's right and up rows and negates its back row, so its
    // third row is the view direction. The camera's position (5, 6, 7) must not show up in either
    // matrix.
    sprite_matrices_update();
    expect_matrix_near(world.sprite_matrix_facing, {{{1, 0, 0}, {0, 0, -1}, {0, -1, 0}, {0, 0, 0}}});
    // The fallback keeps the model's up vertical: right from the camera's
    // x axis, then forward = right x up.
    expect_matrix_near(world.sprite_matrix_upright, {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, 0}}});
    // A camera turned a quarter about y and looking level: forward is the
    // view direction, right = up x forward.
    world.camera_to_world = {{{0, 0, -1}, {0, 1, 0}, {1, 0, 0}, {0, 0, 0}}};
    // The back row (1, 0, 0) gives the view direction (-1, 0, 0), and up x forward = (0, 1, 0) x
    // (-1, 0, 0) = (0, 0, 1), the expected right row.
    sprite_matrices_update();
    expect_matrix_near(world.sprite_matrix_upright, {{{0, 0, 1}, {0, 1, 0}, {-1, 0, 0}, {0, 0, 0}}});
    // Looking down at a slant keeps the same upright frame.
    world.camera_to_world = {{{0, 0, -1}, {0.6f, 0.8f, 0}, {0.8f, -0.6f, 0}, {0, 0, 0}}};
    // The view direction is (-0.8, 0.6, 0). Without its y part and at unit length it is again (-1,
    // 0, 0), hence the same matrix as before.
    sprite_matrices_update();
    expect_matrix_near(world.sprite_matrix_upright, {{{0, 0, 1}, {0, 1, 0}, {-1, 0, 0}, {0, 0, 0}}});

    // OFF must mean the same as leaving the line out.
    body_object* off = prop("BODY_SPRITE_MODE OFF\n");
    body_object* empty = prop();
    EXPECT_EQ(off->bdy.sprite_mode, empty->bdy.sprite_mode);
    EXPECT_EQ(prop("BODY_SPRITE_MODE Y_AXIS\n")->bdy.sprite_mode, SPRITE_Y_AXIS);
    EXPECT_FATAL(prop("BODY_SPRITE_MODE SIDEWAYS\n"),
                 "ERROR: bad BODY_SPRITE_MODE \"SIDEWAYS\"\nfile BTEST.OAT line 7");
}

TEST_F(bodies, the_frame_drawing_turns_sprites_to_face_the_camera)
{
    body_object* facing = prop("BODY_SPRITE_MODE ON\n", "OBJECT 1 2 3  0 0 0  0 0 0  0 0 0  1 1 1");
    body_object* upright = prop("BODY_SPRITE_MODE Y_AXIS\n", "OBJECT -1 2 3  0 0 0  0 0 0  0 0 0  1 1 1");
    // Drawing works on active objects, so the rooms are seeded and the objects activated first.
    // The count is asserted because a body left out would keep an old matrix and fail in a
    // misleading way.
    world_seed_rendered_rooms(world.room_list);
    objects_activate();
    ASSERT_EQ(active_objects.active_count, 2);
    struct view {
        mat34 camera;
        mat34 facing;   // rotation rows; the body's own position is added
        mat34 upright;
    };
    const view views[] = {
        // Turned a quarter about y, looking level.
        {{{{0, 0, -1}, {0, 1, 0}, {1, 0, 0}, {5, 2, 3}}},
         {{{0, 0, -1}, {0, 1, 0}, {-1, 0, 0}, {0, 0, 0}}},
         {{{0, 0, 1}, {0, 1, 0}, {-1, 0, 0}, {0, 0, 0}}}},
        // Looking straight down from above.
        {{{{1, 0, 0}, {0, 0, -1}, {0, 1, 0}, {0, 9, 3}}},
         {{{1, 0, 0}, {0, 0, -1}, {0, -1, 0}, {0, 0, 0}}},
         {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, 0}}}},
    };
    // The same two bodies are drawn under both cameras, so a matrix computed once and kept would
    // fail on the second view.
    for (const view& v : views) {
        world.camera_to_world = v.camera;
        // With a time step of 0 nothing else moves; a change in the instance's matrix comes from
        // the camera.
        world_draw_frame(0.0f);
        mat34 f = v.facing;
        // The position is the one in the body's placement, (1, 2, 3), whatever the camera's
        // position is.
        f.m[3][0] = 1, f.m[3][1] = 2, f.m[3][2] = 3;
        expect_matrix_near(facing->bdy.instance->world, f);
        mat34 u = v.upright;
        u.m[3][0] = -1, u.m[3][1] = 2, u.m[3][2] = 3;
        expect_matrix_near(upright->bdy.instance->world, u);
    }
}

TEST_F(bodies, subobjects_ride_on_their_part_unscaled)
{
    // The rider's attributes are nested in the carrier's text: a full PROP block whose BODY is
    // then replaced by UnitCube.
    body_object* carrier = prop("BODY_SUBOBJECT_BODY_PART top\nBODY_SUBOBJECTS {\n? {\n"
                                "OBJSTR OBJECT 0 0.5 0  0 0 0  0 0 0  0 0 0  1 1 1\n"
                                "OBJATTRIBS {\n" +
                                    std::string(PROP) + "BODY UnitCube\n}\n}\n}\n",
                                "OBJECT 3 0 0  0 0 0  0 0 0  0 0 0  2 2 2");
    ASSERT_NE(carrier->bdy.subobjects, nullptr);
    auto* rider = static_cast<object_base*>(carrier->bdy.subobjects->data);
    EXPECT_EQ(rider->is_subobject, 1);
    // The rider points back to the head of the carrier's list, not to the world's object list.
    EXPECT_EQ(rider->sub_list, &carrier->bdy.subobjects);
    mat34 parent = mat34_identity;
    parent.m[3][1] = 10;
    // The matrix passed in takes the place of the carrier's own placement, so its x of 3 is absent
    // from the result. The height is 10 + 1 * 2 = 12: the scale of 2 stretches the offset of the
    // part, while the rider's axes stay at unit length.
    body_update(&carrier->bdy, 0.1f, parent);
    // The part "top" sits one unit up at rest: two units at scale 2.
    mat34 expected = mat34_identity;
    expected.m[3][1] = 12;
    expect_matrix_near(*rider->parent_transform, expected);
    int visited = 0;
    // The lambda has no captures so that it can pass as a plain function pointer; the counter
    // travels through the void pointer.
    carrier->base.ops->for_each_child(
        &carrier->base, [](object_base*, void* n) { ++*static_cast<int*>(n); }, &visited);
    EXPECT_EQ(visited, 1);
    EXPECT_FATAL(
        prop("BODY_SUBOBJECT_BODY_PART tail\nBODY_SUBOBJECTS {\n? {\nOBJSTR OBJECT 0 0 0  0 0 0  0 0 0  0 "
             "0 0  1 1 1\nOBJECT_TYPE BODY_OBJECT\n}\n}\n"),
        "ERROR: BODY_SUBOBJECT not placed into body\nfile BTEST.OAT line 7");
    // A rider's placement cut short names its OBJSTR line (after the six
    // lines of PROP).
    EXPECT_FATAL(prop("BODY_SUBOBJECT_BODY_PART top\nBODY_SUBOBJECTS {\n? {\nOBJSTR OBJECT 0 0.5\n}\n}\n"),
                 "ERROR: bad OBJECT string \"0 0.5\"\nfile BTEST.OAT line 10");
    // A rider that cannot ride names its OBJSTR line too.
    EXPECT_FATAL(prop("BODY_SUBOBJECT_BODY_PART top\nBODY_SUBOBJECTS {\n? {\n"
                      "OBJSTR OBJECT 0 0.5 0  0 0 0  0 0 0  0 0 0  1 1 1\nOBJECT_TYPE TEST_OBJECT\n}\n}\n"),
                 "ERROR: BODY_SUBOBJECT must be parentable\nfile BTEST.OAT line 10");
}

TEST_F(bodies, morph_keys_and_unknown_parts_are_refused_with_their_lines)
{
    EXPECT_FATAL(prop("MORPH_KEYS 1 2\n"), "ERROR: morphing is not implimented\nfile BTEST.OAT line 7");
    EXPECT_FATAL(prop("FORCE_BODY_COLLISION_INSTANCE TRUE\nBODY_PARTS {\n? {\nNAME TAILX\n}\n}\n"),
                 "ERROR: can't find part TAILX\nfile BTEST.OAT line 10");
}

// Part velocity comes from the difference between the previous and current pose. WALK entered at
// frame 20 has the hip near x = 3 * 20 / 30 = 2, and the parent jumps by 4 in the same update;
// taken as motion over 0.1 seconds, that would throw whatever touches the body. So the update that
// switches must leave both poses equal.
TEST_F(bodies, a_switch_of_animation_leaves_no_part_velocity)
{
    body_object* beast = prop("BODY BEAST\nBODY_ANIM STAND WALK\nFORCE_BODY_COLLISION_INSTANCE TRUE\n");
    ASSERT_NE(beast->bdy.pose, nullptr);
    body_update(&beast->bdy, 0.1f, mat34_identity);
    message(beast, TARGET_BODY_ANIM,
            "CONTENTS QUEUE_ADD\nANIMATION_LIST {\n? {\nANIM WALK\nBEGIN_FRAME 20\n}\n}");
    mat34 moved = mat34_identity;
    moved.m[3][0] = 4;
    body_update(&beast->bdy, 0.1f, moved);
    // Makes sure the switch took place in this update, since the pose comparison below is about
    // that moment only.
    EXPECT_EQ(std::string(beast->bdy.anims->current->name), "WALK");
    for (int i = 0; i < beast->bdy.pose->current.count(); ++i)
        expect_matrix_near(beast->bdy.pose->previous[i], beast->bdy.pose->current[i]);
    // The parent stays where it is this time, so the difference is the walk's own movement, and
    // velocities are back to normal one update after the switch.
    body_update(&beast->bdy, 0.1f, moved);
    EXPECT_NE(beast->bdy.pose->previous[0].m[3][0], beast->bdy.pose->current[0].m[3][0]);
}

TEST_F(bodies, contacts_come_from_the_pass_of_the_collide_mode)
{
    // A sphere resting on the top of PROP's base (y 0.5) and in BEAST's hip.
    phys_object mover{};
    // The sphere reaches down to y = 0.7 - 0.3 = 0.4, which is 0.1 into the base.
    shape_init_sphere(&mover.world_shape, {0.8f, 0.7f, 0}, 0.3f);
    auto contacts_of = [&](body_object* o, int world_pass) {
        contact_list contacts{};
        return body_find_contacts(&o->bdy, &contacts, &mover, world_pass);
    };
    // A forced collision instance gives the body a pose and properties but no contacts: with the
    // three collide settings FALSE, both passes stay empty.
    body_object* forced = prop("FORCE_BODY_COLLISION_INSTANCE TRUE\n");
    EXPECT_NE(forced->bdy.pose, nullptr);
    EXPECT_NE(forced->bdy.properties, nullptr);
    EXPECT_EQ(contacts_of(forced, 1) + contacts_of(forced, 0), 0);
    // A mesh body answers in the world pass only and is ticked in the substeps. The bounds body
    // below is the reverse: it answers in the other pass and is not a ticked mover.
    body_object* mesh = prop("BODY_COLLIDE TRUE\n");
    EXPECT_TRUE(mesh->bdy.flags & BODY_TICKED_MOVER);
    EXPECT_EQ(mesh->base.substep_tick, 1);
    EXPECT_GE(contacts_of(mesh, 1), 1);
    EXPECT_EQ(contacts_of(mesh, 0), 0);
    body_object* bounds = prop("BODY BEAST\nBODY_BOUNDS_COLLIDE TRUE\n");
    EXPECT_FALSE(bounds->bdy.flags & BODY_TICKED_MOVER);
    EXPECT_EQ(contacts_of(bounds, 1), 0);
    EXPECT_GE(contacts_of(bounds, 0), 1);
    // A colliding height field hands its moving surface to the collision:
    // the contact moves up and down with the wave.
    body_object* pond = prop("BODY POND\nBODY_COLLIDE TRUE\nBODY_HEIGHT_FIELD {\nTYPE UP\nBODY PONDSRC\n"
                             "RANGE_LOW 0\nRANGE_HIGH 2\nVELOCITY 0.5\n}\n");
    body_update(&pond->bdy, 0.1f, mat34_identity);
    // After 0.1 seconds at speed 0.5 the surface is at y = 0.05. The sphere reaches down to 0.25 -
    // 0.3 = -0.05, so it overlaps the water by 0.1, and the contact must report the rising speed
    // of 0.5.
    shape_init_sphere(&mover.world_shape, {1.3f, 0.25f, 1.6f}, 0.3f);
    contact_list on_water{};
    ASSERT_GE(body_find_contacts(&pond->bdy, &on_water, &mover, 1), 1);
    EXPECT_NEAR(on_water.contacts[0].velocity.y, 0.5f, 1e-3f);
    // Each setting that is TRUE adds its own line to the error, here 7 and 8. The FALSE ones in
    // PROP are not listed.
    EXPECT_FATAL(prop("BODY_COLLIDE TRUE\nBODY_SPHERE_COLLIDE TRUE\nRADIUS 1\n"),
                 "ERROR: can't have more than one of: BODY_BOUNDS_COLLIDE BODY_SPHERE_COLLIDE BODY_COLLIDE\n"
                 "file BTEST.OAT line 7\nfile BTEST.OAT line 8");
}

TEST_F(bodies, sphere_bodies_touch_in_both_passes_with_their_velocity)
{
    body_object* ball = prop(
        "BODY_SPHERE_COLLIDE TRUE\nRADIUS 1\nPATH {\nTYPE LINEAR\nAXIS 1 0 0\nPOSITION 0\nVELOCITY 2\n}\n");
    body_object_update(ball, 0.25f);  // the path carries it 0.5 along x
    EXPECT_FLOAT_EQ(ball->velocity.x, 2.0f);
    phys_object mover{};
    // The ball is now at (0.5, 0, 0) and this sphere is 1.5 straight above it. The radii add up to
    // 2, so they overlap by 0.5 and the normal is +y, from the ball towards the mover.
    shape_init_sphere(&mover.world_shape, {0.5f, 1.5f, 0}, 1);
    for (int pass = 0; pass < 2; ++pass) {
        contact_list contacts{};
        ball->base.ops->find_contacts(&ball->base, &contacts, &mover, pass);
        ASSERT_EQ(contacts.count, 1) << pass;
        EXPECT_NEAR(contacts.contacts[0].normal.y, 1.0f, 1e-5f);
        EXPECT_FLOAT_EQ(contacts.contacts[0].velocity.x, 2.0f);
        EXPECT_EQ(contacts.contacts[0].active, 1);
    }
    // A full list must be left as it is: the spheres still overlap, but one more entry would go
    // past the end of the array.
    contact_list full{};
    full.count = MAX_CONTACTS;
    ball->base.ops->find_contacts(&ball->base, &full, &mover, 1);
    EXPECT_EQ(full.count, MAX_CONTACTS);
    // About 8.4 from the ball, far beyond the sum of the radii, so no contact may be added.
    shape_init_sphere(&mover.world_shape, {5, 5, 5}, 1);
    contact_list none{};
    ball->base.ops->find_contacts(&ball->base, &none, &mover, 1);
    EXPECT_EQ(none.count, 0);
}

// The box from (0, 0, 0) to (2, 4, 6) becomes a matrix with its middle (1, 2, 3) as position and
// its sizes on the diagonal, so a unit cube around the origin would fill the zone exactly. A zone
// of type ELLIPSOID is refused.
TEST_F(bodies, edit_objects_stand_in_for_box_zones_and_are_reported)
{
    body_object* box =
        prop("ZONE ZONE BOX ( 0 0 0  2 4 6 )\nEDIT_OBJECT_NAME CRATEBOX\n", AT_ORIGIN, "EDIT_OBJECT");
    const mat34& w = box->bdy.world;
    EXPECT_FLOAT_EQ(w.m[3][0], 1);
    EXPECT_FLOAT_EQ(w.m[3][1], 2);
    EXPECT_FLOAT_EQ(w.m[3][2], 3);
    EXPECT_FLOAT_EQ(w.m[0][0], 2);
    EXPECT_FLOAT_EQ(w.m[1][1], 4);
    EXPECT_FLOAT_EQ(w.m[2][2], 6);
    EXPECT_STREQ(reinterpret_cast<edit_object*>(box)->name, "CRATEBOX");
    EXPECT_EQ(world.edit_objects->data, box);
    EXPECT_FATAL(
        prop("ZONE {\nTYPE ELLIPSOID\nCENTER 0 0 0\nRADIUS_VECTOR 1 2 3\n}\n", AT_ORIGIN, "EDIT_OBJECT"),
        "CAN'T DO EDIT_OBJ HACK ON THAT TYPE OF ZONE!!\nfile BTEST.OAT line 7");

    // The third group of the placement, 0 0.5 0, has to come back in the report along with the
    // position.
    prop("ID DOOR\n", "OBJECT 1 2 3  0 0 0  0 0.5 0  0 0 0  1 1 1", "EDIT_OBJECT");
    // The report is written while the world's objects are freed, so the capture wraps that call
    // alone.
    testing::internal::CaptureStdout();
    world_free_objects();
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_NE(
        log.find("object DOOR room ROOMA :\nroom     OBJSTR object 1.00000 2.00000 3.00000  0 0 0  0.00000 "
                 "0.50000 0.00000  0 0 0  1.0 1.0 1.0\n"),
        std::string::npos)
        << log;
    EXPECT_EQ(world.edit_objects, nullptr);
}

// The index of the skinned vertex above (x, z).
int vertex_at(const model* m, const vec3& p)
{
    // Height is left out of the comparison because the wave changes it, so a vertex can be found
    // before or after an update. The index is searched for and not computed from the grid, and -1
    // means there is no such vertex.
    for (int i = 0; i < m->vertex_count(); ++i)
        if (std::fabs(m->vertices[i].rest.x - p.x) < 1e-4f && std::fabs(m->vertices[i].rest.z - p.z) < 1e-4f)
            return i;
    return -1;
}

struct wave_case {
    const char* field;
    float dt;
    vec3 point;  // model coordinates of a vertex of POND
    float height;
};

// The grid is 4 units wide, so u = x / 4 and v = z / 4: x = 1 is a quarter turn, where the sine is
// 1, and x = 3 is three quarters, where it is -1. A blend below 0 is held at 0, which is why the
// second case gives a plain -1 although z = 1 would add a z wave. In the case with a time step,
// the phase is pi / 2 at speed 1, which lifts the vertex at x = 0 to 1.
TEST_F(bodies, height_fields_raise_the_source_by_the_wave)
{
    const std::string common = "BODY PONDSRC\nRANGE_LOW 0\nRANGE_HIGH 2\n";
    const std::string sine = common + "X_OFFSET 0\nY_OFFSET 0\nX_SPEED 1\nY_SPEED 0\n";
    const wave_case cases[] = {
        // x wave only: sin(2 pi u) at u = 1/4 is 1.
        {"TYPE SIN_SIN\nX_Y_BLEND 0\n", 0, {1, 0, 0}, 1},
        {"TYPE sin_sin\nX_Y_BLEND -0.5\n", 0, {3, 0, 1}, -1},
        // z wave only, held from 1.5: sin(2 pi v) at v = 1/4.
        {"TYPE SIN_SIN\nX_Y_BLEND 1.5\n", 0, {1, 0, 1}, 1},
        {"TYPE SIN_SIN\nX_Y_BLEND 0.5\n", 0, {1, 0, 1}, 1},
        {"TYPE SIN_SIN\nX_Y_BLEND 0\n", 1.5707964f, {0, 0, 0}, 1},
        {"TYPE Atten_Sin_Sin\nX_Y_BLEND 0\n", 0, {1, 0, 0}, 0.75f},
    };
    for (const wave_case& c : cases) {
        body_object* pond = prop("BODY POND\nBODY_HEIGHT_FIELD {\n" + sine + c.field + "}\n");
        body_update(&pond->bdy, c.dt, mat34_identity);
        // The height is checked twice: once as the field computes it and once in the vertices of
        // the instance's model, which the update must have moved.
        EXPECT_NEAR(height_field_height_at(pond->bdy.field, c.point), c.height, 1e-4f) << c.field;
        // The vertex of the body's model at that point.
        const model* m = pond->bdy.instance->mdl;
        const int index = vertex_at(m, c.point);
        ASSERT_GE(index, 0);
        EXPECT_NEAR(m->vertices[index].rest.y, c.height, 1e-4f) << c.field;
        // The object is destroyed, unlinked from the world's list and only then freed, so the list
        // doesn't keep a pointer to a freed record.
        pond->base.destroy(&pond->base);
        list_remove(&world.objects, pond);
        object_free_record(&pond->base);
    }
    body_object* standing =
        prop("BODY POND\nBODY_HEIGHT_FIELD {\n" + common +
             "TYPE SINN_SINN\nX_FREQ 1\nY_FREQ 1\nX_SPEED 1\nY_SPEED 1\nX_Y_BLEND 0\n}\n");
    // The time step of pi / 2 puts this standing wave at the top of its swing, where the height is
    // 1 and the vertical speed 0. A wave that travels would read sin(pi / 2 + pi / 2) = 0 here.
    body_update(&standing->bdy, 1.5707964f, mat34_identity);
    EXPECT_NEAR(height_field_height_at(standing->bdy.field, {1, 0, 0}), 1, 1e-4f);
    EXPECT_NEAR(height_field_vertical_speed_at(standing->bdy.field, {1, 0, 0}), 0, 1e-4f);
}

TEST_F(bodies, an_up_field_rises_and_drops_back_after_a_turn)
{
    body_object* up =
        prop("BODY POND\nBODY_HEIGHT_FIELD {\nTYPE up\nBODY PONDSRC\nRANGE_LOW 0.5\nRANGE_HIGH 2.5\n"
             "VELOCITY 1\n}\n");
    // Looked up before the first update; the index stays good because only the height of the
    // vertex changes.
    const int index = vertex_at(up->bdy.instance->mdl, {2, 0, 1});
    // Height is the low end of the range plus speed times time: 0.5 + 1 * 1 = 1.5.
    body_update(&up->bdy, 1, mat34_identity);
    EXPECT_NEAR(up->bdy.instance->mdl->vertices[index].rest.y, 1.5f, 1e-5f);
    EXPECT_NEAR(height_field_vertical_speed_at(up->bdy.field, {0, 0, 0}), 1, 1e-5f);
    // The clock now totals one full turn, 2 pi, plus 0.25. It starts over after a turn, so the
    // surface is back near the low end at 0.5 + 0.25 = 0.75.
    body_update(&up->bdy, 6.2831853f - 1 + 0.25f, mat34_identity);
    EXPECT_NEAR(up->bdy.instance->mdl->vertices[index].rest.y, 0.75f, 1e-4f);
    EXPECT_FATAL(
        prop("BODY POND\nBODY_HEIGHT_FIELD {\nTYPE WAVY\nBODY PONDSRC\nRANGE_LOW 0\nRANGE_HIGH 1\n}\n"),
        "ERROR: bad height field TYPE: \"WAVY\"\nfile BTEST.OAT line 9");
}

}  // namespace
