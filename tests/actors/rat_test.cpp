// The rat: its opening sniff and the animation modes that end it, the
// hunt when the player enters the attack box, the leap and its one bite,
// pain from bullets and messages, and death through its animations.
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "actors/rat.h"
#include "core/random.h"
#include "tests/actors/wild_creatures_fixture.h"
#include "world/level_state.h"
#include "world/physics/phys_object.h"
#include "world/world.h"

namespace {

// Each message block holds a single entry whose CONTENTS is the word the tests later read back
// through last(). LURK and HUNT match the zones made in SetUp, PELLET the bullet's ID. A health of
// 2 lets one hit wound and a second one kill.
const char* const RAT_LINES =
    "CONTROLLER_TYPE RAT\nLURK_BOUNDS LURK\nATTACK_BOUNDS HUNT\nBULLET_ID PELLET\nINITIAL_HEALTH 2\n"
    "RAT_MESSAGE_LIST {\n"
    "  WALK_MESSAGES {\n    ? {\n      CONTENTS WALK\n    }\n  }\n"
    "  TURN_LEFT_MESSAGES {\n    ? {\n      CONTENTS TURN_LEFT\n    }\n  }\n"
    "  TURN_RIGHT_MESSAGES {\n    ? {\n      CONTENTS TURN_RIGHT\n    }\n  }\n"
    "  LEAP_MESSAGES {\n    ? {\n      CONTENTS LEAP\n    }\n  }\n"
    "  GLIDE_MESSAGES {\n    ? {\n      CONTENTS GLIDE\n    }\n  }\n"
    "  LAND_MESSAGES {\n    ? {\n      CONTENTS LAND\n    }\n  }\n"
    "  ATTACK_MESSAGES {\n    ? {\n      CONTENTS ATTACK\n    }\n  }\n"
    "  PAIN_MESSAGES {\n    ? {\n      CONTENTS PAIN\n    }\n  }\n"
    "  DIE_MESSAGES {\n    ? {\n      CONTENTS DIE\n    }\n  }\n"
    "}\n"
    "DIE_FADE {\n  TYPE BODY_FADEAWAY\n  FADE_ATTRIBUTES 0 0.1 0\n}\n";

class rat_test : public wild_creatures {
protected:
    void SetUp() override
    {
        wild_creatures::SetUp();
        // A fixed seed starts every test on the same run of random numbers.
        crt_srand(1);
        box_zone("LURK", "ZONE BOX ( -4 0 -4  4 1 4 )");
        // The two boxes do not overlap: LURK spans -4 to 4 in x and z, HUNT -8 to -6. A point such
        // as (-7, 0.5, -7) is therefore in HUNT alone, and the origin in LURK alone.
        box_zone("HUNT", "ZONE BOX ( -8 0 -8  -6 1 -6 )");
    }
    rat* make_rat(const char* lines = RAT_LINES) { return reinterpret_cast<rat*>(make(lines)); }
    // Stands in for an animation reaching a frame that carries this mode; the rat sees it on its
    // next tick.
    void set_mode(creature_actor* a, int mode) { a->anims.mode = mode; }
    // Gives an empty string before the first message, so a comparison fails instead of reading an
    // empty vector.
    std::string last(const creature_actor* a) { return a->sent.empty() ? "" : a->sent.back(); }
    // The first tick opens with a sniff; its animation ends it.
    void end_opening_sniff(rat* r, creature_actor* a)
    {
        // The mode must be set after this tick, since the sniff begins in it. Callers rely on the
        // state having changed once both later ticks have run.
        tick(&r->base, a);
        set_mode(a, RAT_MODE_SNIFF_END);
        tick(&r->base, a);
        tick(&r->base, a);
    }
};

TEST_F(rat_test, the_rat_opens_with_a_sniff_that_its_animation_ends)
{
    rat* r = make_rat();
    creature_actor* a = make_creature({0, 0.25f, 0});
    tick(&r->base, a);
    EXPECT_EQ(r->state, RAT_SNIFF);
    // The sniff may turn either way, so both messages are accepted.
    EXPECT_TRUE(last(a) == "TURN_LEFT" || last(a) == "TURN_RIGHT");
    set_mode(a, RAT_MODE_SNIFF_STOP);
    tick(&r->base, a);
    EXPECT_EQ(r->end_sniff_pending, 1);
    // A mode back at 0 shows that the rat has consumed it and will not act on it again in a later
    // tick.
    EXPECT_EQ(a->anims.mode, 0);
    set_mode(a, RAT_MODE_SNIFF_END);
    tick(&r->base, a);
    tick(&r->base, a);
    EXPECT_EQ(r->state, RAT_WALK);
    EXPECT_EQ(last(a), "WALK");
}

TEST_F(rat_test, without_animations_the_rat_keeps_sniffing_and_a_hit_keeps_it_in_pain)
{
    rat* r = make_rat();
    // Passing false leaves the body without an animation list, so no mode can arrive to end the
    // sniff or the pain.
    creature_actor* a = make_creature({0, 0.25f, 0}, false);
    for (int i = 0; i < 300; ++i)
        tick(&r->base, a);
    EXPECT_EQ(r->state, RAT_SNIFF);
    send_controller(&r->base, "CONTENTS GET_HIT");
    for (int i = 0; i < 300; ++i)
        tick(&r->base, a);
    EXPECT_EQ(r->state, RAT_PAIN);
    // The 300 ticks spent in pain cost nothing more: 2 - 1 = 1.
    EXPECT_FLOAT_EQ(r->health, 1.0f);
}

TEST_F(rat_test, a_message_before_the_first_tick_does_not_hurt)
{
    rat* r = make_rat();
    creature_actor* a = make_creature({0, 0.25f, 0});
    send_controller(&r->base, "CONTENTS GET_HIT");
    tick(&r->base, a);
    EXPECT_EQ(r->state, RAT_SNIFF);
    EXPECT_FLOAT_EQ(r->health, 2.0f);
}

TEST_F(rat_test, bullet_and_message_in_one_tick_cost_one_point_and_pain_returns_by_its_state)
{
    rat* r = make_rat();
    creature_actor* a = make_creature({0, 0.25f, 0});
    // The rat must have ticked once before it is hit, because a message sent earlier costs no
    // health.
    tick(&r->base, a);
    target_object* pellet = make_target({0, 0.5f, 0});
    std::strcpy(pellet->base.id, "PELLET");
    // No physics step runs here, so the touch is entered by hand. The count is cleared after the
    // tick, or the pellet would still be touching in the later ones.
    a->phys.touched[0] = &pellet->base;
    a->phys.touched_count = 1;
    send_controller(&r->base, "CONTENTS GET_HIT");
    tick(&r->base, a);
    a->phys.touched_count = 0;
    EXPECT_EQ(r->state, RAT_PAIN);
    EXPECT_EQ(last(a), "PAIN");
    // Two hits arrived, the pellet and the message, yet health falls only from 2 to 1.
    EXPECT_FLOAT_EQ(r->health, 1.0f);
    EXPECT_FLOAT_EQ(pellet->base.lifetime, 0.05f);
    // Pain from the sniff goes back to walking.
    set_mode(a, RAT_MODE_PAIN_END);
    tick(&r->base, a);
    tick(&r->base, a);
    EXPECT_EQ(r->state, RAT_WALK);
    // The second point kills: the death plays, fades and ends the actor.
    send_controller(&r->base, "CONTENTS GET_HIT");
    tick(&r->base, a);
    // The rat counts as dead from the hit itself, but DIE is sent only once the pain animation has
    // ended.
    EXPECT_EQ(r->dead, 1);
    set_mode(a, RAT_MODE_PAIN_END);
    tick(&r->base, a);
    EXPECT_EQ(last(a), "DIE");
    set_mode(a, RAT_MODE_FADE);
    tick(&r->base, a);
    EXPECT_EQ(a->anims.mode, 0);
    set_mode(a, RAT_MODE_GONE);
    tick(&r->base, a);
    EXPECT_FLOAT_EQ(a->base.lifetime, 0.05f);
    // The state still reads RAT_PAIN after the whole death; the dead flag is what tells the two
    // apart.
    EXPECT_EQ(r->state, RAT_PAIN);
}

TEST_F(rat_test, a_walking_rat_keeps_its_pace_between_turning_bursts)
{
    rat* r = make_rat();
    creature_actor* a = make_creature({0, 0.25f, 0});
    end_opening_sniff(r, a);
    ASSERT_EQ(r->state, RAT_WALK);
    int straight = 0;
    // Runs for up to 300 ticks of 0.01, three seconds, and stops early if the rat leaves the walk,
    // as the speed rule is checked for walking only.
    for (int i = 0; i < 300 && r->state == RAT_WALK; ++i) {
        tick(&r->base, a);
        straight += r->turning == 0;
        ASSERT_GE(r->target_speed, 1.5f) << "tick " << i;
    }
    EXPECT_GT(straight, 0);  // the pauses between bursts came
}

TEST_F(rat_test, the_player_in_the_attack_box_starts_the_hunt)
{
    // The player stands in HUNT while the rat is at the origin, outside it, so it is the player's
    // place that starts the hunt.
    make_player({-7, 0.5f, -7});
    rat* r = make_rat();
    creature_actor* a = make_creature({0, 0.25f, 0});
    end_opening_sniff(r, a);
    EXPECT_EQ(r->state, RAT_HUNT);
    EXPECT_EQ(last(a), "ATTACK");
    EXPECT_EQ(r->hunt_mode, RAT_CIRCLE);
    EXPECT_FLOAT_EQ(r->max_turn_rate, 260.0f);
}

TEST_F(rat_test, a_leap_bites_once_and_stuns_and_a_pain_in_it_returns_to_the_hunt)
{
    make_player({-7, 0.5f, -7});
    rat* r = make_rat();
    // Only 0.8 from the player in z, which puts the rat close enough to bite.
    creature_actor* a = make_creature({-7, 0.25f, -6.2f});
    tick(&r->base, a);
    // Forces the hunt and asks for the leap directly, so the test need not wait for the rat to
    // choose it.
    r->state = RAT_HUNT;
    r->requested_state = RAT_LEAP;
    tick(&r->base, a);
    ASSERT_EQ(r->state, RAT_LEAP);
    EXPECT_EQ(last(a), "LEAP");
    set_mode(a, RAT_MODE_TAKE_OFF);
    tick(&r->base, a);
    EXPECT_EQ(last(a), "GLIDE");
    controller_output out = tick(&r->base, a);
    // The upward push scales with the body's mass: for a mass of 2 it is 4.2.
    EXPECT_FLOAT_EQ(out.impulse.y, 2.1f * a->phys.mass);
    EXPECT_EQ(r->lift, 1);
    for (int i = 0; i < 40; ++i)
        tick(&r->base, a);
    EXPECT_EQ(r->bitten, 1);
    // Exactly one bite is taken off after 40 ticks beside the player, so the bitten flag holds
    // back further ones.
    EXPECT_FLOAT_EQ(level_state.live.health, 1.0f - RAT_LEAP_BITE);
    EXPECT_EQ(world.current_player->motion.requested_mode, 6);
    send_controller(&r->base, "CONTENTS GET_HIT");
    tick(&r->base, a);
    set_mode(a, RAT_MODE_PAIN_END);
    tick(&r->base, a);
    tick(&r->base, a);
    // Pain taken in a leap leads back to the hunt, whereas pain taken in the sniff leads to the
    // walk.
    EXPECT_EQ(r->state, RAT_HUNT);
}

}  // namespace
