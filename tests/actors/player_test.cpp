// The player: creation from PLAYER.OAT, keys to motion, landings,
// harmful surfaces, the punch-and-kick state machine, pickups, messages
// and the footstep cooldown.
#include <cstring>

#include <gtest/gtest.h>

#include "actors/actors_state.h"
#include "actors/inventory.h"
#include "actors/player.h"
#include "actors/playerfx.h"
#include "core/oat.h"
#include "graphics/render/render_state.h"
#include "platform/common/actions.h"
#include "tests/actors/actors_fixture.h"
#include "tests/support/stand_in/world_deps/world_deps.h"
#include "world/world.h"
#include "world/classes/pickup.h"
#include "world/draw_frame.h"
#include "world/level_state.h"
#include "world/physics/physics.h"
#include "world/physics/surfaces.h"

namespace {

// Runs the player through its tick and its separate handlers, and checks what they leave in the
// state shared by the game. Tests of keys press actions and call tick(), which goes through
// player_tick; those of landings, surfaces, pickups and messages prepare contacts or records and
// call the handler directly. Health, energy and score are read from level_state, the current
// attack from actors_state, and a stun shows up as a requested motion mode. Since that state is
// global, tests with several cases reset it before each case.
class player : public actors_test {
protected:
    void SetUp() override
    {
        actors_test::SetUp();
        // The camera angles are global and decide between an air kick and a stomp, so an earlier
        // test's pitch must not carry over.
        render_state_reset();
        p_ = make_player({0, 0.5f, 0});
        activate();
    }

    void tick(int substeps = 1)
    {
        for (int i = 0; i < substeps; ++i) {
            // The player is made the current object only for the length of its own tick, and
            // cleared again so that nothing after it sees a stale one.
            world.current_object = &p_->base;
            player_tick(&p_->base, DT);
            world.current_object = nullptr;
        }
    }

    phys_object& phys() { return p_->mover.phys; }
    player_object* p_ = nullptr;
};

TEST_F(player, is_built_from_its_attribute_file)
{
    EXPECT_EQ(world.current_player, p_);
    EXPECT_EQ(phys().surface_friction_factor, 1.3f);  // the file says 7
    EXPECT_EQ(phys().mass, 50.0f);
    // The controller and the orientation are parts of the player itself, and the mover and body
    // only point at them, so they live exactly as long as the player.
    EXPECT_EQ(p_->mover.ctrl, &p_->runner.base);
    EXPECT_EQ(phys().orient, &p_->orient);
    EXPECT_EQ(p_->main_body, nullptr);  // BODY NULL
    EXPECT_EQ(p_->arms, nullptr);
    EXPECT_EQ(p_->stars, nullptr);
    for (int s : p_->sounds)
        EXPECT_EQ(s, -1);
    EXPECT_EQ(p_->kick_message.kind, TARGET_CONTROLLER);
    EXPECT_EQ(p_->base.room, room_);
    EXPECT_EQ(attack_anim_table[1][1], 11);
    EXPECT_EQ(attack_anim_table[6][0], 7);
    EXPECT_EQ(attack_side_factor[0], -1.0f);
    EXPECT_EQ(attack_table[ATTACK_AIR_KICK].held[1], 0.6f);
    // This copy of the turn limit is what the yaw limit must equal again after swimming.
    EXPECT_EQ(actors_state.player_turn_limits.yaw_max_rate, p_->orient.yaw.rate_limit);
    EXPECT_EQ(actors_state.swim_stroke_time, 666.0f);
    // Last in the world object list.
    list_node* last = world.objects;
    // Walks to the tail, because the order in the list matters here and not just being in it.
    while (last->next)
        last = last->next;
    EXPECT_EQ(last->data, p_);
}

TEST_F(player, start_yaw_turns_it_and_destroying_it_clears_the_pointer)
{
    EXPECT_EQ(p_->orient.yaw.value, 0.0f);
    // The destroy hook runs before the record is released, and p_ is not used after these two
    // calls.
    p_->base.destroy(&p_->base);
    object_free_record(&p_->base);
    EXPECT_EQ(world.current_player, nullptr);
    player_object* turned = make_player({2, 0.5f, 2}, 1.25f);
    EXPECT_EQ(turned->orient.yaw.value, 1.25f);
}

TEST_F(player, keys_become_the_motion_demand)
{
    // Fields left out of an initializer are zero, so each case also checks that its key moves
    // nothing else. Right is positive for turning, but left is positive for strafing.
    struct key_case {
        int action;
        motion_input expected;
    } cases[] = {
        {ACTION_MOVE_FORWARD, {.forward = 1}}, {ACTION_MOVE_BACKWARD, {.forward = -1}},
        {ACTION_ROTATE_RIGHT, {.turn = 1}},    {ACTION_ROTATE_LEFT, {.turn = -1}},
        {ACTION_SLIDE_LEFT, {.strafe = 1}},    {ACTION_SLIDE_RIGHT, {.strafe = -1}},
        {ACTION_JUMP_SWIM, {.jump1 = 1}},
    };
    for (const key_case& c : cases) {
        SCOPED_TRACE(c.action);
        // Keys stay down until released; without this, forward and backward would both be held in
        // the second case.
        release_all_keys();
        press(c.action);
        motion_input in{};
        player_read_input(&p_->input, &in, &p_->runner, &phys(), DT);
        EXPECT_EQ(in.forward, c.expected.forward);
        EXPECT_EQ(in.turn, c.expected.turn);
        EXPECT_EQ(in.strafe, c.expected.strafe);
        EXPECT_EQ(in.jump1, c.expected.jump1);
        EXPECT_EQ(in.jump2, 0);
        EXPECT_EQ(in.pitch, 0.0f);
    }
}

TEST_F(player, walks_forward_on_the_floor_while_the_key_is_held)
{
    // Lets the body come to rest on the floor first, so the walk starts with ground contact.
    tick(10);
    press(ACTION_MOVE_FORWARD);
    tick(100);
    EXPECT_LT(phys().position.z, -1.0f);  // facing -z
    EXPECT_NEAR(phys().position.x, 0.0f, 0.01f);
    EXPECT_NEAR(phys().position.y, 0.5f, 0.05f);
    EXPECT_TRUE(phys_on_ground(&phys()));
    // The object's own position has to follow the physics body.
    EXPECT_EQ(p_->base.position.z, phys().position.z);
}

TEST_F(player, landing_damage_follows_the_speed_lost)
{
    surface_type soft{};
    soft.health = -0.5f;
    soft.sound = -1;
    // From a drop of 12 up, damage is a hundredth of the speed lost: 12 costs 0.12. A drop of 10
    // is still free, and the stun begins somewhere above 13 and by 14. A surface with negative
    // health, or the ice cheat, takes away both the damage and the stun.
    struct landing_case {
        float drop;
        bool on_soft;
        int ice;
        float damage;
        bool stunned;
    } cases[] = {
        {9.0f, false, 0, 0.0f, false},   {10.0f, false, 0, 0.0f, false}, {12.0f, false, 0, 0.12f, false},
        {13.0f, false, 0, 0.13f, false}, {14.0f, false, 0, 0.14f, true}, {14.0f, true, 0, 0.0f, false},
        {12.0f, false, 1, 0.0f, false},
    };
    for (const landing_case& c : cases) {
        SCOPED_TRACE(c.drop);
        level_state.live.health = 1.0f;
        world.cheat_ice = c.ice;
        p_->motion.requested_mode = MOTION_GROUND;
        phys().contacts.count = 1;
        // The ground contact points into the body's contact list, so the entry is refilled in
        // place for each case.
        contact& floor = phys().contacts.contacts[0];
        floor = contact{};
        floor.normal = {0, 1, 0};
        floor.active = 1;
        floor.surface = c.on_soft ? &soft : nullptr;
        phys().ground_contact = &floor;
        // A landing is the change from no ground contact to one; both sides of it are written by
        // hand.
        phys().previous.ground_contact = nullptr;
        // The speed lost is the change along the floor normal, here from -drop to 0.
        phys().old_velocity = {0, -c.drop, 0};
        phys().velocity = {0, 0, 0};
        player_landing(p_);
        EXPECT_NEAR(level_state.live.health, 1.0f - c.damage, 1e-5f);
        EXPECT_EQ(p_->motion.requested_mode, c.stunned ? MOTION_STUNNED : MOTION_GROUND);
    }
    // The cheat is global and would spare the player in later landings.
    world.cheat_ice = 0;
    // No landing when the body stood on the ground before.
    phys().previous.ground_contact = phys().ground_contact;
    phys().old_velocity = {0, -20, 0};
    player_landing(p_);
    EXPECT_EQ(level_state.live.health, 1.0f);
}

TEST_F(player, only_the_first_harmful_contact_hurts)
{
    surface_type lava{}, acid{};
    lava.health = 2.0f;
    lava.sound = -1;
    char movie[] = "LAVADEATH.FLM";
    lava.death_movie = movie;
    acid.health = 5.0f;
    acid.sound = -1;
    phys().contacts.count = 3;
    // This contact has no surface and must be passed over, so that the lava behind it counts as
    // the first harmful one.
    phys().contacts.contacts[0] = contact{};
    phys().contacts.contacts[1] = contact{};
    phys().contacts.contacts[1].surface = &lava;
    phys().contacts.contacts[2] = contact{};
    phys().contacts.contacts[2].surface = &acid;
    level_state.live.health = 1.0f;
    player_harmful_surfaces(&phys(), 0.1f);
    // Lava takes 2.0 per second, so 0.1 s costs 0.2. If the acid counted as well, another 0.5
    // would go.
    EXPECT_NEAR(level_state.live.health, 0.8f, 1e-5f);
    EXPECT_EQ(level_state.death_movie_request, nullptr);
    // The next 0.2 is more than the health left, and only such a fatal hit asks for the surface's
    // death movie.
    level_state.live.health = 0.1f;
    player_harmful_surfaces(&phys(), 0.1f);
    EXPECT_STREQ(level_state.death_movie_request, "LAVADEATH.FLM");
    // The request is part of the shared level state, so it is withdrawn before the test ends.
    level_state.death_movie_request = nullptr;
}

TEST_F(player, moves_cost_energy_and_need_more_than_a_tenth)
{
    tick(5);
    press(ACTION_PUNCH);
    tick();
    EXPECT_EQ(actors_state.player_attack.phase, 1);
    EXPECT_EQ(actors_state.player_attack.kind, ATTACK_PUNCH);
    EXPECT_NEAR(level_state.live.energy, 0.9f, 1e-5f);
    EXPECT_EQ(level_state.live.weapon_mode, 1);
    tick(3);  // held: no repeat
    EXPECT_NEAR(level_state.live.energy, 0.9f, 1e-5f);

    // The first punch has to run out completely, or the refusal below could come from a move still
    // in progress.
    press(ACTION_PUNCH, false);
    tick(40);
    EXPECT_EQ(actors_state.player_attack.phase, 0);
    // Exactly the cost of a punch, yet not enough: the energy must be above a tenth, and a refused
    // move spends nothing.
    level_state.live.energy = 0.1f;
    press(ACTION_PUNCH);
    tick();
    EXPECT_EQ(actors_state.player_attack.phase, 0);
    EXPECT_EQ(level_state.live.energy, 0.1f);
}

TEST_F(player, a_punch_pressed_in_the_recovery_of_a_punch_is_the_second_punch)
{
    tick(5);
    press(ACTION_PUNCH);
    tick();
    press(ACTION_PUNCH, false);
    tick(6);  // released: the wind-up ends after 0.05 s
    // The second punch depends on the press falling into phase 2, the recovery, so the test stops
    // here if that was missed.
    ASSERT_EQ(actors_state.player_attack.phase, 2);
    press(ACTION_PUNCH);
    tick();
    EXPECT_EQ(actors_state.player_attack.kind, ATTACK_SECOND_PUNCH);
    EXPECT_EQ(actors_state.player_attack.side_flag, 1);
    EXPECT_EQ(actors_state.player_attack.phase, 1);
    // Held, the second punch's wind-up lasts 0.6 s.
    tick(50);
    // The two checks bracket the 0.6 s: fifty ticks fall short of it and fifteen more go past. The
    // key is still down, which is what stretches the wind-up beyond 0.05 s.
    EXPECT_EQ(actors_state.player_attack.phase, 1);
    tick(15);
    EXPECT_EQ(actors_state.player_attack.phase, 2);
}

TEST_F(player, kicks_choose_their_kind_from_the_turn_keys_and_the_ground)
{
    // A turn key of -1 means none is pressed. On the ground the turn keys pick the side kick and
    // its side; in the air a camera pitch of -0.5 turns the air kick into a stomp.
    struct kick_case {
        bool in_air;
        float pitch;
        int turn_key;
        int kind;
        int side_flag;
    } cases[] = {
        {false, 0, -1, ATTACK_KICK, 1},
        {false, 0, ACTION_ROTATE_LEFT, ATTACK_SIDE_KICK, 1},
        {false, 0, ACTION_ROTATE_RIGHT, ATTACK_SIDE_KICK, 0},
        {true, 0, -1, ATTACK_AIR_KICK, 1},
        {true, -0.5f, -1, ATTACK_STOMP, 1},
    };
    tick(2);  // the motion is in its ground mode
    for (const kick_case& c : cases) {
        SCOPED_TRACE(c.kind);
        release_all_keys();
        // Each case starts with no attack running, since the previous one leaves its kick in phase
        // 1.
        actors_state.player_attack = player_attack_state{};
        render.camera.angles.x = c.pitch;
        phys().ground_contact = nullptr;
        contact floor{};
        floor.normal = {0, 1, 0};
        floor.active = 1;
        if (!c.in_air)
            phys().ground_contact = &floor;
        if (c.turn_key >= 0)
            press(c.turn_key);
        press(ACTION_KICK);
        // Called directly instead of through tick(), so no physics step replaces the contact set
        // above.
        player_attacks(p_, DT);
        EXPECT_EQ(actors_state.player_attack.kind, c.kind);
        EXPECT_EQ(actors_state.player_attack.side_flag, c.side_flag);
        EXPECT_EQ(actors_state.player_attack.phase, 1);
        // The contact is local to this pass of the loop, so the body must not keep pointing at it.
        phys().ground_contact = nullptr;
    }
}

TEST_F(player, a_health_pickup_is_refused_at_full_health)
{
    pickup_def potion{};
    std::strcpy(potion.name, "POTION");
    potion.health = 0.25f;
    potion.sound = -1;
    potion.points = 10;
    level_state.live.health = 1.0f;
    // A refused pickup gives no points either, so it can still be taken later for its full worth.
    EXPECT_EQ(player_receive(p_, &potion), 0);
    EXPECT_EQ(level_state.live.score, 0);
    level_state.live.health = 0.9f;
    EXPECT_EQ(player_receive(p_, &potion), 1);
    // 0.9 + 0.25 would be 1.15; health stops at 1.
    EXPECT_EQ(level_state.live.health, 1.0f);  // capped
    EXPECT_EQ(level_state.live.score, 10);
    pickup_def coin{};
    std::strcpy(coin.name, "COIN");
    coin.sound = -1;
    EXPECT_EQ(player_receive(p_, &coin), 1);  // no health: always taken
}

TEST_F(player, the_last_treasure_of_the_level_shows_the_text_once)
{
    target_object* gem_owner = make_target({3, 1, 3});
    // The owner's flag makes the gem count as a treasure, not anything in the pickup record
    // itself.
    gem_owner->base.is_treasure = 1;
    pickup_def gem{};
    std::strcpy(gem.name, "GEM");
    gem.sound = -1;
    gem.owner = &gem_owner->base;
    level_state.treasures_total = 2;
    world_show_text("", 0);
    player_receive(p_, &gem);
    EXPECT_STREQ(world_screen_text(), "");
    player_receive(p_, &gem);
    EXPECT_STREQ(world_screen_text(), "100% TREASURES!");
    EXPECT_EQ(world_screen_text_time(), 2.0f);
    // Clears the text of the second gem, so that a repeat would be seen. The text comes only when
    // the count reaches the total of 2; the third gem is still counted.
    world_show_text("", 0);
    player_receive(p_, &gem);  // beyond the count
    EXPECT_STREQ(world_screen_text(), "");
    EXPECT_EQ(level_state.live.treasures_found, 3);
}

TEST_F(player, get_dizzy_stuns_and_get_hit_does_nothing)
{
    oat_scope* hit = scope_from_lines("TARGET CONTROLLER\nCONTENTS GET_HIT");
    object_message m;
    message_init_target(&m, hit);
    player_message(&p_->base, &m);
    EXPECT_EQ(p_->motion.requested_mode, MOTION_GROUND);
    // The same message variable is filled again below, so it is freed first, and its scope is
    // released after it.
    message_free(&m);
    scope_release(hit);
    oat_scope* dizzy = scope_from_lines("TARGET CONTROLLER\nCONTENTS GET_DIZZY");
    message_init_target(&m, dizzy);
    player_message(&p_->base, &m);
    EXPECT_EQ(p_->motion.requested_mode, MOTION_STUNNED);
    message_free(&m);
    scope_release(dizzy);
}

TEST_F(player, energy_spend_marks_the_first_use)
{
    level_state.live.energy = 0.3f;
    // 0.3 covers the 0.2, leaving 0.1, and the small nonzero timer marks that energy was used. The
    // second call asks for more than is left, so it returns 0 and takes nothing.
    EXPECT_EQ(energy_spend(0.2f), 1);
    EXPECT_EQ(level_state.live.weapon_timer, 0.001f);
    EXPECT_EQ(level_state.live.weapon_mode, 1);
    EXPECT_EQ(energy_spend(0.2f), 0);
    EXPECT_NEAR(level_state.live.energy, 0.1f, 1e-6f);
}

}  // namespace
