// The fish: placement in its box, the surface, the states of harmless and
// deadly fish, attack runs ending on walls, schooling behind the first
// leader of the room, and the errors of its bounds and of the fish list.
#include <string>

#include <gtest/gtest.h>

#include "actors/fish.h"
#include "core/random.h"
#include "tests/actors/wild_creatures_fixture.h"
#include "tests/support/exit_trap.h"
#include "world/physics/phys_object.h"
#include "world/world.h"

namespace {

// The box is 4 high, from y 1 to y 5, and 10 wide on x and z; the depth and surface figures in the
// tests follow from these numbers.
const char* const BOX = "ZONE BOX ( -5 1 -5  5 5 5 )";

class fish_test : public wild_creatures {
protected:
    void SetUp() override
    {
        wild_creatures::SetUp();
        // A fixed seed makes the random picks of the fish the same on every run.
        crt_srand(1);
        box_zone("TANK", BOX);
    }
    // The cast from the controller that make returns holds only while base is the first member of
    // fish. Text in extra must be whole definition lines, as it is appended after the WATER_LEVEL
    // line.
    fish* make_fish(const std::string& extra = "")
    {
        // A surface 1 above the box top keeps every depth under water.
        return reinterpret_cast<fish*>(make("CONTROLLER_TYPE FISH\nBOUNDS TANK\nWATER_LEVEL 1\n" + extra));
    }
    controller* as_controller(fish* f) { return &f->base; }
    void swim_player()
    {
        // The player must exist before the mode is written through world.current_player. Mode 2
        // counts as being in the water; the attack run test later sets 1 to take the player out.
        make_player({0, 3, 0});
        world.current_player->motion.current_mode = 2;
    }
};

TEST_F(fish_test, first_tick_places_the_fish_in_its_box_at_its_depth_and_keeps_it_from_sinking)
{
    fish* f = make_fish();
    // The creature starts outside the box on every axis, so a position inside it can only come
    // from the first tick.
    creature_actor* a = make_creature({9, 9, 9});
    controller_output out = tick(as_controller(f), a);
    const vec3& p = a->phys.position;
    EXPECT_GE(p.x, -5.0f);
    EXPECT_LE(p.x, 5.0f);
    EXPECT_GE(p.z, -5.0f);
    EXPECT_LE(p.z, 5.0f);
    // The depth level counts tenths of the box height up from its bottom: level 5 would give 1 + 4
    // * 5 * 0.1 = 3.
    EXPECT_FLOAT_EQ(p.y, 1.0f + 4.0f * static_cast<float>(f->depth_level) * 0.1f);
    // The definition gives the level relative to the box top, and after the tick the field holds a
    // world height: 5 + 1 = 6.
    EXPECT_FLOAT_EQ(f->water_level, 6.0f);
    EXPECT_EQ(a->phys.flags & GRAVITY_AFFECTED, 0u);
    EXPECT_FLOAT_EQ(out.impulse.y, 0.0f);
    EXPECT_EQ(fishai_count(), 1);
}

TEST_F(fish_test, a_negative_water_level_puts_the_surface_below_the_box_top)
{
    box_zone("TALL", "ZONE BOX ( -5 0 -5  5 10 5 )");
    auto* f = reinterpret_cast<fish*>(make("CONTROLLER_TYPE FISH\nBOUNDS TALL\nWATER_LEVEL -1"));
    creature_actor* a = make_creature({0, 0, 0});
    tick(&f->base, a);
    // The box top is 10 here, so an offset of -1 gives 9.
    EXPECT_FLOAT_EQ(f->water_level, 9.0f);
    // Both heights lie below the surface at 9, yet the upper one already counts as above it: the
    // switch comes somewhere between 0.4 and 0.29 under the surface.
    struct row {
        float y;
        int above;
    } rows[] = {{8.6f, 0}, {8.71f, 1}};
    for (const row& r : rows) {
        a->phys.position = {0, r.y, 0};
        tick(&f->base, a);
        EXPECT_EQ(f->above_surface, r.above) << r.y;
    }
}

TEST_F(fish_test, a_harmless_fish_never_stalks_or_attacks_a_swimming_player)
{
    swim_player();
    fish* f = make_fish();
    creature_actor* a = make_creature({0, 3, 0});
    // The run forces detours, wall contact from tick 300 to 400 and a place outside the box from
    // 700 to 800, so that the states chosen during and after them are checked too. The asserts
    // follow each tick, so even a single tick of stalking is caught.
    for (int i = 0; i < 1500; ++i) {
        if (i == 300)
            touch(&a->phys, {1, 0, 0});
        if (i == 400)
            untouch(&a->phys);
        if (i == 700)
            a->phys.position.x = 20;  // out of bounds
        if (i == 800)
            a->phys.position = {0, 3, 0};
        tick(&f->base, a);
        ASSERT_NE(f->state, FISH_STALK);
        ASSERT_NE(f->state, FISH_ATTACK);
    }
}

TEST_F(fish_test, stalking_time_adds_up_across_detours_and_ends_in_an_attack_after_six_seconds)
{
    swim_player();
    fish* f = make_fish("IS_DEADLY TRUE");
    creature_actor* a = make_creature({0, 3, 0});
    tick(&f->base, a);
    ASSERT_EQ(f->state, FISH_STALK);
    // Set after the first tick, because that tick overwrites the position with a place of its own.
    // The point is inside the box, about 2.8 from the player.
    a->phys.position = {2, 3, 2};
    for (int i = 0; i < 300; ++i)
        tick(&f->base, a);
    // A wall: the fish avoids it, still counting towards the attack.
    touch(&a->phys, {1, 0, 0});
    tick(&f->base, a);
    EXPECT_EQ(f->state, FISH_AVOID_WALL);
    for (int i = 0; i < 100; ++i)
        tick(&f->base, a);
    untouch(&a->phys);
    a->phys.position = {2, 3, 2};
    ASSERT_TRUE(tick_until(
        &f->base, a, [&] { return f->state == FISH_STALK; }, 100));
    // More than 4 seconds after the detour means that the count went on through the wall contact
    // instead of starting again at zero.
    EXPECT_GT(f->attack_wait, 4.0f);
    // Less than 2 seconds are left to count, so a short limit is enough.
    EXPECT_TRUE(tick_until(
        &f->base, a, [&] { return f->state == FISH_ATTACK; }, 250));
    EXPECT_NEAR(f->attack_wait, 6.0f, 0.02f);
}

TEST_F(fish_test, an_attack_run_ending_on_a_wall_comes_back_aiming_at_the_near_point)
{
    swim_player();
    fish* f = make_fish("IS_DEADLY TRUE");
    creature_actor* a = make_creature({0, 3, 0});
    tick(&f->base, a);
    a->phys.position = {2, 3, 2};
    ASSERT_TRUE(tick_until(
        &f->base, a, [&] { return f->state == FISH_ATTACK; }, 700));
    EXPECT_EQ(f->close_pass, 0);
    // The contact has to come while the fish is attacking; that is what sets hit_in_attack besides
    // the usual turn away from the wall.
    touch(&a->phys, {1, 0, 0});
    tick(&f->base, a);
    EXPECT_EQ(f->state, FISH_AVOID_WALL);
    EXPECT_EQ(f->hit_in_attack, 1);
    untouch(&a->phys);
    // The limit of 100 ticks leaves no room for a whole new stalk, which the test above shows to
    // take more than 300. The fish must return to the attack on its own.
    ASSERT_TRUE(tick_until(
        &f->base, a, [&] { return f->state == FISH_ATTACK; }, 100));
    EXPECT_EQ(f->close_pass, 1);
    // The player leaving the water ends the attack.
    world.current_player->motion.current_mode = 1;
    tick(&f->base, a);
    EXPECT_EQ(f->state, FISH_WANDER);
}

TEST_F(fish_test, followers_school_behind_the_first_leader_of_their_room)
{
    // A fish enters the list when it is made, not when it first ticks, so the order of these three
    // calls is the list order that the search for a leader follows.
    fish* first = make_fish();
    fish* second = make_fish();
    fish* third = make_fish();
    creature_actor* a = make_creature({0, 3, 0});
    creature_actor* b = make_creature({0, 3, 0});
    creature_actor* c = make_creature({0, 3, 0});
    // The first to tick finds no leader and leads; a fish that has not
    // ticked yet is never followed.
    tick(&first->base, a);
    EXPECT_EQ(first->leader, 1);
    tick(&second->base, b);
    tick(&third->base, c);
    EXPECT_EQ(third->leader, 0);
    // With two leaders a follower follows the first in list order.
    second->leader = 1;
    // A follower may take the lead by chance on any tick and then picks its own target, so the
    // loop ends there. Until then its target stays within 1 of the first leader on x and z.
    for (int i = 0; i < 20; ++i) {
        tick(&third->base, c);
        if (third->leader)
            break;
        EXPECT_LE(std::abs(third->target.x - a->phys.position.x), 1.0f);
        EXPECT_LE(std::abs(third->target.z - a->phys.position.z), 1.0f);
    }
    // A follower that takes over (a long step makes it certain) demotes
    // the leader it followed.
    third->leader = 0;
    // Both timers are given values other than zero so that their reset on demotion can be seen.
    first->turn_timer = first->pause_timer = 0.5f;
    tick(&third->base, c, 20.0f);
    EXPECT_EQ(third->leader, 1);
    EXPECT_EQ(first->leader, 0);
    EXPECT_FLOAT_EQ(first->turn_timer, 0.0f);
    EXPECT_FLOAT_EQ(first->pause_timer, 0.0f);
    // Only the leader that was being followed steps down, so the room still has two leaders, the
    // second and the third fish.
    EXPECT_EQ(second->leader, 1);
}

TEST_F(fish_test, a_removed_fish_leaves_the_fish_list)
{
    fish* first = make_fish();
    fish* second = make_fish();
    release(&first->base);
    // An assert, since the next line reads entry 0 and needs one to be there.
    ASSERT_EQ(fishai_count(), 1);
    EXPECT_EQ(fishai_at(0), second);
    fishai_reset();
    EXPECT_EQ(fishai_count(), 0);
}

TEST_F(fish_test, bounds_errors_and_the_sixty_fifth_fish_are_fatal)
{
    // This zone exists but is no box, so it passes the lookup by name and fails on its type
    // instead.
    box_zone("ROUND", "{\nTYPE ELLIPSOID\nCENTER 0 0 0\nRADIUS_VECTOR 1 2 3\n}");
    struct row {
        const char* bounds;
        const char* message;
    } rows[] = {
        {"NOWHERE", "Grab_Bounds_from_Zone: Bogus identifier!\n"},
        {"ROUND", "Grab_Bounds_from_Zone: zone_expression_zone->base.type != ZONE_BOX\n"},
    };
    creature_actor* a = make_creature({0, 3, 0});
    for (const row& r : rows) {
        // Making the fish succeeds even with bad bounds; the zone is looked up on the tick, which
        // is why only the tick is expected to be fatal.
        controller* c = make(std::string("CONTROLLER_TYPE FISH\nBOUNDS ") + r.bounds);
        SCOPED_TRACE(r.bounds);
        EXPECT_FATAL(tick(c, a), r.message);
        // Each failed fish must leave the list. If these two stayed, the loop below would reach
        // the limit two fish early, outside the expected failure.
        release(c);
    }
    for (int i = 0; i < MAX_FISH_LIST_SIZE; ++i)
        make_fish();
    EXPECT_FATAL(make_fish(), "Increase MAX_FISH_LIST_SIZE in FISHAI!");
}

}  // namespace
