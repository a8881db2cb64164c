// Spheres against the surfaces of placed skinned models: the faces of
// each bone with the bone's motion and collision properties, and the
// surface of a height field, whose contacts move with its wave.
#include <cmath>
#include <string>

#include "core/maths.h"
#include "graphics/models/model.h"
#include "tests/world/body_fixture.h"
#include "world/bodies/body_object.h"
#include "world/bodies/height_field.h"
#include "world/physics/collide_models.h"
#include "world/physics/contact.h"
#include "world/physics/phys_object.h"
#include "world/physics/surfaces.h"
#include "world/world.h"

namespace {

// Turned a quarter about y, moved and scaled by two.
const char* const PLACED = "OBJECT 5 0 2  0 0 0  0 1.5707964 0  0 0 0  2 2 2";
const char* const AT_ORIGIN = "OBJECT 0 0 0  0 0 0  0 0 0  0 0 0  1 1 1";

class collide_models : public body_test {
protected:
    body_object* body(const std::string& objstr, const std::string& extra)
    {
        return reinterpret_cast<body_object*>(
            spawn(objstr, "OBJECT_TYPE BODY_OBJECT\nBODY_VISIBLE TRUE\n"
                          "BODY_COLLIDE TRUE\nBODY_BOUNDS_COLLIDE FALSE\nBODY_SPHERE_COLLIDE FALSE\n" +
                              extra));
    }

    // The contacts of a sphere given in the body's model coordinates.
    contact_list touch(body_object* o, vec3 centre, float radius)
    {
        const mat34& m = o->bdy.world;
        vec3 world_centre;
        mat34_transform_point(world_centre, centre, m);
        const float scale = vec3_length({m.m[0][0], m.m[0][1], m.m[0][2]});
        phys_object mover{};
        shape_init_sphere(&mover.world_shape, world_centre, radius * scale);
        contact_list contacts{};
        body_find_contacts(&o->bdy, &contacts, &mover, 1);
        return contacts;
    }

    vec3 to_model(body_object* o, vec3 world_point)
    {
        mat34 inverse;
        mat34_invert(inverse, o->bdy.world);
        vec3 p;
        mat34_transform_point(p, world_point, inverse);
        return p;
    }

    vec3 rotate(body_object* o, vec3 v)
    {
        vec3 out;
        mat34_rotate_vector(out, v, o->bdy.world);
        vec3_normalize(out);
        return out;
    }
};

struct bone_case {
    const char* name;
    const char* placement;
    vec3 centre;  // model coordinates; radius 0.3
    const char* part;
    vec3 normal;  // model coordinates
};

TEST_F(collide_models, a_sphere_touches_the_faces_of_the_bone_that_owns_them)
{
    const bone_case cases[] = {
        {"under the hip", AT_ORIGIN, {0, -0.2f, 0}, "hip", {0, -1, 0}},
        {"on the chest", AT_ORIGIN, {0, 2.2f, 0}, "chest", {0, 1, 0}},
        {"placed, under the hip", PLACED, {0.1f, -0.2f, 0.1f}, "hip", {0, -1, 0}},
        {"placed, on the chest", PLACED, {0, 2.2f, -0.1f}, "chest", {0, 1, 0}},
        {"placed, beside the hip", PLACED, {0.7f, 0.3f, 0}, "hip", {1, 0, 0}},
        {"placed, clear of the model", PLACED, {0, 2.6f, 0}, nullptr, {}},
    };
    for (const bone_case& k : cases) {
        SCOPED_TRACE(k.name);
        body_object* beast = body(k.placement, "BODY BEAST\n");
        ASSERT_NE(beast->bdy.pose, nullptr);
        const contact_list contacts = touch(beast, k.centre, 0.3f);
        if (!k.part) {
            EXPECT_EQ(contacts.count, 0);
            continue;
        }
        ASSERT_GE(contacts.count, 1);
        const int part = model_pose_find_part(beast->bdy.pose, k.part);
        const vec3 normal = rotate(beast, k.normal);
        bool straight = false;
        for (int i = 0; i < contacts.count; ++i) {
            const contact& c = contacts.contacts[i];
            EXPECT_EQ(c.part, part);
            EXPECT_NE(c.face, nullptr);
            EXPECT_EQ(c.active, 1);
            EXPECT_EQ(c.angular_velocity.x, 0);
            if (vdot(c.normal, normal) > 0.9999f) {
                straight = true;
                // Depth in the bone's own units: radius 0.3 less 0.1 away.
                EXPECT_NEAR(c.depth, 0.1f, 1e-4f);
                const vec3 p = to_model(beast, c.point);
                EXPECT_NEAR(vdot(vsub(k.centre, p), k.normal), 0.2f, 1e-4f);
            }
        }
        EXPECT_TRUE(straight);
    }
}

TEST_F(collide_models, a_moving_bone_hands_its_speed_and_its_surface_to_the_contact)
{
    surfaces_load("NOLEVEL");
    body_object* beast =
        body(AT_ORIGIN, "BODY BEAST\nBODY_PARTS {\n  ? {\n    NAME chest\n    COLLISION FALSE\n  }\n"
                        "  ? {\n    NAME hip\n    COLLISION TRUE\n    COLLISION_SURFACE DEFAULT\n  }\n}\n");
    model_pose* pose = beast->bdy.pose;
    const int hip = model_pose_find_part(pose, "hip");
    // The hip moved by (0.3, 0, 0) over a frame of 0.1 s.
    pose->frame_time = 0.1f;
    pose->previous[hip] = pose->current[hip];
    pose->previous[hip].m[3][0] -= 0.3f;

    const contact_list under = touch(beast, {0, -0.2f, 0}, 0.3f);
    ASSERT_GE(under.count, 1);
    for (int i = 0; i < under.count; ++i) {
        EXPECT_NEAR(under.contacts[i].velocity.x, 3.0f, 1e-3f);
        EXPECT_NEAR(under.contacts[i].normal_speed, vdot(under.contacts[i].normal, {3, 0, 0}), 1e-4f);
        EXPECT_EQ(under.contacts[i].surface, surface_by_name("DEFAULT"));
    }
    // The chest does not collide.
    EXPECT_EQ(touch(beast, {0, 2.2f, 0}, 0.3f).count, 0);
}

struct field_case {
    const char* name;
    const char* placement;
    float speed_scale;  // the model's scale: the surface moves that much faster
};

TEST_F(collide_models, a_height_field_contact_rises_with_the_wave_of_its_face)
{
    // A wave along x only: its vertical speed varies along x and not z.
    const std::string pond =
        "BODY POND\nBODY_HEIGHT_FIELD {\nTYPE SIN_SIN\nBODY PONDSRC\nRANGE_LOW 0\nRANGE_HIGH 2\n"
        "X_OFFSET 0\nY_OFFSET 0\nX_SPEED 1\nY_SPEED 0\nX_Y_BLEND 0\n}\n";
    const field_case cases[] = {
        {"at the origin", AT_ORIGIN, 1},
        {"turned, moved and scaled", PLACED, 2},
    };
    for (const field_case& k : cases) {
        SCOPED_TRACE(k.name);
        body_object* o = body(k.placement, pond);
        body_object_update(o, 0.1f);
        const height_field* field = o->bdy.field;
        ASSERT_NE(field, nullptr);
        // The cell between x = 1 and x = 2: a plane sloping along x.
        const float h1 = height_field_height_at(field, {1, 0, 1});
        const float h2 = height_field_height_at(field, {2, 0, 1});
        const float w1 = height_field_vertical_speed_at(field, {1, 0, 1});
        const float w2 = height_field_vertical_speed_at(field, {2, 0, 1});
        ASSERT_GT(std::fabs(w2 - w1), 0.5f);
        const contact_list contacts = touch(o, {1.5f, 0.5f * (h1 + h2) + 0.2f, 1.5f}, 0.3f);
        ASSERT_GE(contacts.count, 1);
        for (int i = 0; i < contacts.count; ++i) {
            const contact& c = contacts.contacts[i];
            const vec3 p = to_model(o, c.point);
            ASSERT_GE(p.x, 1 - 1e-4f);
            ASSERT_LE(p.x, 2 + 1e-4f);
            // Between the corner speeds of its face, not the wave's own
            // speed at the point.
            const float w = w1 + (p.x - 1) * (w2 - w1);
            EXPECT_NEAR(c.velocity.y, k.speed_scale * w, 1e-3f) << p.x;
            EXPECT_NEAR(c.velocity.x, 0, 1e-4f);
            EXPECT_NEAR(c.velocity.z, 0, 1e-4f);
            EXPECT_NEAR(c.normal_speed, vdot(c.normal, c.velocity), 1e-5f);
        }
    }
}

}  // namespace
