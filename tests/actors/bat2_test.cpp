// The bat: its follow list and hit animations as read, lurking along the
// markers, the attack with its bites, retreat and backtracking, the
// strength of a blow, and the hits that kill it.
#include <cmath>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "actors/bat2.h"
#include "core/random.h"
#include "tests/actors/wild_creatures_fixture.h"
#include "tests/support/exit_trap.h"
#include "world/level_state.h"
#include "world/physics/phys_object.h"
#include "world/world.h"

namespace {

// Builds one message list of the bat's text: a key holding a single "?" entry whose CONTENTS is
// the given word. Giving every list its own word lets last() tell which list the bat has just sent
// from.
std::string messages(const char* key, const char* contents)
{
    return std::string("  ") + key + " {\n    ? {\n      CONTENTS " + contents + "\n    }\n  }\n";
}

// Two hit animations with thresholds 0.3 and 0.8: a blow of 0.6 reaches only the first and plays
// HIT_LIGHT, a blow of 1.0 reaches both and plays HIT_HARD.
const std::string BAT_LIST = "BAT_MESSAGE_LIST {\n" + messages("LURK_MESSAGES", "LURK") +
                             messages("ATTACK_MESSAGES", "ATTACK") + messages("RETREAT_MESSAGES", "RETREAT") +
                             messages("BITE_MESSAGES", "BITE") + "  NUM_HIT_ANIMS 2\n" +
                             messages("HIT0_MESSAGES", "HIT_LIGHT") + "  HIT0_THRESHOLD 0.3\n" +
                             messages("HIT1_MESSAGES", "HIT_HARD") + "  HIT1_THRESHOLD 0.8\n}\n";

class bat2_test : public wild_creatures {
protected:
    // The base fixture is set up first. Both random generators are then seeded, so the bat's
    // random choices repeat from run to run, whichever of the two it draws from.
    void SetUp() override
    {
        wild_creatures::SetUp();
        crt_srand(1001);
        random_seed(7);
    }
    // The extra lines go between the follow list and the message list, so each must end in a line
    // break or it would run into BAT_MESSAGE_LIST. The cast relies on the controller base lying at
    // the start of bat2.
    bat2* make_bat(const std::string& extra = "", const std::string& list = BAT_LIST)
    {
        return reinterpret_cast<bat2*>(
            make("CONTROLLER_TYPE BAT2\nFOLLOW_TARGET_LIST POSTA, POSTB:POSTC\n" + extra + list));
    }
    // An actor that has been sent nothing gives an empty string, because back() on an empty
    // container is undefined.
    std::string last(const creature_actor* a) { return a->sent.empty() ? "" : a->sent.back(); }
    // Sends a complete blow, with both POSITION and IMPULSE. Tests of incomplete blows write their
    // message out by hand.
    void hit(bat2* b, const char* position, const char* impulse)
    {
        send_controller(&b->base,
                        std::string("CONTENTS GET_HIT\nPOSITION ") + position + "\nIMPULSE " + impulse);
    }
};

TEST_F(bat2_test, the_follow_list_splits_at_blanks_commas_and_colons)
{
    // The list mixes a comma followed by a blank with a bare colon. A count of 3 shows that a run
    // of separators counts as one and leaves no empty name behind.
    bat2* b = make_bat();
    ASSERT_EQ(b->follow_count, 3);
    EXPECT_STREQ(b->follow_names[0], "POSTA");
    EXPECT_STREQ(b->follow_names[1], "POSTB");
    EXPECT_STREQ(b->follow_names[2], "POSTC");
    EXPECT_EQ(b->hit_count, 2);
    EXPECT_FLOAT_EQ(b->hit_thresholds[1], 0.8f);
    // The text has no IS_DEADLY line, so this is the default.
    EXPECT_EQ(b->is_deadly, 1);
}

TEST_F(bat2_test, creation_errors_are_fatal_with_their_messages)
{
    // An empty message list is enough here: the rows that use it fail on their follow list, or on
    // its absence.
    const std::string list = "BAT_MESSAGE_LIST {\n}\n";
    // Promises two animations but supplies only HIT0, so the gap is reported as index 1.
    const std::string hits =
        "BAT_MESSAGE_LIST {\n  NUM_HIT_ANIMS 2\n" + messages("HIT0_MESSAGES", "H") + "}\n";
    // The rows sit just past the limits: separators alone count as no list, A to K are 11 names
    // against 10 allowed, the long name has 16 characters against 15, and 6 animations exceed the
    // 5 accepted below.
    struct row {
        std::string lines;
        const char* message;
    } rows[] = {
        // The list's line (a whole file that lacks it has none).
        {list, "batai: FOLLOW_TARGET_LIST is NULL"},
        {"FOLLOW_TARGET_LIST ,:  ,\n" + list, "batai: FOLLOW_TARGET_LIST is NULL\nfile ATEST.OAT line 2"},
        {"FOLLOW_TARGET_LIST A B C D E F G H I J K\n" + list,
         "batai: FOLLOW_TARGET_LIST has more than 10 names\nfile ATEST.OAT line 2"},
        {"FOLLOW_TARGET_LIST ANAMEOFSIXTEENCH\n" + list,
         "batai: FOLLOW_TARGET_LIST name longer than 15 characters\nfile ATEST.OAT line 2"},
        {"FOLLOW_TARGET_LIST A\nBAT_MESSAGE_LIST {\n  NUM_HIT_ANIMS 6\n}\n",
         "landai: Increase MAX_HIT_ANIMS!\nfile ATEST.OAT line 4"},
        {"FOLLOW_TARGET_LIST A\n" + hits, "landai: Hit anim 1 is missing!\nfile ATEST.OAT line 4"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.lines);
        EXPECT_FATAL(make("CONTROLLER_TYPE BAT2\n" + r.lines), r.message);
    }
    // The accepted side of the limit: 5.9 is cut to 5, and five lists without any threshold lines
    // are enough.
    auto* b = reinterpret_cast<bat2*>(make(
        "CONTROLLER_TYPE BAT2\nFOLLOW_TARGET_LIST A\nCHANGE_INTERVAL 0\nBAT_MESSAGE_LIST {\n"
        "  NUM_HIT_ANIMS 5.9\n" +
        messages("HIT0_MESSAGES", "H") + messages("HIT1_MESSAGES", "H") + messages("HIT2_MESSAGES", "H") +
        messages("HIT3_MESSAGES", "H") + messages("HIT4_MESSAGES", "H") + "}\n"));
    EXPECT_EQ(b->hit_count, 5);
    // An interval of 0 is not kept as 0. It ends up between 0.11 and 0.31, so the bat does not
    // change its marker on every tick.
    EXPECT_GE(b->change_interval, 0.11f);
    EXPECT_LE(b->change_interval, 0.31f);
}

TEST_F(bat2_test, random_non_repeat_never_picks_the_same_marker_and_one_name_never_changes)
{
    bat2* b = make_bat("FOLLOW_CHANGE_TYPE RANDOM_NON_REPEAT\nCHANGE_INTERVAL 0\n");
    creature_actor* a = make_creature({0, 5, 0});
    tick(&b->base, a);
    int changes = 0;
    for (int i = 0; i < 300; ++i) {
        // If the index stays the same, the timer must still be running. An expired timer with an
        // unchanged index would mean that the same marker had been drawn again.
        int before = b->follow_index;
        tick(&b->base, a);
        if (b->follow_index != before)
            ++changes;
        else
            EXPECT_GT(b->change_timer, 0.0f);
    }
    EXPECT_GT(changes, 5);
    // With one name there is no other marker to draw. The bat must keep index 0, and a search for
    // a different one must not hang the tick.
    auto* single = reinterpret_cast<bat2*>(make("CONTROLLER_TYPE BAT2\nFOLLOW_TARGET_LIST ONLY\n"
                                                "FOLLOW_CHANGE_TYPE RANDOM_NON_REPEAT\nCHANGE_INTERVAL 0\n" +
                                                BAT_LIST));
    creature_actor* s = make_creature({0, 5, 0});
    for (int i = 0; i < 100; ++i) {
        tick(&single->base, s);
        ASSERT_EQ(single->follow_index, 0);
    }
}

TEST_F(bat2_test, lurking_stays_home_without_markers_and_then_steers_to_one)
{
    bat2* b = make_bat();
    creature_actor* a = make_creature({0, 5, 0});
    // No object carries any of the three names yet, so the goal stays at the bat's own place and
    // nothing pulls it sideways.
    controller_output out = tick(&b->base, a);
    EXPECT_EQ(last(a), "LURK");
    EXPECT_EQ(b->goal.x, 0.0f);
    EXPECT_EQ(out.force.x, 0.0f);
    EXPECT_EQ(a->phys.flags & GRAVITY_AFFECTED, 0u);
    // All three markers stand on the same spot, so the goal is x = 4 whichever of them the bat is
    // following.
    for (const char* id : {"POSTA", "POSTB", "POSTC"}) {
        target_object* post = make_target({4, 5, 0});
        std::strcpy(post->base.id, id);
    }
    out = tick(&b->base, a);
    EXPECT_FLOAT_EQ(b->goal.x, 4.0f);
    // The pull is accel_multiplier x MASS within the limit, give or take 10%.
    EXPECT_GT(out.force.x, 0.9f * 2.5f * a->phys.mass);
    EXPECT_LT(out.force.x, 1.1f * 2.5f * a->phys.mass);
}

TEST_F(bat2_test, a_harmless_bat_never_attacks)
{
    make_player({1, 5, 0});
    bat2* b = make_bat("IS_DEADLY FALSE\n");
    creature_actor* a = make_creature({0, 5, 0});
    for (int i = 0; i < 200; ++i) {
        tick(&b->base, a);
        // Relies on the order of the state values: anything above BAT2_LURK counts as having left
        // the lurk, although the player is only one unit away.
        ASSERT_LE(b->state, BAT2_LURK);
    }
}

TEST_F(bat2_test, the_attack_bites_only_when_facing_the_touched_player)
{
    make_player({0, 5, -0.5f});  // in front: the bat faces -z
    std::strcpy(world.current_player->base.id, "PLAYER");
    bat2* b = make_bat();
    creature_actor* a = make_creature({0, 5, 0});
    // Two ticks take a new bat into the attack; the first alone leaves it lurking.
    tick(&b->base, a);
    tick(&b->base, a);
    ASSERT_EQ(b->state, BAT2_ATTACK);
    EXPECT_EQ(last(a), "ATTACK");
    EXPECT_GE(b->bites_left, 2);
    EXPECT_LE(b->bites_left, 7);
    // No physics step runs here, so the contact with the player is entered by hand. It stays in
    // place for both of the following ticks.
    a->phys.touched[0] = player_as_object(world.current_player);
    a->phys.touched_count = 1;
    // The body's yaw and the bat's own yaw are turned together, so that they agree when the bat
    // checks which way it faces.
    a->orient.yaw.value = PI;  // its back to the player
    b->yaw = PI;
    tick(&b->base, a);
    EXPECT_FLOAT_EQ(level_state.live.health, 1.0f);
    a->orient.yaw.value = 0;
    b->yaw = 0;
    // Read after the tick with its back turned, so the drop by one belongs to the single bite that
    // follows. That bite takes 0.07 and leaves 0.93 health.
    int bites = b->bites_left;
    tick(&b->base, a);
    EXPECT_EQ(last(a), "BITE");
    EXPECT_FLOAT_EQ(level_state.live.health, 1.0f - 0.07f);
    EXPECT_EQ(b->bites_left, bites - 1);
    EXPECT_GE(b->bite_timer, 0.75f);
}

TEST_F(bat2_test, touching_walls_for_over_two_seconds_backtracks_and_an_empty_trail_lurks_at_once)
{
    make_player({0, 5, -3});
    bat2* b = make_bat();
    creature_actor* a = make_creature({0, 5, 0});
    tick(&b->base, a);
    tick(&b->base, a);
    ASSERT_EQ(b->state, BAT2_ATTACK);
    // The contact remains until untouch(), so the time spent stuck adds up tick after tick while
    // the attack goes on.
    touch(&a->phys, {1, 0, 0});
    ASSERT_TRUE(tick_until(
        &b->base, a, [&] { return b->state == BAT2_BACKTRACK_ENTRY; }, 300));
    EXPECT_GT(b->stuck_time, 2.0f);
    EXPECT_EQ(b->trail_count, 1);  // the bat has not moved: one point
    untouch(&a->phys);
    // Moved 7 units from the only recorded point, so the bat does not reach it at once. The cursor
    // starts at the last point, which with a count of 1 is index 0.
    a->phys.position = {7, 5, 0};
    tick(&b->base, a);
    EXPECT_EQ(b->state, BAT2_BACKTRACK);
    EXPECT_EQ(b->trail_cursor, 0);
    // An empty trail: straight back to lurking.
    b->state = BAT2_BACKTRACK_ENTRY;
    // With no points there is no last index to start from, so the entry state must leave without
    // touching the trail.
    b->trail_count = 0;
    tick(&b->base, a);
    EXPECT_EQ(b->state, BAT2_LURK);
}

TEST_F(bat2_test, the_trail_holds_at_most_63_points)
{
    make_player({0, 5, -3});
    // The large end distance keeps the attack from ending for being too far from the player while
    // the bat is carried along.
    bat2* b = make_bat("END_ATTACK_DIST 1000\n");
    creature_actor* a = make_creature({0, 5, 0});
    tick(&b->base, a);
    for (int i = 0; i < 1000; ++i) {
        // Carries the bat 0.1 units per tick, up to x = 99.9, which offers far more path than the
        // trail can hold.
        a->phys.position.x = static_cast<float>(i) * 0.1f;
        tick(&b->base, a);
        // The player is brought to the bat after each tick, so at the next one it is just 0.1
        // units away.
        world.current_player->mover.phys.position = a->phys.position;
    }
    // A full trail stays at 63; the count neither grows past it nor starts again.
    EXPECT_EQ(b->trail_count, 63);
}

TEST_F(bat2_test, blows_are_ignored_unless_complete_and_their_strength_follows_direction)
{
    bat2* b = make_bat();
    creature_actor* a = make_creature({0, 5, 0});
    hit(b, "0 5 -1", "0 0 1");
    EXPECT_NE(b->state, BAT2_HIT_ENTRY);  // before the first tick
    tick(&b->base, a);
    // The first message lacks IMPULSE. The second has both vectors but is not a GET_HIT. Neither
    // may disturb the lurk.
    send_controller(&b->base, "CONTENTS GET_HIT\nPOSITION 0 5 -1");
    send_controller(&b->base, "CONTENTS GET_DIZZY\nPOSITION 0 5 -1\nIMPULSE 1 0 0");
    EXPECT_EQ(b->state, BAT2_LURK);
    // Each impulse has length 1, so the strengths differ by direction alone. The bat is at (0, 5,
    // 0) facing -z, which puts (0, 5, -1) in front of it and (1, 5, 0) at its side.
    struct row {
        const char* position;
        const char* impulse;
        float strength;
    } rows[] = {
        {"0 5 -1", "1 0 0", 1.0f},  // from in front, level
        {"0 5 -1", "0 1 0", 0.5f},  // from in front, straight up
        {"1 5 0", "1 0 0", 0.6f},   // from the side, level
    };
    // The bat is not ticked between the rows, so the later blows arrive while it is already in
    // BAT2_HIT_ENTRY, and each replaces the strength of the one before.
    for (const row& r : rows) {
        hit(b, r.position, r.impulse);
        EXPECT_EQ(b->state, BAT2_HIT_ENTRY);
        EXPECT_NEAR(b->hit_strength, r.strength, 1e-5f) << r.position << " " << r.impulse;
    }
}

TEST_F(bat2_test, hits_play_their_animation_and_each_death_fires_the_predeath_actions)
{
    // The predeath action disables this object, so its enabled flag shows whether the actions have
    // fired.
    target_object* cage = make_target({9, 9, 9});
    std::strcpy(cage->base.id, "CAGE");
    bat2* b = make_bat("INIT_HEALTH 1\nDIE_TIME 2\nPREDEATH_ACTIONS {\n  ? {\n    TYPE OBJECT\n    TARGETS "
                       "{\n      ? CAGE\n    }\n"
                       "    ACTION {\n      TYPE DISABLE\n    }\n  }\n}\n");
    creature_actor* a = make_creature({0, 5, 0});
    tick(&b->base, a);
    hit(b, "1 5 0", "1 0 0");  // 0.6: the light animation
    tick(&b->base, a);
    EXPECT_EQ(last(a), "HIT_LIGHT");
    // Setting the mode by hand marks the animation as finished. After the next tick health is 1 -
    // 0.6 = 0.4 and the bat goes back to lurking.
    a->anims.mode = 1;
    tick(&b->base, a);
    EXPECT_FLOAT_EQ(b->health, 0.4f);
    EXPECT_EQ(b->state, BAT2_LURK_ENTRY);
    hit(b, "0 5 -1", "1 0 0");  // 1.0: the hard one, and death
    tick(&b->base, a);
    EXPECT_EQ(last(a), "HIT_HARD");
    a->anims.mode = 1;
    // The blow of 1.0 exceeds the 0.4 health left, so this hit leads to BAT2_DIE instead of the
    // lurk.
    tick(&b->base, a);
    EXPECT_EQ(b->state, BAT2_DIE);
    // The tick in BAT2_DIE leads on to BAT2_DEAD, and by its end the actions have run and the
    // lifetime is set from DIE_TIME.
    tick(&b->base, a);
    EXPECT_EQ(b->state, BAT2_DEAD);
    EXPECT_FLOAT_EQ(a->base.lifetime, 2.0f);
    EXPECT_EQ(cage->base.enabled, 0);
    // Enabled again so that a second firing can be told from the first.
    cage->base.enabled = 1;
    // A blow after death dies again: the actions fire once more and the
    // lifetime starts anew.
    a->base.lifetime = 0.5f;
    hit(b, "0 5 -1", "1 0 0");
    tick(&b->base, a);
    a->anims.mode = 1;
    tick(&b->base, a);
    tick(&b->base, a);
    EXPECT_EQ(b->state, BAT2_DEAD);
    EXPECT_EQ(cage->base.enabled, 0);
    EXPECT_FLOAT_EQ(a->base.lifetime, 2.0f);
}

}  // namespace
