// The land creature's locomotion: which message of a list is sent, the
// gait driver's transitions by animation mode, the turn arithmetic and
// the force that holds the creature's speed.
#include <cmath>
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "actors/land_ai.h"
#include "core/random.h"
#include "core/maths.h"
#include "tests/actors/land_ai_fixture.h"
#include "world/world.h"

namespace {

// Tests the locomotion functions by calling them directly on a creature that make has built and
// started, without running substeps. Most tests walk a table of cases: they write the controller's
// fields or the body's velocity, call one function, and compare the force, yaw, speed or gait kind
// that results. The list tests instead send from one list many times and read the recorded names.
// The angle test needs no creature, so it is a plain test outside the fixture.
std::string entry(const std::string& name, const std::string& keys)
{
    return "    ? {\n      NAME " + name + "\n" + keys + "\n    }\n";
}

class land_ai_motion : public land_ai_test {
protected:
    // Starts the controller and sets the current object by hand, since no substep does so here.
    // The seed comes last, so random numbers drawn while the creature is made do not shift the
    // picks a test sees.
    void make(const std::string& extra_lists, std::vector<std::string> lists = {})
    {
        for (const std::string& key : required_lists())
            lists.push_back(key);
        make_creature(land_creature_lines("", lists, extra_lists), {0, 0.5f, -3});
        landai_start(c_, &creature_.mover.phys);
        world.current_object = &creature_.base;
        random_seed(7);
    }
    void TearDown() override
    {
        // The pointer refers to the fixture's own creature, so it is cleared before that creature
        // is torn down.
        world.current_object = nullptr;
        land_ai_test::TearDown();
    }
    // Clears the record first, so the result holds just these n sends; the list's own place in its
    // order carries on from earlier calls.
    std::vector<std::string> send_look(int n)
    {
        creature_.sent.clear();
        for (int i = 0; i < n; ++i)
            Send_Message_List(c_, &c_->anims[ANIM_LOOK]);
        return creature_.sent;
    }
};

TEST_F(land_ai_motion, weighted_lists_send_in_proportion)
{
    make("  LOOK_MESSAGES {\n" + entry("A", "WEIGHT 1\nPLAY_IN_ORDER FALSE") +
         entry("B", "WEIGHT 2\nPLAY_IN_ORDER FALSE") + entry("C", "WEIGHT 3.7\nPLAY_IN_ORDER FALSE") +
         "  }\n");
    std::map<std::string, int> counts;
    for (const std::string& name : send_look(6000))
        counts[name] += 1;
    // The fraction of a weight is dropped: 3.7 counts as 3, so the shares are 1, 2 and 3 of 6, and
    // 6000 sends give about 1000, 2000 and 3000. Counting the full 3.7 would give C about 3313,
    // outside its tolerance. The tolerances are roughly four standard deviations.
    EXPECT_NEAR(counts["A"], 1000, 120);
    EXPECT_NEAR(counts["B"], 2000, 150);
    EXPECT_NEAR(counts["C"], 3000, 150);
}

TEST_F(land_ai_motion, no_repeat_never_sends_a_message_twice_running)
{
    const std::string keys = "PLAY_IN_ORDER FALSE\nNO_REPEAT TRUE";
    make("  LOOK_MESSAGES {\n" + entry("A", keys) + entry("B", keys) + entry("C", keys) + "  }\n");
    const std::vector<std::string> sent = send_look(500);
    for (size_t i = 1; i < sent.size(); ++i)
        ASSERT_NE(sent[i], sent[i - 1]) << i;
}

TEST_F(land_ai_motion, play_first_then_in_file_order)
{
    make("  LOOK_MESSAGES {\n" + entry("A", "") + entry("B", "PLAY_FIRST TRUE") + entry("C", "") + "  }\n" +
         "  GUARD_MESSAGES {\n" + entry("X", "") + entry("Y", "") + entry("Z", "") + "  }\n");
    // The entry marked PLAY_FIRST sets the starting point, and the order then runs on from it and
    // wraps: B, C, A, B, C. Without a mark the list starts at its top.
    EXPECT_EQ(send_look(5), (std::vector<std::string>{"B", "C", "A", "B", "C"}));
    creature_.sent.clear();
    for (int i = 0; i < 4; ++i)
        Send_Message_List(c_, &c_->anims[ANIM_GUARD]);
    EXPECT_EQ(creature_.sent, (std::vector<std::string>{"X", "Y", "Z", "X"}));
}

TEST(land_ai_angles, the_gap_takes_the_shorter_arc)
{
    // From 0.1 to 6.2 the direct difference is 6.1, more than half a turn, so the gap runs back
    // through zero: 0.1 + 0.083 = 0.183 with sign -1. Equal angles give sign 0, not 1.
    struct gap_case {
        float from, to, magnitude, sign;
    } cases[] = {
        {0.1f, 6.2f, 0.1f + (2 * PI - 6.2f), -1},
        {6.2f, 0.1f, 0.1f + (2 * PI - 6.2f), 1},
        {1.0f, 2.0f, 1.0f, 1},
        {2.0f, 1.0f, 1.0f, -1},
        {1.0f, 1.0f, 0, 0},
    };
    for (const gap_case& g : cases) {
        float magnitude, sign;
        landai_angle_gap(g.from, g.to, &magnitude, &sign);
        EXPECT_NEAR(magnitude, g.magnitude, 1e-5f) << g.from << " " << g.to;
        EXPECT_EQ(sign, g.sign) << g.from << " " << g.to;
    }
}

TEST_F(land_ai_motion, the_drive_pushes_forward_and_only_one_drift_back)
{
    make("");
    phys_object& p = creature_.mover.phys;
    // L is the cap on the flat force. The factor k is force per unit of speed error, so an error
    // of the full 2.5 gives k * 2.5 = L, the whole push from rest.
    const float L = c_->p.max_force / 2;
    const float k = c_->p.max_force / (2 * 2.5f);
    struct drive_case {
        vec3 velocity;
        float wish;
        vec3 force;
    } cases[] = {
        {{0, 0, 0}, 1, {0, 0, -L}},       // from rest: full push along the facing (-z)
        {{0, 0, -2.5f}, 1, {0, 0, 0}},    // at speed: nothing more
        {{1, 0, 0}, 1, {-k, 0, -L + 0}},  // drift toward +S: pushed back
        {{-1, 0, 0}, 1, {0, 0, -L}},      // drift toward -S: left alone
        {{0, 0, 0}, 0, {0, 0, 0}},        // no wish: no force at all
    };
    for (const drive_case& d : cases) {
        p.velocity = d.velocity;
        controller_output out{};
        landai_drive(c_, &out, &p, d.wish, 2.5f, c_->p.max_force);
        // The flat force is capped at L.
        vec3 want = d.force;
        // The sideways drift of 1 gives 0.4 L beside a forward push of L, a length of about 1.077
        // L. Scaling it back to the cap leaves about 0.37 L sideways and 0.93 L forward.
        const float flat = std::sqrt(want.x * want.x + want.z * want.z);
        if (flat > L) {
            want.x *= L / flat;
            want.z *= L / flat;
        }
        EXPECT_NEAR(out.force.x, want.x, 1.0f) << d.velocity.x;
        EXPECT_NEAR(out.force.y, want.y, 1.0f) << d.velocity.x;
        EXPECT_NEAR(out.force.z, want.z, 1.0f) << d.velocity.x;
    }
}

TEST_F(land_ai_motion, without_speed_the_creature_stops_dead)
{
    make("");
    phys_object& p = creature_.mover.phys;
    p.velocity = {3, 0, -4};
    c_->on_ground = 1;
    c_->gait_kind = ANIM_STAND;
    c_->target = {0, 0.5f, -10};
    controller_output out{};
    landai_move_to_target(c_, &out, dt_, 160, 0, 0, 1);
    EXPECT_EQ(c_->speed, 0);
    // The impulse is minus mass times velocity, with the bench's mass of 2: the velocity (3, 0,
    // -4) needs (-6, 0, 8) to cancel it in one step.
    EXPECT_FLOAT_EQ(out.impulse.x, -6);
    EXPECT_FLOAT_EQ(out.impulse.z, 8);
}

TEST_F(land_ai_motion, a_walker_turns_toward_its_target_at_its_yaw_velocity)
{
    make("");
    phys_object& p = creature_.mover.phys;
    c_->on_ground = 1;
    c_->yaw = 0;
    c_->gait_kind = ANIM_WALK0;
    c_->gait_request = GAIT_WALK;
    c_->target = vadd(p.position, vec3{10, 0, 0});  // a quarter turn to the right
    struct turn_case {
        float time_in_kind;
        int may_turn;
        float yaw;
    } cases[] = {
        {0.0f, 1, 0.0f},                    // just started walking: not yet
        {0.2f, 0, 0.0f},                    // turning not allowed
        {0.2f, 1, 160 * 0.01f * PI / 180},  // YAW_VELOCITY degrees a second
    };
    for (const turn_case& t : cases) {
        // Starting again from 0 makes the expected yaw exactly one step's turn: 160 degrees a
        // second for 0.01 s is 1.6 degrees, about 0.028 radians.
        c_->yaw = 0;
        c_->time_in_kind = t.time_in_kind;
        controller_output out{};
        landai_move_to_target(c_, &out, 0.01f, 160, 0, 0, t.may_turn);
        EXPECT_NEAR(c_->yaw, t.yaw, 1e-4f) << t.time_in_kind << " " << t.may_turn;
        EXPECT_NEAR(c_->target_yaw, HALF_PI, 1e-4f);
        // The gap is the one measured before the turn: it stays a full quarter turn even in the
        // case where the yaw moves.
        EXPECT_NEAR(c_->yaw_gap, HALF_PI, 1e-4f);
        EXPECT_EQ(c_->yaw_sign, 1);
        EXPECT_FLOAT_EQ(creature_.orient.yaw.value, c_->yaw);
        // A wide turn slows the walk to VERY_NEAR or NEAR speed or keeps it.
        EXPECT_LT(out.force.z, 0.0f);
    }
}

TEST_F(land_ai_motion, gait_transitions_follow_the_animation_modes)
{
    // The lists named here decide which transitions can happen, since a gait change whose list is
    // absent is not made. Adding a list can change the expected rows below.
    make("", {"RWLK2STD_MESSAGES", "LWLK2STD_MESSAGES", "RUN0_MESSAGES", "RUN1_MESSAGES", "RUN2_MESSAGES",
              "RUN3_MESSAGES", "FRUN2WLK_MESSAGES", "LRUN2WLK_MESSAGES", "STD2WLKR_MESSAGES"});
    struct gait_case {
        uint8_t kind;
        int8_t request;
        int mode;
        uint8_t next;
        float speed;
    } cases[] = {
        {ANIM_WALK0, GAIT_STOP, 0, ANIM_RWLK2STD, 0},
        {ANIM_WALK1, GAIT_STOP, 4, ANIM_LWLK2STD, 0},
        {ANIM_WALK2, GAIT_STOP, 6, ANIM_STAND, 0},
        {ANIM_WALK0, GAIT_RUN, 5, ANIM_RUN0, 3.0f},
        {ANIM_WALK0, GAIT_RUN, 4, ANIM_WALK0, 2.5f},  // no LDWLK2RUN list: walks on
        {ANIM_WALK3, GAIT_WALK, 2, ANIM_WALK3, 2.5f},
        {ANIM_RUN0, GAIT_WALK, 7, ANIM_LRUN2WLK, 3.0f},
        {ANIM_RUN1, GAIT_WALK, 5, ANIM_FRUN2WLK, 3.0f},
        {ANIM_RUN2, GAIT_WALK, 6, ANIM_RUN2, 3.0f},
        {ANIM_RUN3, GAIT_WALK, 2, ANIM_WALK0, 3.0f},
        {ANIM_RUN0, GAIT_STOP, 7, ANIM_LWLK2STD, 0},
        {ANIM_RUN0, GAIT_STOP, 3, ANIM_STAND, 0},
        {ANIM_STAND, GAIT_WALK, 0, ANIM_STD2WLKR, 0},
        {ANIM_STD2WLKR, GAIT_WALK, 28, ANIM_STD2WLKR, 2.0f},
        {ANIM_STD2WLKR, GAIT_WALK, 12, ANIM_STD2WLKR, 1.0f},
        {ANIM_STD2WLKR, GAIT_WALK, 3, ANIM_WALK0, 1.0f},
        {ANIM_NONE, GAIT_NOTHING, 0, ANIM_STAND, 0},
        {ANIM_LOOK, GAIT_WALK, 0, ANIM_STAND, 0},
        {ANIM_FRUN2WLK, GAIT_WALK, 22, ANIM_FRUN2WLK, 1.0f},
        {ANIM_FRUN2WLK, GAIT_WALK, 1, ANIM_WALK1, 1.0f},
        {ANIM_RWLK2STD, GAIT_STOP, 14, ANIM_RWLK2STD, 1.0f},
        {ANIM_RWLK2STD, GAIT_STOP, 1, ANIM_STAND, 1.0f},
    };
    for (const gait_case& g : cases) {
        c_->gait_kind = g.kind;
        c_->gait_request = g.request;
        // A row that expects a speed of 1 therefore expects it to be left as it was, as for a
        // transition still playing.
        c_->speed = 1.0f;
        c_->last_mode = 3;
        set_mode(g.mode);
        landai_gait_update(c_, dt_);
        EXPECT_EQ(c_->gait_kind, g.next) << int(g.kind) << " " << int(g.request) << " " << g.mode;
        EXPECT_FLOAT_EQ(c_->speed, g.speed) << int(g.kind) << " " << int(g.request) << " " << g.mode;
        // Entering a new kind restarts its clock; a row that keeps its kind makes no claim about
        // the time.
        if (g.next != g.kind) {
            EXPECT_EQ(c_->time_in_kind, 0);
        }
    }
}

}  // namespace
