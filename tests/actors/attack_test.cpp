// Attacks: the creatures' blows against the player (one hit each, the
// knock-back cap, the tough cheat) and the player's blows against other
// objects.
#include <cstring>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "actors/attack.h"
#include "actors/player.h"
#include "core/oat.h"
#include "core/resource.h"
#include "graphics/models/model.h"
#include "tests/actors/actors_fixture.h"
#include "tests/support/exit_trap.h"
#include "tests/support/test_resources.h"
#include "tools/writers/asset_writers.h"
#include "world/bodies/body.h"
#include "world/level_state.h"
#include "world/world.h"

namespace {

// Index into the pose's part arrays. It must stay in step with the order of prop.objects, where
// "top" comes second, after "base".
constexpr int TOP = 1;  // the prop's upper part

// Sets the player at the centre of the prop's upper box, so that an attack made with that part
// touches them from the start. A test that wants a miss has to move the player away.
class attacks : public actors_test {
protected:
    void SetUp() override
    {
        actors_test::SetUp();
        const std::string here = std::filesystem::current_path().string();
        vrx_model prop;
        prop.objects = {vrx_box("base", {-1, 0, -1}, {1, 0.5f, 1}, 1, false),
                        vrx_box("top", {-0.5f, 0, -0.5f}, {0.5f, 0.5f, 0.5f}, 1, false)};
        // Row 3 of a mat34 holds the translation: the upper box hangs one unit above the root, so
        // it spans y 1 to 1.5.
        mat34 up = mat34_identity;
        up.m[3][1] = 1;
        prop.root = {0, mat34_identity, {{1, up, {}}}};
        vrx_write_model(here + "/PROP.vrx", prop);
        // The folder PROP.vrx was just written to has to be among the resource folders before
        // body_init asks for the model by name.
        resources_from_folders({std::string(VURDA_TEST_DATA_DIR) + "/data", VURDA_WORLD_TEST_DATA_DIR, here});
        oat_scope* scope = scope_from_lines(
            "BODY_VISIBLE TRUE\nBODY_COLLIDE TRUE\nBODY_BOUNDS_COLLIDE FALSE\nBODY_SPHERE_COLLIDE FALSE");
        mat34 at = mat34_identity;
        at.m[3][0] = 3;
        at.m[3][2] = 3;
        body_init(&creature_, "PROP", scope, {1, 1, 1}, at);
        scope_release(scope);
        ASSERT_NE(creature_.pose, nullptr);
        // The player's place is read from the creature's pose, so this comes after body_init and
        // the check on the pose.
        p_ = make_player(top_centre());
        world.substep_phase = 0;
        world.frame_dt = 0.1f;
    }

    void TearDown() override
    {
        body_free(&creature_);
        actors_test::TearDown();
    }

    vec3 top_centre()
    {
        // The box's origin is at the middle of its bottom face, so half its height of 0.5 is
        // added: with the body at (3, 0, 3) this gives (3, 1.25, 3).
        mat34 m;
        model_pose_part_matrix_at(&m, creature_.pose, TOP);
        return {m.m[3][0], m.m[3][1] + 0.25f, m.m[3][2]};
    }

    // The part moved at this velocity over the last pose evaluation.
    void move_part(vec3 velocity)
    {
        model_pose* pose = creature_.pose;
        pose->frame_time = 0.1f;
        // Starting again from the current matrix keeps repeated calls from adding up. The previous
        // position is then set back by velocity times frame time: 20 units a second over 0.1 s
        // puts it 2 units behind.
        pose->previous[TOP] = pose->current[TOP];
        pose->previous[TOP].m[3][0] -= velocity.x * 0.1f;
        pose->previous[TOP].m[3][1] -= velocity.y * 0.1f;
        pose->previous[TOP].m[3][2] -= velocity.z * 0.1f;
    }

    body creature_{};
    player_object* p_ = nullptr;
};

const char* const top_part[] = {"top"};

TEST_F(attacks, an_attack_hits_the_player_once)
{
    attack* a = attack_create(&creature_, 1, top_part, -1);
    // Creating an attack does not strike; the hit comes with an update.
    EXPECT_EQ(attack_has_hit(a), 0);
    attack_update(0.01f);
    attack_update(0.01f);
    EXPECT_EQ(attack_has_hit(a), 1);
    // Two updates cost 0.1 of health, not 0.2, because the attack has already hit.
    EXPECT_NEAR(level_state.live.health, 0.9f, 1e-6f);
    EXPECT_EQ(world.debug_value, 1);
    // The first attack is still alive here but spent, so the next update takes only the second
    // one's 0.1, from 0.9 to 0.8.
    attack* b = attack_create(&creature_, 1, top_part, -1);
    attack_update(0.01f);
    EXPECT_NEAR(level_state.live.health, 0.8f, 1e-6f);
    EXPECT_EQ(world.debug_value, 2);
    attack_destroy(a);
    attack_destroy(b);
    attack_update(0.01f);
    EXPECT_EQ(world.debug_value, 0);
}

TEST_F(attacks, knock_back_follows_the_part_up_to_eight_units_a_second)
{
    struct knock_case {
        float speed;
        float pushed;
    } cases[] = {{20.0f, 8.0f}, {8.0f, 8.0f}, {5.0f, 5.0f}, {0.00005f, 0.0f}};
    for (const knock_case& c : cases) {
        SCOPED_TRACE(c.speed);
        move_part({c.speed, 0, 0});
        // Impulses add up in this field, so it is cleared for each case to measure its own push.
        p_->mover.phys.impulse_accum = vec3_zero;
        // An attack hits only once, so each case needs a new one.
        attack* a = attack_create(&creature_, 1, top_part, -1);
        attack_update(0.01f);
        EXPECT_EQ(attack_has_hit(a), 1);
        // The push is a change of speed times the player's mass: a part moving at 20 gives 8 times
        // the mass, one at 5 gives 5 times.
        EXPECT_NEAR(p_->mover.phys.impulse_accum.x, c.pushed * p_->mover.phys.mass, 1e-2f);
        attack_destroy(a);
    }
}

TEST_F(attacks, the_tough_cheat_cancels_the_damage_but_not_the_push)
{
    world.cheat_tough = 1;
    move_part({3, 0, 0});
    attack* a = attack_create(&creature_, 1, top_part, -1);
    attack_update(0.01f);
    EXPECT_EQ(level_state.live.health, 1.0f);
    EXPECT_NEAR(p_->mover.phys.impulse_accum.x, 3 * p_->mover.phys.mass, 1e-2f);
    attack_destroy(a);
    world.cheat_tough = 0;
}

TEST_F(attacks, a_far_player_is_not_hit)
{
    p_->mover.phys.position = {8, 1, 8};
    // The world shape is stored apart from the position, so it has to be moved as well, or it
    // would stay at the part.
    shape_translate(&p_->mover.phys.world_shape, &p_->mover.phys.shape, p_->mover.phys.position);
    attack* a = attack_create(&creature_, 1, top_part, -1);
    attack_update(0.01f);
    EXPECT_EQ(attack_has_hit(a), 0);
    EXPECT_EQ(level_state.live.health, 1.0f);
    attack_destroy(a);
}

TEST_F(attacks, an_unknown_part_is_fatal)
{
    const char* names[] = {"jaw"};
    EXPECT_FATAL(attack_create(&creature_, 1, names, -1), "ERROR: couldn't find body part jaw for attack");
}

class blows : public actors_test {
protected:
    void SetUp() override
    {
        actors_test::SetUp();
        p_ = make_player({0, 0.5f, 0});
    }
    player_object* p_ = nullptr;
};

TEST_F(blows, a_blow_pushes_and_harms_what_lies_ahead)
{
    // The targets lie at equal distances before and behind the player, so only the blow's
    // direction tells them apart.
    target_object* ahead = make_target({0, 0.5f, -0.9f});
    target_object* behind = make_target({0, 0.5f, 0.9f});
    ahead->base.object_health = 1.0f;
    activate();
    // Copies taken before the blow, to check afterwards that it leaves the player's own contact
    // count and world shape as they were.
    const contact_list contacts = p_->mover.phys.contacts;
    const collision_shape shape = p_->mover.phys.world_shape;
    const vec3 forward{0, 0, -1};
    player_attack_objects(p_, {0, 0.65f, -0.4f}, forward, 0.2f, -1);
    // n is (0, 0, -1): u = n + 2 forward, unit; the player stands still.
    EXPECT_NEAR(ahead->phys.impulse_accum.z, -250.0f, 0.01f);
    EXPECT_NEAR(ahead->base.object_health, 0.9f, 1e-6f);
    EXPECT_EQ(ahead->messages, 1);
    EXPECT_EQ(behind->phys.impulse_accum.z, 0.0f);
    EXPECT_EQ(behind->messages, 0);
    EXPECT_EQ(level_state.live.attacks_made, 1);
    EXPECT_EQ(level_state.live.attacks_landed, 1);
    EXPECT_EQ(p_->mover.phys.contacts.count, contacts.count);
    EXPECT_EQ(std::memcmp(&p_->mover.phys.world_shape, &shape, sizeof shape), 0);
}

TEST_F(blows, the_tough_cheat_doubles_the_blow_and_misses_count)
{
    world.cheat_tough = 1;
    target_object* ahead = make_target({0, 0.5f, -0.9f});
    // Out of the blow's reach, so the count of landed attacks stays at one.
    make_target({5, 0.5f, 5});
    activate();
    player_attack_objects(p_, {0, 0.65f, -0.4f}, {0, 0, -1}, 0.2f, -1);
    // Twice the 250 that the same blow gives without the cheat.
    EXPECT_NEAR(ahead->phys.impulse_accum.z, -500.0f, 0.01f);
    EXPECT_EQ(level_state.live.attacks_landed, 1);
    world.cheat_tough = 0;
}

}  // namespace
