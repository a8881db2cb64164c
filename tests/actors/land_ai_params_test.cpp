// The land AI's attribute file: defaults, conversions, the lists, punches
// and stuns it reads, the errors that stop the level, and the messages a
// creature takes.
#include <cmath>
#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include "actors/controller.h"
#include "actors/land_ai.h"
#include "core/memory.h"
#include "core/oat.h"
#include "core/resource.h"
#include "tests/actors/land_ai_fixture.h"
#include "tests/support/exit_trap.h"
#include "tests/support/test_files.h"

namespace {

// Radians per degree, rounded; its relative error is far below the 1e-5 the table in the defaults
// test allows.
constexpr float DEG = 0.0174533f;

// One entry for a PUNCHES or a STUNS block. The six lines before body are fixed, so body starts on
// the entry's seventh line; the line numbers expected in the error messages depend on that. An
// empty body leaves a blank line.
std::string punch(const std::string& body)
{
    return "    ? {\n      ANIM_MESSAGES {\n        ? {\n          NAME P\n        }\n      }\n" + body +
           "\n    }\n";
}

std::string punches(const std::string& entries) { return "  PUNCHES {\n" + entries + "  }\n"; }

class land_ai_params : public land_ai_test {
protected:
    // Builds a creature that must fail: run_to_exit catches the exit, the code has to be 1, and
    // the message comes back for an exact comparison. c_ is assigned inside the trapped call, so a
    // build that stops leaves it as it was.
    std::string fatal_message(const std::string& lines)
    {
        trapped_exit e = run_to_exit([&] { c_ = build(lines); });
        EXPECT_EQ(e.code, 1);
        return e.message;
    }
};

// Nothing but the required lists is given, so each value checked here comes from the reader
// itself. Angles are held in radians except where the row's name says degrees, and
// MAX_DIST_FROM_LINE is held squared.
TEST_F(land_ai_params, the_land_type_reads_its_defaults)
{
    c_ = build(land_creature_lines("", required_lists()));
    const landai_params& p = c_->p;
    struct expectation {
        const char* name;
        float got;
        float want;
    } table[] = {
        {"AREA_PLANE", static_cast<float>(p.area_plane), 2},
        {"MAX_ATTACK_DIST", p.max_attack_dist, 1e37f},
        {"WALK_MAX_VELOCITY", p.walk_max_velocity, 2.5f},
        {"WALK_TO_RUN_MAX_VELOCITY", p.walk_to_run_max_velocity, 2.5f},
        {"SLOW_TURN_THRESHOLD", p.slow_turn_threshold, 30 * DEG},
        {"PUNCH_YAW_TOL", p.punch_yaw_tol, 20 * DEG},
        {"YAW_VELOCITY (degrees)", p.yaw_velocity, 160},
        {"RETREAT_YAW_VELOCITY", p.retreat_yaw_velocity, 650 * DEG},
        {"MAX_DIST_FROM_LINE (squared)", p.max_dist_from_line, 0.35f * 0.35f},
        {"INSTANT_TURNING_FRAMES", p.instant_turning_frames, 5},
        {"CBITE_YAW_TOL (degrees)", p.cbite_yaw_tol, 10},
        {"THROW_TIMER_MAX", p.throw_timer_max, 3},
        {"RUN_PUNCH_INIT_DIST", p.run_punch_init_dist, -1},
        {"INSTANT_TURNING", static_cast<float>(p.instant_turning), 1},
        {"POP_TO_WALK", static_cast<float>(p.pop_to_walk), 1},
        {"DRAW_MAP", static_cast<float>(p.draw_map), 0},
        {"spiral cells within 4", static_cast<float>(p.very_near_cell_count), 13},
    };
    // The tolerance is relative, because the values run from 0 to 1e37. A wanted 0 gets a
    // tolerance of 0 and must match exactly.
    for (const expectation& e : table)
        EXPECT_NEAR(e.got, e.want, std::fabs(e.want) * 1e-5f) << e.name;
    EXPECT_EQ(c_->health, 45);
    EXPECT_EQ(c_->initial_health, 45);
    EXPECT_EQ(c_->invulnerable, 0);
    EXPECT_EQ(c_->punch_count, 0);
    EXPECT_EQ(c_->stun_count, 0);
    EXPECT_EQ(c_->not_started, 1);
    EXPECT_EQ(c_->anims[ANIM_STAND].count, 1);
    EXPECT_EQ(c_->anims[ANIM_STAND].last, -1);
    // An optional list that the file leaves out is simply empty and doesn't stop the level.
    EXPECT_EQ(c_->anims[ANIM_RUN0].count, 0);
}

// Covers values that follow from other attributes: the walk-to-run speed takes the walk speed when
// it isn't given itself, and a health of 0 means invulnerable.
TEST_F(land_ai_params, attributes_override_and_derive)
{
    c_ = build(land_creature_lines("WALK_MAX_VELOCITY 3.3\nINIT_HEALTH 0\nINSTANT_TURNING_FRAMES 4.7\n"
                                   "AI_DEBUG TRUE\nDRAW_MAP TRUE\nBEHAVIOR HESITANT",
                                   required_lists()));
    EXPECT_FLOAT_EQ(c_->p.walk_to_run_max_velocity, 3.3f);
    EXPECT_EQ(c_->invulnerable, 1);
    // The fraction is cut off, not rounded: 4.7 becomes 4.
    EXPECT_EQ(c_->p.instant_turning_frames, 4);
    EXPECT_EQ(c_->p.draw_map, 0);  // AI_DEBUG wins
    EXPECT_EQ(c_->p.behavior, BEHAVIOR_HESITANT);
}

TEST_F(land_ai_params, bad_files_stop_the_level_with_the_reason)
{
    const std::string ok = land_creature_lines("", required_lists());
    const std::vector<std::string> walk_lists = {"STAND_MESSAGES", "WALK0_MESSAGES", "WALK1_MESSAGES",
                                                 "WALK3_MESSAGES"};
    struct bad_case {
        std::string lines;
        std::string message;
    } cases[] = {
        {"LANDAI_MESSAGE_LIST {\n}\n", "landai: LAND_AI_VERSION not found, please update your OAT file.\n"
                                       "Need version 2.600000.\n"},
        {"LAND_AI_VERSION 2.6001\n" + ok.substr(ok.find('\n') + 1),
         "landai: LAND_AI_VERSION is invalid, please update your OAT file.\nNeed version 2.600000, found "
         "version "
         "2.600100.\nfile ATEST.OAT line 3"},
        {"LAND_AI_VERSION 2.6\n", "landai: Need LANDI_MESSAGE_LIST"},
        {land_creature_lines("", {"WALK0_MESSAGES", "WALK1_MESSAGES", "WALK2_MESSAGES", "WALK3_MESSAGES"}),
         "landai: Need animation message 'STAND_MESSAGES'!\nfile ATEST.OAT line 5"},
        {land_creature_lines("", walk_lists, "  WALK2_MESSAGES {\n  }\n"),
         "landai: Need animation message 'WALK2_MESSAGES'!\nfile ATEST.OAT line 30"},
        {land_creature_lines("", required_lists(), "  JUMP_PART A B C D E\n"),
         "make_punch_parts: Too many punch parts! key: 'JUMP_PART'\nfile ATEST.OAT line 36"},
        {land_creature_lines("", required_lists(), "  JUMP_PART ABCDEFGHIJKL\n"),
         "make_punch_parts: Punch part too long! key: 'JUMP_PART' part: 'ABCDEFGHIJKL'\nfile ATEST.OAT line 36"},
        {land_creature_lines("", required_lists(),
                             punches(punch("") + punch("") + punch("") + punch("") + punch("") + punch(""))),
         "landai: Increase MAX_PUNCHES!\nfile ATEST.OAT line 36"},
        {land_creature_lines("", required_lists(), punches(punch("MIN_HEALTH 0.6\nMAX_HEALTH 0.4"))),
         "landai: MAX_HEALTH must be greater than MIN_HEALTH!\nfile ATEST.OAT line 43\nfile ATEST.OAT line 44"},
        {land_creature_lines("", required_lists(), punches(punch("MAX_HEALTH 1.2"))),
         "landai: MIN_HEALTH and MAX_HEALTH must range from 0-1\nfile ATEST.OAT line 43"},
        {land_creature_lines("", required_lists(),
                             "  STUNS {\n" + punch("") + punch("") + punch("") + punch("") + punch("") +
                                 "  }\n"),
         "landai: Increase MAX_STUNS!\nfile ATEST.OAT line 36"},
    };
    for (const bad_case& bad : cases)
        EXPECT_EQ(fatal_message(bad.lines), bad.message) << bad.lines;
}

// A land creature whose body has no animations would stop at its first
// state; it is refused where it is made, with the file and the line that
// makes it a land creature, also when that line is in a base file (not
// the last line read from the base file).
TEST_F(land_ai_params, a_body_without_animations_is_refused_with_its_file)
{
    const std::string land =
        "# a creature without animations\nCONTROLLER_TYPE LAND\n" + land_creature_lines("", required_lists());
    write_file("LANDQ.OAT", land);
    const struct {
        std::string lines;
        const char* where;
    } cases[] = {
        {land, "file ATEST.OAT line 2"},
        {"# its kind\nBASEFILE LANDQ\nID BEAST\n", "file LANDQ.OAT line 2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        // The scope is made outside the trapped call, so it can still be released after
        // controller_create has stopped.
        oat_scope* scope = scope_from_lines(c.lines);
        const trapped_exit e = run_to_exit([&] { controller_create(scope); });
        EXPECT_EQ(e.message,
                  std::string("ERROR: CONTROLLER_TYPE LAND needs its body's animations (BODY_ANIM)\n"
                              "") +
                      c.where);
        scope_release(scope);
    }
}

// The accepting side of the limits in the test above: four parts pass and five don't, a part name
// of 11 letters passes and one of 12 doesn't, five punches pass and six don't.
TEST_F(land_ai_params, limits_that_still_pass)
{
    // A version off by 0.00005 is accepted, while 0.0001 is refused above. The substr applies to
    // the creature's lines alone and drops 20 characters, the length of "LAND_AI_VERSION 2.6" with
    // its newline, so that the new version line replaces the old one.
    c_ = build("LAND_AI_VERSION 2.60005\n" +
               land_creature_lines(
                   "", required_lists(),
                   "  JUMP_PART ABCDEFGHIJK B C D\n  BITE_PART JAW\n" +
                       punches(punch("MIN_HEALTH -0.5") + punch("") + punch("") + punch("") + punch("")))
                   .substr(20));
    EXPECT_EQ(c_->p.jump_part.count, 4);
    EXPECT_STREQ(c_->p.jump_part.names[0], "ABCDEFGHIJK");
    EXPECT_STREQ(c_->p.jump_part.names[3], "D");
    EXPECT_EQ(c_->p.bite_part.count, 1);
    EXPECT_EQ(c_->p.leap_part.count, 0);
    EXPECT_EQ(c_->punch_count, 5);
}

// Code that picks a punch by index must count from the end of the file. The test also shows what
// an entry takes over when it leaves an attribute out.
TEST_F(land_ai_params, punches_are_held_in_reverse_file_order)
{
    c_ = build(
        land_creature_lines("PUNCH_YAW_TOL 12.9", required_lists(),
                            punches(punch("WEIGHT 0.5\nINIT_DIST 0.7") + punch("WEIGHT 2.9\nYAW_TOL 45.8")) +
                                "  STUNS {\n" + punch("") + punch("") + "  }\n  DAMAGE_THRESHOLD 0.3\n"));
    ASSERT_EQ(c_->punch_count, 2);
    EXPECT_EQ(c_->punches[0].weight, 2);  // the second in the file
    // Degrees lose their fraction before the conversion to radians: 45.8 becomes 45.
    EXPECT_NEAR(c_->punches[0].yaw_tol, 45 * DEG, 1e-6f);
    // This entry has no INIT_DIST, so it gets the default of 0.2.
    EXPECT_FLOAT_EQ(c_->punches[0].init_dist, 0.2f);
    // A weight of 0.5 would be cut to 0; it is held as 1 instead, while 2.9 above becomes 2.
    EXPECT_EQ(c_->punches[1].weight, 1);
    // Without a YAW_TOL of its own the punch takes the creature's PUNCH_YAW_TOL, cut from 12.9 to
    // 12 degrees.
    EXPECT_NEAR(c_->punches[1].yaw_tol, 12 * DEG, 1e-6f);
    EXPECT_FLOAT_EQ(c_->punches[1].init_dist, 0.7f);
    ASSERT_EQ(c_->stun_count, 2);
    // Stuns without a threshold take the one from the message list, even though it comes after the
    // STUNS block in the file.
    EXPECT_FLOAT_EQ(c_->stuns[0].damage_threshold, 0.3f);
    EXPECT_FLOAT_EQ(c_->stuns[1].damage_threshold, 0.3f);
}

// An unknown word such as BRAVE doesn't stop the level; it gives the normal behaviour.
TEST_F(land_ai_params, behaviour_words_are_exact)
{
    struct word_case {
        const char* word;
        uint8_t behavior;
    } cases[] = {{"SCARED", BEHAVIOR_SCARED}, {"HESITANT", BEHAVIOR_HESITANT}, {"BRAVE", BEHAVIOR_NORMAL}};
    for (const word_case& w : cases) {
        // Each round builds its own controller and keeps it out of c_, so it has to be destroyed
        // and then freed here before the next one is made.
        landai_controller* c =
            build(land_creature_lines(std::string("BEHAVIOR ") + w.word, required_lists()));
        EXPECT_EQ(c->p.behavior, w.behavior) << w.word;
        landai_destroy(&c->base);
        mem_free(c);
    }
}

TEST_F(land_ai_params, the_demo_worlds_brute_builds)
{
    // The path must be set before oat_load, which is given only the name BRUTE and has to find the
    // file in the demo world's folder.
    std::snprintf(resource_state.search_path, sizeof resource_state.search_path, "%s/content/world0;",
                  VURDA_SOURCE_DIR);
    auto* scope = new oat_scope;
    oat_init(scope);
    oat_load(scope, "BRUTE");
    // The cast relies on base lying at the very start of landai_controller; the check of tick
    // below confirms that a land creature was made.
    c_ = reinterpret_cast<landai_controller*>(controller_create(scope));
    // The controller outlives the scope it was read from: the checks that follow run after the
    // release.
    scope_release(scope);
    EXPECT_EQ(c_->base.tick, landai_update);
    EXPECT_EQ(c_->health, 3);
    ASSERT_EQ(c_->punch_count, 1);
    EXPECT_STREQ(c_->punches[0].part.names[0], "ARMR");
    EXPECT_EQ(c_->stun_count, 1);
    for (int kind : {ANIM_STAND, ANIM_WALK0, ANIM_WALK3, ANIM_SLEEP, ANIM_WAKE_UP, ANIM_DEATH})
        EXPECT_EQ(c_->anims[kind].count, 1) << kind;
}

class land_ai_messages : public land_ai_test {
protected:
    // The creature is made but not started, so that the first test can send messages ahead of the
    // start; the others call start() themselves.
    void SetUp() override
    {
        land_ai_test::SetUp();
        make_creature(land_creature_lines("", required_lists()), {0, 0.5f, -3});
    }
    // Starts the creature without running a tick, so the tests see what a message leaves behind
    // before any state acts on it.
    void start() { landai_start(c_, &creature_.mover.phys); }
};

// Messages that come before the start are dropped, not kept for later.
TEST_F(land_ai_messages, nothing_is_taken_before_the_first_tick)
{
    send("CONTENTS GET_HIT\nPOSITION 0 0.5 -4\nIMPULSE 1 0 0");
    send("CONTENTS WAKE_UP");
    EXPECT_EQ(c_->hit_pending, 0);
    EXPECT_EQ(c_->wake_up_request, 0);
}

// The factors multiply. A horizontal blow counts 1 and a vertical one 0.5, with 45 degrees at
// about 0.57; from behind it is times 0.75 and from the side times 0.4. A vertical blow from the
// side therefore gives 0.5 * 0.4 * 0.75 = 0.15.
TEST_F(land_ai_messages, blow_damage_depends_on_side_and_angle)
{
    start();
    // The creature faces -z: a blow from z = -4 comes from straight ahead.
    struct blow_case {
        const char* lines;
        float damage;
    } cases[] = {
        {"CONTENTS GET_HIT\nPOSITION 0 0.5 -4\nIMPULSE 1 0 0", 1.0f},
        {"CONTENTS GET_HIT\nPOSITION 0 0.5 -2\nIMPULSE 1 0 0", 0.75f},
        {"CONTENTS GET_HIT\nPOSITION 0 0.5 -4\nIMPULSE 1 1 0", 0.5f + 0.5f * (std::sqrt(2.0f) - 1) / 3},
        // Straight from the side counts as from behind too (d = 0).
        {"CONTENTS GET_HIT\nPOSITION 1 0.5 -3\nIMPULSE 0 1 0", 0.5f * 0.4f * 0.75f},
        // A blow at the very centre has no direction: a side blow.
        {"CONTENTS GET_HIT\nPOSITION 0 0.5 -3\nIMPULSE 1 0 0", 0.4f * 0.75f},
    };
    int count = 0;
    // No tick runs between the blows, so each one replaces the damage of the last instead of
    // adding to it, and sets the timer back to 0.5. Only hit_count goes on rising.
    for (const blow_case& b : cases) {
        send(b.lines);
        EXPECT_NEAR(c_->hit_damage, b.damage, 1e-4f) << b.lines;
        EXPECT_EQ(c_->hit_pending, 1);
        EXPECT_FLOAT_EQ(c_->hit_timer, 0.5f);
        EXPECT_EQ(c_->hit_count, ++count);
    }
}

TEST_F(land_ai_messages, throws_queue_up_to_five)
{
    start();
    for (int i = 0; i < 6; ++i)
        send("CONTENTS THROW1");
    send("CONTENTS THROW3");
    send("CONTENTS THROW");
    const throw_queue& q = c_->throws;
    // Adding the size before the remainder keeps the count from going negative once write has
    // wrapped round below read.
    EXPECT_EQ((q.write - q.read + THROW_QUEUE_SIZE) % THROW_QUEUE_SIZE, 5);
    // A full queue turns new throws away and keeps the old ones; if it dropped the oldest instead,
    // the THROW3 would show up here.
    for (int i = q.read; i != q.write; i = (i + 1) % THROW_QUEUE_SIZE)
        EXPECT_EQ(q.entries[i], 1);
    send("CONTENTS WAKE_UP");
    EXPECT_EQ(c_->wake_up_request, 1);
}

}  // namespace
