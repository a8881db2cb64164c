// BUMPER and ROPE objects.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/fake_sound_output/fake_sound_output.h"
#include "tests/world/world_fixture.h"
#include "world/objects/object.h"
#include "world/objects/object_types.h"
#include "world/objects/placement.h"
#include "world/physics/bumper_rope.h"
#include "world/game_hooks.h"
#include "world/physics/phys_object.h"
#include "world/physics/rope.h"
#include "world/physics/shape.h"
#include "world/world.h"

namespace {

// Kept at namespace scope so that the hooks, lambdas without captures, can write to it. SetUp
// resets it, since it would otherwise carry counts and pointers from one test to the next.
struct heard {
    std::vector<int> modes;
    int bumped = 0;
    object_base player{};
    phys_object* player_phys = nullptr;
} calls;

class bumper_rope : public world_test {
protected:
    void SetUp() override
    {
        world_test::SetUp();
        add_room("HALL", {-20, -20, -20}, {20, 20, 20});
        calls = {};
        fake_sound_output_start();
        // The player is calls.player; its body is calls.player_phys.
        world.current_player = reinterpret_cast<player_object*>(&calls.player);
        world_install_game_hooks({.player_get_phys = [](player_object*) { return calls.player_phys; },
                                  .player_request_mode = [](int m) { calls.modes.push_back(m); },
                                  .player_bumped = [] { ++calls.bumped; }});
    }

    void TearDown() override
    {
        fake_sound_output_stop();
        // Cleared before the base class tears the world down, so that objects are freed with no
        // current player.
        world.current_player = nullptr;
        world_test::TearDown();
    }

    object_base* make(const std::string& attributes, vec3 position = {0, 0, 0})
    {
        oat_scope* scope = scope_from_text(attributes);
        object_placement placement{};
        placement.position = position;
        // The placement starts out all zero, so the scale has to be set before the matrix is
        // built; a zero scale would collapse the object to a point.
        placement.scale = {1, 1, 1};
        placement_matrix(&placement.transform, &placement);
        object_base* o = object_create_by_type(&placement, scope);
        // The scope goes as soon as the object exists, so the objects made here must not need it
        // later.
        scope_delete(scope);
        o->owning_list = &world.objects;
        list_push(&world.objects, o);
        return o;
    }

    // A unit sphere body at x = 1.5 from the bumper, moving along x.
    phys_object body_at(float x, float vx)
    {
        phys_object p{};
        shape_init_sphere(&p.world_shape, {x, 0, 0}, 1.0f);
        p.position = {x, 0, 0};
        p.velocity = {vx, 0, 0};
        return p;
    }
};

// The normal points from the bumper to the body along +x, so a negative speed is an approach. A
// factor multiplies that speed: -1 * -2 = 2. A velocity replaces it with the sign turned, so -10
// gives 10 whatever the speed was. A body leaving at 0.005 still counts as touching and ends at 0,
// while one leaving at 0.5 is left alone and makes no sound.
TEST_F(bumper_rope, bumpers_replace_the_normal_speed)
{
    struct bump_case {
        const char* what;
        const char* setting;
        float speed;
        float expected;
        bool plays;
    };
    const bump_case cases[] = {
        {"factor -1 reverses", "BUMPER_FACTOR -1", -2, 2, true},
        {"factor 0 stops", "BUMPER_FACTOR 0", -2, 0, true},
        {"almost resting counts", "BUMPER_FACTOR -1", 0.005f, 0, true},
        {"leaving is left alone", "BUMPER_FACTOR -1", 0.5f, 0.5f, false},
        {"velocity -10 throws away", "BUMPER_VELOCITY -10", -2, 10, true},
        {"velocity 10 pulls in", "BUMPER_VELOCITY 10", -2, -10, true},
    };
    const audio_manager& sounds = audio_manager_get();
    for (const bump_case& c : cases) {
        fake_sound_output.started.clear();
        object_base* b = make(std::string("OBJECT_TYPE BUMPER\nSHAPE SPHERE ( 0 0 0 1 )\n") + c.setting +
                                  "\nSOUND BOING.WAV",
                              {0, 2, 0});
        bumper_tick(b, 0.01f);
        phys_object p = body_at(1.5f, c.speed);
        // The bumper stands at y = 2, so the sphere is raised to match. Otherwise the normal would
        // tilt and the bump would not be along x alone.
        p.world_shape.sphere.centre.y = 2;
        bumper_touched(b, &p, nullptr);
        EXPECT_NEAR(p.velocity.x, c.expected, 1e-5) << c.what;
        // Bumpers of earlier cases stay in the world and keep their sounds, so the newest sound is
        // the last one in use.
        const int sound = sounds.used - 1;  // the bumper's own
        EXPECT_EQ(fake_sound_output.started.size(), c.plays ? 1u : 0u) << c.what;
        if (c.plays) {
            EXPECT_EQ(sounds.sound_table[sound].position.y, 2) << c.what;  // the bumper's centre
            EXPECT_EQ(fake_sound_output.started[0], sound);
        }
    }
}

TEST_F(bumper_rope, a_bumper_that_moves_carries_its_speed_and_tells_the_player)
{
    object_base* b = make("OBJECT_TYPE BUMPER\nSHAPE SPHERE ( 0 0 0 1 )\nBUMPER_VELOCITY 0");
    // The first tick sets the place the second one measures from. The move of 0.05 in 0.01 seconds
    // then gives the bumper a speed of 5.
    bumper_tick(b, 0.01f);
    *b->parent_transform = mat34_identity;
    b->parent_transform->m[3][0] = 0.05f;  // moved 0.05 towards the body in one tick
    bumper_tick(b, 0.01f);
    phys_object p = body_at(1.5f, 0);
    // Passing the player as the object that owns the body is what brings on the player_bumped
    // hook; the test before this one passes null.
    bumper_touched(b, &p, &calls.player);
    // Velocity mode 0: the body takes the bumper's speed of 5 along n.
    EXPECT_NEAR(p.velocity.x, 5, 1e-3);
    EXPECT_EQ(calls.bumped, 1);
}

class rope_grab : public bumper_rope {
protected:
    // The axis runs from the origin to (0, 10, 0), so a body at y = 5 is level with its middle and
    // its x is the distance to the rope.
    object_base* make_rope(int vertical = 1)
    {
        return make(std::string("OBJECT_TYPE ROPE\nROPE_END_A 0 0 0\nROPE_END_B 0 10 0\n"
                                "ROPE_ACROSS_DAMPENING 1\nROPE_ALONG_DAMPENING 1\n"
                                "ROPE_NO_GRAVITY FALSE\nROPE_CAPTURE_RADIUS 2\n"
                                "ROPE_ORBIT_RADIUS 1\nROPE_VERTICLE ") +
                    (vertical ? "TRUE" : "FALSE"));
    }
};

// The orbit radius is 1, so a slow player has to be within 0.9: 0.8 grabs and 1.0 does not. A fast
// one grabs up to the capture radius of 2, so 1.9 is enough and 2.1 is too far even at speed 1.
// The change from slow to fast lies somewhere between 0.125 and 0.5. Without any approach there is
// no grab, however close.
TEST_F(rope_grab, slow_players_grab_close_and_fast_ones_anywhere_in_reach)
{
    struct grab_case {
        const char* what;
        float distance;
        float speed;  // towards the axis
        bool grabs;
    };
    const grab_case cases[] = {
        {"slow and close", 0.8f, 0.125f, true},           {"slow and beyond 0.9 orbits", 1.0f, 0.1f, false},
        {"fast anywhere in reach", 1.9f, 0.5f, true},     {"not approaching", 0.5f, 0.0f, false},
        {"beyond the capture radius", 2.1f, 1.0f, false},
    };
    for (const grab_case& c : cases) {
        calls.modes.clear();
        object_base* r = make_rope();
        phys_object p{};
        p.position = {c.distance, 5, 0};
        p.velocity = {-c.speed, 0, 0};
        // The rope recognises the player's body by this pointer, so it must be set before the
        // touch.
        calls.player_phys = &p;
        rope_touched(r, &p, nullptr);
        EXPECT_EQ(p.rope != nullptr, c.grabs) << c.what;
        if (c.grabs) {
            ASSERT_EQ(calls.modes.size(), 1u);
            EXPECT_EQ(calls.modes[0], PHYS_MOTION_ROPE_VERTICAL);
        }
    }
}

TEST_F(rope_grab, a_held_rope_blocks_others_and_is_let_go_when_destroyed)
{
    object_base* first = make_rope(0);
    object_base* second = make_rope(1);
    phys_object p{};
    p.position = {0.5f, 5, 0};
    p.velocity = {-1, 0, 0};
    calls.player_phys = &p;
    rope_touched(first, &p, nullptr);
    rope_record* held = p.rope;
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(calls.modes.back(), PHYS_MOTION_ROPE_OTHER);
    // This rope would be grabbed by a free player at the same place and speed, so the unchanged
    // pointer shows that the one already held blocks it.
    rope_touched(second, &p, nullptr);
    EXPECT_EQ(p.rope, held);
    // A rope only the player holds; other bodies never grab.
    phys_object other = p;
    // The copy has the player's place and speed and now no rope, so its address is the one thing
    // left to tell it from the player's body.
    other.rope = nullptr;
    rope_touched(second, &other, nullptr);
    EXPECT_EQ(other.rope, nullptr);
    // Destroying a held rope must also free the player: the body's rope pointer is cleared and the
    // ground mode is requested, or the player would go on hanging from nothing.
    first->destroy(first);
    object_free_record(first);
    EXPECT_EQ(p.rope, nullptr);
    EXPECT_EQ(calls.modes.back(), PHYS_MOTION_GROUND);
}

TEST_F(rope_grab, a_rope_follows_its_parent_and_knows_its_speed)
{
    object_base* r = make_rope();
    phys_object p{};
    p.position = {0.5f, 5, 0};
    p.velocity = {-1, 0, 0};
    calls.player_phys = &p;
    rope_touched(r, &p, nullptr);
    ASSERT_NE(p.rope, nullptr);
    // No tick has run yet, so the speed is measured from the place the rope was made at: 0.1 /
    // 0.01 = 10 along z. The ends move with the parent as well.
    r->parent_transform->m[3][2] = 0.1f;
    rope_tick(r, 0.01f);
    EXPECT_NEAR(p.rope->velocity.z, 10, 1e-4);
    EXPECT_NEAR(p.rope->end_a.z, 0.1f, 1e-6);
    EXPECT_NEAR(r->position.y, 0.5f, 1e-6);
}

}  // namespace
