// The cobra: the spring that holds it home, facing the player within the
// activation distance, and the strike that hurts once per key frame.
#include <cmath>

#include <gtest/gtest.h>

#include "actors/cobra.h"
#include "tests/actors/wild_creatures_fixture.h"
#include "world/level_state.h"
#include "world/world.h"

namespace {

class cobra_test : public wild_creatures {
protected:
    // With YAW_VARY_MAG 0 the target yaw comes out exact, which the facing test needs for its
    // comparisons.
    cobra* make_cobra() { return reinterpret_cast<cobra*>(make("CONTROLLER_TYPE COBRA\nYAW_VARY_MAG 0")); }
};

TEST_F(cobra_test, the_spring_pulls_back_only_beyond_about_0_447_units)
{
    struct row {
        float offset;
        float force_x;
    } rows[] = {{0.5f, -100.0f}, {0.4f, 0.0f}};
    for (const row& r : rows) {
        cobra* c = make_cobra();
        creature_actor* a = make_creature({0, 0.5f, 0});
        // The first tick happens at the starting place, which becomes home. The body is moved only
        // afterwards, so the second tick sees the offset.
        tick(&c->base, a);
        a->phys.position.x = r.offset;
        controller_output out = tick(&c->base, a);
        // The force grows with mass: 0.5 units out, the pull is 100 per unit of mass back towards
        // home, while at 0.4 there is none.
        EXPECT_NEAR(out.force.x, r.force_x * a->phys.mass, 0.01f) << r.offset;
        EXPECT_FLOAT_EQ(out.force.y, 0.0f);
    }
}

TEST_F(cobra_test, it_faces_a_player_at_the_activation_distance_and_turns_home_beyond)
{
    // The distance of exactly 2 still counts as near; at 2.01 the cobra turns back to yaw 0.
    make_player({2, 0.5f, 0});  // +x: a quarter turn from the default heading
    cobra* c = make_cobra();
    creature_actor* a = make_creature({0, 0.5f, 0});
    tick(&c->base, a);
    EXPECT_NEAR(c->target_yaw, HALF_PI, 1e-4f);
    world.current_player->mover.phys.position.x = 2.01f;
    tick(&c->base, a);
    EXPECT_FLOAT_EQ(c->target_yaw, 0.0f);
}

TEST_F(cobra_test, each_strike_frame_costs_the_near_player_once)
{
    make_player({1, 0.5f, 0});
    cobra* c = make_cobra();
    creature_actor* a = make_creature({0, 0.5f, 0});
    // The mode is set by hand, as the strike's key frame would set it. The first tick bites and
    // clears it, so the second costs nothing more.
    a->anims.mode = COBRA_STRIKE_MODE;
    tick(&c->base, a);
    tick(&c->base, a);
    EXPECT_FLOAT_EQ(level_state.live.health, 1.0f - COBRA_BITE);
    EXPECT_EQ(a->anims.mode, 0);
    // From 3 units away the strike misses, so health stays at the value left by the single bite.
    world.current_player->mover.phys.position.x = 3;
    a->anims.mode = COBRA_STRIKE_MODE;
    tick(&c->base, a);
    EXPECT_FLOAT_EQ(level_state.live.health, 1.0f - COBRA_BITE);
}

}  // namespace
