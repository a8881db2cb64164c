// Zone solids and expressions: containment on boundaries, the operators,
// reference points, baking and placing, and the parse errors with their
// file and line.
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "core/exit.h"
#include "core/oat.h"
#include "core/resource.h"
#include "tests/support/exit_trap.h"
#include "tests/support/test_resources.h"
#include "world/zones/zone_expr.h"
#include "world/zones/zone_shape.h"

namespace {

// Checks zone solids and zone expressions read from the data file ZEXPR. tree takes a named
// expression through three stages in order: parse, bake with the matrix given, and place with the
// identity; the tests then ask what the placed tree contains or where its reference point lies.
// shape stops after parsing and returns a bare solid. The fixture owns one tree at a time, so a
// pointer from tree is good until the next call or TearDown.
class zone_expr : public ::testing::Test {
protected:
    void SetUp() override
    {
        resources_from_folders({std::string(VURDA_TEST_DATA_DIR) + "/data"});
        oat_init(&file_);
        oat_load(&file_, "ZEXPR");
    }
    // The tree goes before the scope it was parsed from. Tests that use shape alone pass a null
    // tree here.
    void TearDown() override
    {
        zone_expr_free(tree_);
        oat_free(&file_);
        exit_reset_guard();
    }
    // The named expression, baked with the identity and placed.
    zone_expression* tree(const char* name, const mat34& placement = mat34_identity)
    {
        zone_expr_free(tree_);
        tree_ = zone_expr_parse(oat_need_value(&file_, name));
        zone_expr_bake(tree_, placement);
        zone_expr_place(tree_, mat34_identity);
        return tree_;
    }
    zone_shape shape(const char* name)
    {
        zone_shape s;
        zone_parse(&s, oat_need_value(&file_, name));
        return s;
    }

    oat_scope file_;
    zone_expression* tree_ = nullptr;
};

struct point_case {
    const char* zone;
    vec3 point;
    int inside;
};

TEST_F(zone_expr, solids_hold_their_boundaries_and_not_a_cone_apex)
{
    // The cone has its apex at the origin and runs along z to 4. At z = 2 the point x = 1 is
    // atan(0.5), about 0.46, off the axis and so inside the half angle 0.5; x = 1.2 is about 0.54
    // off and outside. For NARROW_CONE even 0.01 at z = 3, about 0.003, is too far.
    const point_case cases[] = {
        {"LINE_BOX", {2, 2, 2}, 1},  // a corner
        {"LINE_BOX", {0, 1, 1}, 1},  // a face
        {"LINE_BOX", {2.001f, 1, 1}, 0},
        {"RECORD_BOX", {0, 0, 0}, 1},  // corners in either order
        {"RECORD_BOX", {-0.01f, 1, 1}, 0},
        {"BALL", {2, 0, 0}, 1},  // on the surface
        {"BALL", {0, 1, 0}, 1},
        {"BALL", {1.5f, 0.8f, 0}, 0},
        {"CONE", {0, 0, 0}, 0},       // the apex
        {"CONE", {0, 0, 0.009f}, 0},  // within 0.01 of it
        {"CONE", {0, 0, 0.011f}, 1},
        {"CONE", {0, 0, 4}, 1},  // the end of the axis
        {"CONE", {0, 0, 4.01f}, 0},
        {"CONE", {0, 0, -1}, 0},  // behind the apex
        {"CONE", {1, 0, 2}, 1},   // inside the half angle 0.5
        {"CONE", {1.2f, 0, 2}, 0},
        {"NARROW_CONE", {0, 0, 3}, 1},  // on the axis for any angle
        {"NARROW_CONE", {0.01f, 0, 3}, 0},
    };
    for (const point_case& c : cases) {
        const zone_shape s = shape(c.zone);
        EXPECT_EQ(zone_shape_contains(&s, c.point), c.inside)
            << c.zone << " at " << c.point.x << " " << c.point.y << " " << c.point.z;
    }
}

TEST_F(zone_expr, a_box_from_either_corner_order_is_the_same_box)
{
    const zone_shape line = shape("LINE_BOX");
    const zone_shape record = shape("RECORD_BOX");
    EXPECT_EQ(line.type, ZONE_BOX);
    vec3 centre, lo, hi;
    zone_shape_center(&line, &centre);
    zone_box_bounds(&line, &lo, &hi);
    EXPECT_FLOAT_EQ(centre.x, 1.0f);
    EXPECT_FLOAT_EQ(centre.y, 1.0f);
    EXPECT_FLOAT_EQ(centre.z, 1.0f);
    EXPECT_FLOAT_EQ(lo.x, 0.0f);
    EXPECT_FLOAT_EQ(hi.z, 2.0f);
    // Comparing the twelve numbers of to_unit shows more than equal bounds would: the other corner
    // order has not mirrored an axis.
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 3; ++c)
            EXPECT_FLOAT_EQ(line.to_unit.m[r][c], record.to_unit.m[r][c]);
}

TEST_F(zone_expr, operators_combine_their_sides)
{
    const point_case cases[] = {
        {"UNION_CONE_BOX", {0, 0, 0}, 1},  // in the box
        {"UNION_CONE_BOX", {8, 0, 0}, 1},  // in the cone
        {"UNION_CONE_BOX", {4, 0, 0}, 0},
        {"BOTH", {3, 3, 3}, 1},
        {"BOTH", {1, 1, 1}, 0},
        {"BOTH", {5, 5, 5}, 0},
        {"HOLLOW", {3.5f, 3.5f, 3.5f}, 1},
        {"HOLLOW", {0, 0, 0}, 0},   // cut out by the inner box
        {"HOLLOW", {3, 0, 0}, 0},   // and by the ball
        {"HOLLOW", {5, 0, 0}, 0},   // outside the outer box
        {"OUTSIDE", {0, 0, 0}, 1},  // MINUS without LHS: everywhere...
        {"OUTSIDE", {100, -50, 7}, 1},
        {"OUTSIDE", {3, 1, 1}, 0},  // ...but inside RHS
    };
    for (const point_case& c : cases)
        EXPECT_EQ(zone_expr_contains(tree(c.zone), c.point), c.inside)
            << c.zone << " at " << c.point.x << " " << c.point.y << " " << c.point.z;
}

TEST_F(zone_expr, reference_point_follows_the_left_side_down_to_a_leaf)
{
    // A reference point need not lie in its zone: (3, 1, 1) and (0, 0, 0) are points that the
    // operator test expects OUTSIDE and HOLLOW not to contain.
    const struct {
        const char* zone;
        vec3 expected;
    } cases[] = {
        {"UNION_CONE_BOX", {7, 0, 0}},  // the cone's apex
        {"OUTSIDE", {3, 1, 1}},         // no LHS: the centre of RHS
        {"HOLLOW", {0, 0, 0}},
    };
    for (const auto& c : cases) {
        vec3 r;
        zone_expr_ref_point(tree(c.zone), &r);
        EXPECT_NEAR(r.x, c.expected.x, 1e-5f) << c.zone;
        EXPECT_NEAR(r.y, c.expected.y, 1e-5f) << c.zone;
        EXPECT_NEAR(r.z, c.expected.z, 1e-5f) << c.zone;
    }
}

TEST_F(zone_expr, baking_moves_the_parsed_shapes_and_placing_moves_the_world_ones)
{
    mat34 moved = mat34_identity;
    mat34_translate(moved, {5, 0, 0});
    zone_expression* t = tree("AROUND", moved);
    EXPECT_TRUE(zone_expr_contains(t, {5, 0, 0}));
    EXPECT_FALSE(zone_expr_contains(t, {0, 0, 0}));
    // The placement works on top of the baked shapes: 5 from baking and 5 from placing put the
    // centre at 10.
    zone_expr_place(t, moved);  // the owner moved as well
    EXPECT_TRUE(zone_expr_contains(t, {10, 0, 0}));
    EXPECT_FALSE(zone_expr_contains(t, {5, 0, 0}));
    // A cone moves its apex and turns its axis.
    mat34 turn;
    // The assignment yields turn itself, so the rotation is written to turn. A quarter turn about
    // y takes the apex from (7, 0, 0) to z = 7 or -7 by the sense of rotation, and the fabs below
    // accepts either.
    mat34_rotate_xyz(turn = mat34_identity, {0, 1.5707964f, 0});
    t = tree("UNION_CONE_BOX", turn);
    vec3 apex;
    zone_expr_ref_point(t, &apex);
    EXPECT_NEAR(std::fabs(apex.z), 7.0f, 1e-4f);
    EXPECT_NEAR(apex.x, 0.0f, 1e-4f);
}

TEST_F(zone_expr, a_squashed_placement_leaves_a_zone_that_holds_nothing)
{
    mat34 flat = mat34_identity;
    flat.m[1][1] = 0.0f;
    zone_expression* t = tree("AROUND");
    // Replaces the good placement that tree made. A zero scale along y has no inverse, so the zone
    // must turn empty and not keep its earlier world shape, which held the origin.
    zone_expr_place(t, flat);
    EXPECT_FALSE(zone_expr_contains(t, {0, 0, 0}));
    EXPECT_FALSE(zone_expr_contains(t, {2, 2, 2}));
}

TEST_F(zone_expr, malformed_expressions_end_with_their_file_and_line)
{
    // The messages name places in ZEXPR.OAT, so an entry added to the data ahead of these moves
    // the expected numbers.
    const struct {
        const char* zone;
        const char* message;
    } cases[] = {
        {"BAD_STRING", "ERROR: bad zone string\nfile ZEXPR.OAT line 61"},
        {"BAD_WORD", "ERROR: bad zone string\nfile ZEXPR.OAT line 62"},
        {"BAD_TYPE", "ERROR: bad ZONE type \"PYRAMID\"\nfile ZEXPR.OAT line 63"},
        {"BAD_OP", "ERROR: bad OP \"XOR\"\nfile ZEXPR.OAT line 66"},
        {"BAD_KIND", "ERROR: bad zone expression\nfile ZEXPR.OAT line 71"},
        {"BAD_OPERAND", "ERROR: bad zone expression\nfile ZEXPR.OAT line 75"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.zone);
        EXPECT_FATAL(zone_expr_parse(oat_need_value(&file_, c.zone)), c.message);
    }
    // The text is searched for RHS instead of being compared whole, so this case sits outside the
    // table.
    const trapped_exit missing = run_to_exit([&] { zone_expr_parse(oat_need_value(&file_, "NO_RHS")); });
    EXPECT_NE(missing.message.find("RHS"), std::string::npos) << missing.message;
}

}  // namespace
