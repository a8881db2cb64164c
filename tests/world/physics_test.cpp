// The physics step: bounce, rolling to rest, drag, the constrained
// velocity, ropes, body set-up and moves.
#include <cmath>

#include <gtest/gtest.h>

#include "core/oat.h"
#include "graphics/models/model.h"
#include "graphics/models/model_arena.h"
#include "graphics/models/vrx_reader.h"
#include "graphics/textures/textures.h"
#include "tests/support/exit_trap.h"
#include "tests/world/world_fixture.h"
#include "world/bodies/orient.h"
#include "world/objects/activation.h"
#include "world/world.h"
#include "world/game_hooks.h"
#include "world/physics/physics.h"
#include "world/physics/rope.h"
#include "world/physics/room_physics.h"
#include "world/physics/surfaces.h"
#include "world/rooms/room.h"

namespace {

// Expected values below scale with this step: gravity of 10 changes a velocity by 0.1 in one step.
constexpr float DT = 0.01f;

// Kept outside the fixture because the hook is a lambda without captures and can reach only global
// state. SetUp clears it, so a mode requested in one test is not counted in the next.
struct hook_calls {
    std::vector<int> requested_modes;
} calls;

// A closed room (ROOMA.VRX: floor y = 0, walls at x and z = +-10, ceiling
// y = 10) with a ball in it.
class physics : public world_test {
protected:
    void SetUp() override
    {
        world_test::SetUp();
        model_arena_init(model_arena_capacity(0));
        clump_registry_clear();
        model_cache_reset();
        calls = {};
        world_install_game_hooks(
            {.player_request_mode = [](int mode) { calls.requested_modes.push_back(mode); }});
        // The zero box is only a start: loading the geometry gives the room the box of its mesh.
        room_ = add_room("ROOMA", {0, 0, 0}, {0, 0, 0});
        room_load_geometry(room_, {0, 0, 0});
        world.substep_count = 0;
    }

    void TearDown() override
    {
        // The ice test ends with the cheat still on, so it is cleared here.
        world.cheat_ice = 0;
        world_test::TearDown();
        model_cache_free_all();
        clump_registry_clear();
        model_arena_free();
    }

    // The radius of 0.5 over a floor at y = 0 explains the start heights in the tests: a centre at
    // 0.55 leaves a gap of 0.05, and one at 0.49 begins 0.01 inside the floor, in contact from the
    // start.
    phys_params ball_params(float bounce = 0.5f, float friction = 1.0f, float air = 0.0f)
    {
        phys_params p{};
        p.mass = 1;
        p.radius = 0.5f;
        p.bounce_factor = bounce;
        p.air_resistance_factor = air;
        p.surface_friction_factor = friction;
        p.gravity_accel_factor = 1;
        p.flags = GRAVITY_AFFECTED | COLLIDE_WITH_ENV | PENETRATE_PENALTY;
        shape_init_sphere(&p.shape, {0, 0, 0}, 0.5f);
        return p;
    }

    // The ball lives in the fixture, so a second call overwrites the first ball and earlier
    // pointers then show the new one.
    moving_body* make_ball(vec3 position, vec3 velocity, const phys_params& params)
    {
        body_ = moving_body{};
        phys_init(&body_.phys, position, velocity, nullptr, &params);
        return &body_;
    }

    room* room_ = nullptr;
    moving_body body_{};
};

TEST_F(physics, a_falling_ball_bounces_by_its_factor_one_step_late)
{
    moving_body* b = make_ball({0, 0.55f, 0}, {0, -4, 0}, ball_params(0.5f));
    float speed_in = 0;
    int hit_step = -1;
    for (int i = 0; i < 10 && hit_step < 0; ++i) {
        // Read before the step, because the step that hits the floor sets the velocity to 0 and
        // the speed of impact would be lost.
        float before = b->phys.velocity.y;
        phys_step(b, DT);
        if (b->phys.contacts.count > 0) {
            hit_step = i;
            speed_in = -before;
            // Stopped at the floor in the step of the hit.
            EXPECT_NEAR(b->phys.velocity.y, 0, 1e-5);
            EXPECT_NEAR(b->phys.collision_dir.y, 1, 1e-5);
        }
    }
    // Without a hit speed_in would still be 0 and the bounce check below would mean nothing.
    ASSERT_GE(hit_step, 0);
    phys_step(b, DT);
    // The rebound comes in the step after the hit, less one step of gravity: an impact at 4.1
    // gives 0.5 * 4.1 - 0.1 = 1.95 upwards.
    EXPECT_NEAR(b->phys.velocity.y, 0.5f * speed_in - 10 * DT, 0.02f);
    EXPECT_GT(b->phys.position.y, 0.45f);
}

TEST_F(physics, a_rolling_ball_slows_by_kinetic_friction_and_then_stays)
{
    moving_body* b = make_ball({0, 0.49f, 0}, {2, 0, 0}, ball_params(0.0f));
    // Friction slows the ball by 0.5 * 10 = 5 per second, so a speed of 2 is gone after 0.4 s, or
    // 40 steps. The hundred steps leave a margin, and the speed must then be exactly 0, not merely
    // small.
    for (int i = 0; i < 100; ++i)
        phys_step(b, DT);
    EXPECT_EQ(b->phys.velocity.x, 0);
    float x = b->phys.position.x;
    // v^2 / (2 mu_k g) with the DEFAULT surface's 0.5.
    EXPECT_NEAR(x, 0.4f, 0.06f);
    // A resting ball must not creep, so the position is compared for equality after more steps.
    for (int i = 0; i < 50; ++i)
        phys_step(b, DT);
    EXPECT_EQ(b->phys.position.x, x);
    EXPECT_EQ(b->phys.support_contact, b->phys.ground_contact);
    EXPECT_TRUE(phys_on_ground(&b->phys));
}

TEST_F(physics, ice_and_a_zero_friction_factor_let_the_ball_slide)
{
    // Each case removes friction in its own way: the body's factor is 0 with ice off, or the
    // factor is 1 with ice on.
    struct slide_case {
        float friction_factor;
        int ice;
    };
    for (slide_case c : {slide_case{0.0f, 0}, slide_case{1.0f, 1}}) {
        world.cheat_ice = c.ice;
        moving_body* b = make_ball({0, 0.49f, 0}, {2, 0, 0}, ball_params(0.0f, c.friction_factor));
        // With ordinary friction the ball would stop after about 40 steps, so 50 are enough to
        // show any that is left.
        for (int i = 0; i < 50; ++i)
            phys_step(b, DT);
        EXPECT_NEAR(b->phys.velocity.x, 2, 1e-4) << c.friction_factor << " " << c.ice;
    }
}

TEST_F(physics, drag_is_the_same_at_and_beyond_its_knee)
{
    for (float speed : {6.25f, 10.0f}) {
        phys_params p = ball_params(0, 0, 1.0f);
        // With no flags neither gravity nor the room acts on the ball, which leaves drag as the
        // only change to its velocity.
        p.flags = 0;
        moving_body* b = make_ball({0, 5, 0}, {speed, 0, 0}, p);
        // A short step keeps the loss small beside the speed: 275 * 0.001 = 0.275, where DT would
        // give 2.75.
        phys_step(b, 0.001f);
        // 275 x air resistance x air friction, over the mass.
        EXPECT_NEAR(speed - b->phys.velocity.x, 0.275f, 1e-4) << speed;
    }
}

TEST_F(physics, a_body_is_placed_in_its_room_or_the_level_ends)
{
    exit_trap trap;
    phys_params p = ball_params();
    phys_object body{};
    // The fatal messages below quote this text after their first line.
    world.current_object_text = "0 0 0 ... BALL";
    EXPECT_FATAL(phys_init(&body, {100, 0, 0}, {0, 0, 0}, nullptr, &p),
                 "ERROR: object placed outside of rooms:\n0 0 0 ... BALL\n");
    phys_init(&body, {0, 1, 0}, {1, 0, 0}, nullptr, &p);
    EXPECT_EQ(body.room, room_);
    // ball_params sets no top speed, so this is the default a body gets.
    EXPECT_EQ(body.max_speed, 25.0f);
    // Writing the field directly skips the room check, so the reset is the first to find the body
    // outside.
    body.position = {100, 0, 0};
    EXPECT_FATAL(phys_reset(&body), "ERROR: object reset to outside of rooms:\n0 0 0 ... BALL\n");
    EXPECT_FATAL(phys_set_position(&body, {100, 0, 0}),
                 "ERROR: object moved to outside of rooms:\n0 0 0 ... BALL\n");
    // A move keeps the velocity and takes the world shape along, while a reset stops the body.
    body.velocity = {1, 0, 0};
    phys_set_position(&body, {1, 2, 3});
    EXPECT_EQ(body.velocity.x, 1);
    EXPECT_EQ(body.world_shape.sphere.centre.z, 3);
    phys_reset(&body);
    EXPECT_EQ(body.velocity.x, 0);
    world.current_object_text = nullptr;
    // Emptied for one call only. room_ is the sole room of the list, so assigning it afterwards
    // restores the list before teardown.
    world.room_list = nullptr;
    EXPECT_FATAL(phys_init(&body, {0, 1, 0}, {0, 0, 0}, nullptr, &p), "ERROR: no rooms!!");
    world.room_list = room_;
}

TEST_F(physics, params_read_their_attributes_and_surface)
{
    oat_scope* scope =
        scope_from_text("MASS 2\nRADIUS 0.25\nBOUNCE_FACTOR 0.3\nAIR_RESISTANCE_FACTOR 0.1\n"
                        "SURFACE_FRICTION_FACTOR 1\nGRAVITY_ACCEL_FACTOR 1\nGRAVITY_AFFECTED TRUE\n"
                        "COLLIDE_WITH_ENV TRUE\nCOLLIDE_WITH_OBJ FALSE\nCOLLIDE_WITH_OTHER TRUE\n"
                        "SKINNY_OBJECT TRUE\nMAKE_SOUND TRUE\nCOLLIDE_SURFACE ice");
    phys_params p;
    phys_params_read(&p, scope);
    scope_delete(scope);
    EXPECT_EQ(p.make_sound, 1);  // a boolean: the body sounds the zones it enters
    // PENETRATE_PENALTY and SPHERE_PUNCHABLE have no line in the text and are therefore on by
    // default. COLLIDE_WITH_OBJ is FALSE and stays out.
    EXPECT_EQ(p.flags, GRAVITY_AFFECTED | COLLIDE_WITH_ENV | COLLIDE_WITH_OTHER | PENETRATE_PENALTY |
                           SKINNY_OBJECT | SPHERE_PUNCHABLE);
    // The text names no shape, so the body gets a sphere of its RADIUS.
    EXPECT_EQ(p.shape.kind, SHAPE_SPHERE);
    EXPECT_FLOAT_EQ(p.shape.sphere.radius, 0.25f);
    ASSERT_NE(p.collide_surface, nullptr);
    EXPECT_EQ(p.collide_surface->static_friction, 0);
    EXPECT_EQ(p.mass, 2);
}

// The constrained velocity on tables of contacts.
contact plane(vec3 n, float speed = 0, int active = 1)
{
    // The speed is that of the surface along n. A wall with normal x and speed 0.5 therefore asks
    // for a velocity of at least 0.5 along x.
    contact c{};
    c.normal = n;
    c.normal_speed = speed;
    c.active = active;
    return c;
}

// An active contact admits a velocity whose part along the normal is at least the contact's speed.
// The result is the admitted velocity closest to the wanted one, so a wish that breaks no contact
// comes back unchanged.
TEST(nearest_free_point, picks_the_nearest_admissible_velocity)
{
    struct free_case {
        const char* what;
        std::vector<contact> contacts;
        vec3 wanted;
        vec3 expected;
    };
    const vec3 x{1, 0, 0}, y{0, 1, 0}, z{0, 0, 1};
    // Only two different planes, z and x in turn, so the true answer is (0, 1, 0) for both lists.
    // Ten contacts are still solved; with eleven the result is a full stop.
    std::vector<contact> eleven;
    for (int i = 0; i < 11; ++i)
        eleven.push_back(plane(i % 2 ? x : z));
    std::vector<contact> ten(eleven.begin(), eleven.begin() + 10);
    const free_case cases[] = {
        {"free", {plane(y)}, {1, 1, 0}, {1, 1, 0}},
        {"floor", {plane(y)}, {1, -1, 0}, {1, 0, 0}},
        {"inactive floor", {plane(y, 0, 0)}, {1, -1, 0}, {1, -1, 0}},
        {"two walls", {plane(x), plane(z)}, {-1, 1, -1}, {0, 1, 0}},
        {"static corner", {plane(x), plane(y), plane(z)}, {-1, -1, -1}, {0, 0, 0}},
        {"moving corner", {plane(x, 0.5f), plane(y), plane(z)}, {-1, -1, -1}, {0.5f, 0, 0}},
        {"ten contacts try pairs", ten, {-1, 1, -1}, {0, 1, 0}},
        {"eleven contacts give up", eleven, {-1, 1, -1}, {0, 0, 0}},
    };
    for (const free_case& c : cases) {
        contact_list list{};
        for (const contact& k : c.contacts)
            list.contacts[list.count++] = k;
        vec3 out;
        phys_nearest_free_point(&out, c.wanted, &list);
        EXPECT_NEAR(out.x, c.expected.x, 1e-5) << c.what;
        EXPECT_NEAR(out.y, c.expected.y, 1e-5) << c.what;
        EXPECT_NEAR(out.z, c.expected.z, 1e-5) << c.what;
    }
}

// A collider whose floor turns about y at 2 radians per second.
void turning_floor_contacts(object_base*, contact_list* list, phys_object* body, int)
{
    // Assigning plane() replaces the whole contact, so the point and the turning rate have to be
    // set after it.
    contact& c = list->contacts[list->count++];
    c = plane({0, 1, 0});
    c.point = body->position;
    c.angular_velocity = {0, 2, 0};
}

TEST_F(physics, a_support_that_turns_turns_the_body)
{
    static const object_ops turning_ops = {
        .tick = [](object_base*, float) {},
        .find_contacts = turning_floor_contacts,
    };
    object_base floor{};
    floor.ops = &turning_ops;
    // The collider is entered by hand, without an activation pass, and the count has to agree with
    // the slots filled.
    active_objects.colliders[0] = &floor;
    active_objects.collider_count = 1;
    world.substep_count = 1;
    // At y = 5 the ball is clear of the room's floor, so the collider alone supports it. Its
    // friction factor is 0, so the turning does not depend on friction.
    moving_body* b = make_ball({0, 5, 0}, {0, 0, 0}, ball_params(0, 0));
    orient_frame f{};
    orient_reset(&f);
    // The limits are wide enough not to clamp the result: the floor's rate of 2 is below 3, and
    // 0.02 lies well within 20 either way.
    f.yaw.rate_limit = 3;
    f.yaw.lowest = -20;
    f.yaw.highest = 20;
    b->phys.orient = &f;
    phys_step(b, DT);
    // Yaw counts against the floor's turn about y, so a rate of +2 over 0.01 s gives -0.02.
    EXPECT_NEAR(f.yaw.value, -2 * DT, 1e-6);
    // The list holds a pointer to the local floor, which must be gone before the floor is.
    active_list_clear();
}

TEST_F(physics, a_rope_without_gravity_holds_the_body_level)
{
    phys_params p = ball_params(0, 1);
    moving_body* b = make_ball({1, 5, 0}, {0, 0, 0}, p);
    rope_record rope;
    rope_init(&rope, nullptr, {0, 9, 0}, {0, 1, 0}, 1.0f, 2.0f, 1, 1, 2, 2);
    b->phys.rope = &rope;
    // Left to gravity, the ball would reach the floor within these hundred steps.
    for (int i = 0; i < 100; ++i)
        phys_step(b, DT);
    EXPECT_NEAR(b->phys.position.y, 5, 1e-3);
    EXPECT_NEAR(b->phys.position.x, 1, 1e-3);
    EXPECT_TRUE(calls.requested_modes.empty());
}

TEST_F(physics, a_rope_swings_the_body_round_its_axis_and_lets_go_past_its_end)
{
    phys_params p = ball_params(0, 1);
    p.flags = COLLIDE_WITH_ENV;  // no gravity: a swing round a vertical rope
    // The velocity is at a right angle to the line from the axis. Without the rope's pull the ball
    // would fly straight on and pass a radius of 1.2 after about 23 steps.
    moving_body* b = make_ball({1, 5, 0}, {0, 0, 3}, p);
    rope_record rope;
    rope_init(&rope, nullptr, {0, 9, 0}, {0, 1, 0}, 1.0f, 2.0f, 0, 0, 0, 0);
    b->phys.rope = &rope;
    float min_r = 10;
    float max_r = 0;
    for (int i = 0; i < 200; ++i) {
        phys_step(b, DT);
        float r = std::hypot(b->phys.position.x, b->phys.position.z);
        min_r = std::min(min_r, r);
        max_r = std::max(max_r, r);
    }
    // Round the axis at about the orbit radius, through a full turn.
    EXPECT_GT(min_r, 0.8f);
    EXPECT_LT(max_r, 1.2f);
    EXPECT_TRUE(calls.requested_modes.empty());
    // Below the first end: ground mode is asked for, the rope still holds.
    b->phys.position = {1, 9.5f, 0};
    phys_step(b, DT);
    ASSERT_EQ(calls.requested_modes.size(), 1u);
    EXPECT_EQ(calls.requested_modes[0], PHYS_MOTION_GROUND);
    // Passing the end only requests the mode; the body keeps its rope until rope_release clears
    // the pointer.
    EXPECT_EQ(b->phys.rope, &rope);
    rope_release(&rope, &b->phys);
    EXPECT_EQ(b->phys.rope, nullptr);
}

TEST(rope, on_its_axis_the_rope_adds_nothing_but_the_gravity_it_cancels)
{
    rope_record rope;
    rope_init(&rope, nullptr, {0, 9, 0}, {0, 1, 0}, 1.0f, 2.0f, 0, 1, 1, 1);
    phys_object body{};
    body.mass = 2;
    // The body is exactly on the axis, so there is no direction from axis to body, and normalising
    // that zero offset must not yield NaN.
    body.position = {0, 5, 0};
    vec3 out;
    rope_force(&out, &rope, &body, {0, -20, 0}, {0, -20, 0});
    EXPECT_EQ(out.x, 0);
    // The weight of 2 * 10 = 20 downwards is met by 20 upwards.
    EXPECT_EQ(out.y, 20);
    EXPECT_EQ(out.z, 0);
    EXPECT_FALSE(std::isnan(out.x));
}

TEST_F(physics, guarded_divisions_leave_no_nan)
{
    phys_params p = ball_params();
    // A mass of 0 with an impulse pending, and then a step of no length, put zeros under the
    // divisions by mass and by time.
    p.mass = 0;
    moving_body* b = make_ball({0, 5, 0}, {1, 0, 0}, p);
    b->phys.impulse_accum = {1, 1, 1};
    phys_step(b, 0.0f);
    phys_step(b, DT);
    EXPECT_FALSE(std::isnan(b->phys.position.x));
    EXPECT_FALSE(std::isnan(b->phys.velocity.y));
    rope_record rope;
    // Both ends coincide, so the length is 0 and the axis cannot come from dividing by it.
    rope_init(&rope, nullptr, {0, 1, 0}, {0, 1, 0}, 1, 1, 1, 1, 1, 1);
    EXPECT_EQ(rope.length, 0);
    EXPECT_FALSE(std::isnan(rope.axis.x));
}

}  // namespace
