// Force fields: each field type and effect on a body, the sphere falloff,
// the core around a centre or a line, placement and transform, and the
// errors of unknown kinds.
#include <cmath>

#include <gtest/gtest.h>

#include "core/exit.h"
#include "core/oat.h"
#include "core/resource.h"
#include "tests/support/exit_trap.h"
#include "tests/support/test_resources.h"
#include "world/physics/phys_object.h"
#include "world/zones/force_field.h"

namespace {

class force_fields : public ::testing::Test {
protected:
    void SetUp() override
    {
        resources_from_folders({std::string(VURDA_TEST_DATA_DIR) + "/data"});
        oat_init(&file_);
        oat_load(&file_, "FIELDS");
    }
    void TearDown() override
    {
        oat_free(&file_);
        exit_reset_guard();
    }
    vec3 force(const char* name, vec3 position, vec3 velocity = {0, 0, 0}, float mass = 1.0f,
               const mat34& placement = mat34_identity, const mat34& transform = mat34_identity)
    {
        force_field* field = force_field_create(oat_need_record(&file_, name), placement);
        phys_object body{};
        body.position = position;
        body.velocity = velocity;
        body.mass = mass;
        vec3 out[2];
        force_field_eval(field, out, &body, transform);
        EXPECT_EQ(out[1].x, 0.0f);
        EXPECT_EQ(out[1].y, 0.0f);
        EXPECT_EQ(out[1].z, 0.0f);
        force_field_free(field);
        return out[0];
    }

    oat_scope file_;
};

TEST_F(force_fields, each_type_and_effect_gives_its_force)
{
    const struct {
        const char* field;
        vec3 position;
        vec3 velocity;
        float mass;
        vec3 expected;
    } cases[] = {
        {"POINT", {2, 0, 0}, {}, 1, {4, 0, 0}},  // MAGNITUDE everywhere
        {"POINT", {0, 8, 0}, {}, 1, {0, 4, 0}},
        {"POINT_FALLOFF", {2, 0, 0}, {}, 1, {2, 0, 0}},  // MAGNITUDE / distance
        {"POINT", {0.3f, 0, 0}, {}, 1, {0, 0, 0}},       // inside the core
        {"POINT", {0, 0, 0}, {}, 1, {0, 0, 0}},          // at the centre
        {"LINE", {2, 7, 0}, {}, 1, {4, 0, 0}},           // away from the line, not the point
        {"LINE", {0, 7, 0.2f}, {}, 1, {0, 0, 0}},
        {"SWIRL", {2, 0, 0}, {}, 1, {0, 0, -3}},  // +x side of a vertical axis: -z
        {"SWIRL", {0, 0, 5}, {}, 1, {3, 0, 0}},
        {"SWIRL", {0, 5, 0}, {}, 1, {0, 0, 0}},           // on the axis
        {"FADING_WIND", {5, 0, 0}, {}, 1, {0.5f, 0, 0}},  // half way to the radius
        {"FADING_WIND", {0, 10, 0}, {}, 1, {0, 0, 0}},
        {"FADING_WIND", {0, 0, 30}, {}, 1, {0, 0, 0}},
        {"HEAVY_WIND", {0, 0, 0}, {}, 3, {3, 0, 0}},      // acceleration x MASS
        {"CURRENT", {0, 0, 0}, {5, 0, 0}, 2, {0, 0, 0}},  // already moving with it
        {"CURRENT", {0, 0, 0}, {0, 0, 0}, 2, {10, 0, 0}},
        {"CURRENT", {0, 0, 0}, {5, 4, 0}, 2, {0, -2, 0}},      // across it a quarter as firmly
        {"STILL_WATER", {0, 0, 0}, {4, 0, 0}, 1, {-1, 0, 0}},  // no direction: all across
        // The core gives no force whatever the effect: no drag on a moving body.
        {"PULL_CURRENT", {0.2f, 0, 0}, {4, 0, 0}, 1, {0, 0, 0}},
        {"PULL_CURRENT", {2, 0, 0}, {0, 0, 0}, 1, {-2, 0, 0}},
        {"SWIRL_CURRENT", {0, 3, 0.1f}, {0, 0, 4}, 1, {0, 0, 0}},
        {"SWIRL_CURRENT", {2, 0, 0}, {0, 0, 0}, 1, {0, 0, -3}},
    };
    for (const auto& c : cases) {
        const vec3 f = force(c.field, c.position, c.velocity, c.mass);
        EXPECT_NEAR(f.x, c.expected.x, 1e-5f) << c.field << " at " << c.position.x << " " << c.position.y;
        EXPECT_NEAR(f.y, c.expected.y, 1e-5f) << c.field << " at " << c.position.x << " " << c.position.y;
        EXPECT_NEAR(f.z, c.expected.z, 1e-5f) << c.field << " at " << c.position.x << " " << c.position.y;
    }
}

TEST_F(force_fields, the_placement_places_the_field_and_the_transform_moves_it)
{
    mat34 placement = mat34_identity;
    mat34_translate(placement, {5, 0, 0});
    mat34 moved = mat34_identity;
    mat34_translate(moved, {1, 0, 0});
    EXPECT_NEAR(force("POINT", {7, 0, 0}, {}, 1, placement).x, 4.0f, 1e-5f);
    EXPECT_NEAR(force("POINT", {5.2f, 0, 0}, {}, 1, placement).x, 0.0f, 1e-5f);
    EXPECT_NEAR(force("POINT", {5, 0, 0}, {}, 1, placement, moved).x, -4.0f, 1e-5f);
    mat34 turn = mat34_identity;
    mat34_rotate_xyz(turn, {0, 0, 1.5707964f});
    const vec3 turned = force("HEAVY_WIND", {0, 0, 0}, {}, 1, mat34_identity, turn);
    EXPECT_NEAR(std::fabs(turned.y), 1.0f, 1e-5f);
    EXPECT_NEAR(turned.x, 0.0f, 1e-5f);
}

TEST_F(force_fields, unknown_types_and_effects_are_fatal)
{
    EXPECT_FATAL(force("BAD_TYPE", {0, 0, 0}),
                 "ERROR: force field TYPE \"MAGNET\" not found\nfile FIELDS.OAT line 57");
    EXPECT_FATAL(force("BAD_EFFECT", {0, 0, 0}),
                 "ERROR: bad EFFECT_TYPE: \"SPIN\"\nfile FIELDS.OAT line 61");
}

}  // namespace
