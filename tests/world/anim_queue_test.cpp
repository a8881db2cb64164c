// Animation queues and their entries: reading values, SET_MODE texts and
// entry records; the ring; playback of loops, counts, pauses and modes;
// blending.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "core/oat.h"
#include "core/random.h"
#include "tests/support/exit_trap.h"
#include "tests/support/fake_sound_output/fake_sound_output.h"
#include "tests/world/body_fixture.h"
#include "world/bodies/anim_list.h"

namespace {

// Builds animation lists from attribute text, changes their queues with messages and ticks them by
// fixed steps, comparing the sampled animation and frame with values worked out by hand. Text
// passes through the entry parser into a ring of entries; a tick plays the entry at the head,
// moves on when it is spent and may fall back to a default. Frame crossings on the way set modes
// and start sounds. Tests that depend on random picks seed the generator first, and tests with
// sounds start the fake output before building a list. A list is given back with free_list at the
// end of its test.
class anim_queue : public body_test {
protected:
    // The entry names from head to tail.
    std::string queued(Geom_Anim_List* list)
    {
        std::string names;
        // The tail is one past the last entry, so equal indices mean an empty queue. One slot of
        // the ring must therefore stay unused, or a full ring would look empty.
        for (int i = list->head; i != list->tail; i = (i + 1) % MAX_ANIM_QUEUE)
            names += std::string(names.empty() ? "" : " ") + list->queue[i].entry_name;
        return names;
    }

    // Meaningful only while the queue holds an entry. The reference is to a slot, so after a
    // message or tick that moves the head it must be fetched again.
    anim_queue_entry& head(Geom_Anim_List* list) { return list->queue[list->head]; }

    // Ticks the list n times by dt; returns the last sample.
    anim_sample tick(Geom_Anim_List* list, float dt, int n = 1)
    {
        // Earlier samples are overwritten, and with n = 0 the zeroed sample with its null node
        // comes back.
        anim_sample s{};
        for (int i = 0; i < n; ++i)
            Geom_Anim_List_tick(&s, {0, 0, 0}, list, dt);
        return s;
    }

    // A single line of content gives a record of three lines. The line numbers expected in the
    // error tests depend on this layout.
    static std::string entry(const std::string& lines) { return "? {\n" + lines + "\n}\n"; }
};

struct value_case {
    const char* line;  // KEY value
    // The bounds handed to the reader, as opposed to low and high below, which are what the test
    // accepts.
    float lowest, highest;
    // Nonzero asks for a whole number, which drops the fraction: 2.7 is read as 2.
    int whole;
    float low, high;  // the result lies in [low, high]
};

TEST_F(anim_queue, values_are_numbers_or_ranges_held_to_their_bounds)
{
    // Ranges are more forgiving than single numbers. [500, 700] is cut to the bound of 600, [20
    // 10] is put in order, and [-15 -15] keeps its sign. With whole set, [1.5 3.9] can give 1, 2
    // or 3.
    const value_case cases[] = {
        {"FPS 15", -600, 600, 0, 15, 15},
        {"FPS [10 20]", -600, 600, 0, 10, 20},
        {"FPS -15", -600, 600, 0, 0, 0},  // a negative single real counts as 0
        {"FPS [-15 -15]", -600, 600, 0, -15, -15},
        {"FPS [500, 700]", -600, 600, 0, 500, 600},
        {"FPS [20 10]", -600, 600, 0, 10, 20},
        {"REPEAT_VALUE 2.7", 0, 1e37f, 1, 2, 2},
        {"REPEAT_VALUE 2.7", 0, 1e37f, 0, 2.7f, 2.7f},
        {"WEIGHT [1.5 3.9]", 1, 1e37f, 1, 1, 3},
    };
    for (const value_case& c : cases) {
        // A fixed seed makes the generator's state after the loop predictable, which the count of
        // draws below needs.
        crt_srand(7);
        oat_scope* s = scope_of(c.line);
        // The key is the text before the first space, so a row cannot name a different key from
        // the one it reads.
        const std::string key = std::string(c.line).substr(0, std::string(c.line).find(' '));
        for (int draw = 0; draw < 20; ++draw) {
            const float v = anim_value_read(s, key.c_str(), c.lowest, c.highest, 0, c.whole);
            EXPECT_GE(v, c.low) << c.line;
            EXPECT_LE(v, c.high) << c.line;
            if (c.whole) {
                EXPECT_EQ(v, std::floor(v)) << c.line;
            }
        }
        // Every read takes one draw, a single number as much as a range.
        uint32_t expected = 7;
        // Advances a separate copy of the state by the same 20 steps. A read that drew twice or
        // not at all would leave the two states apart, and would shift the random picks that
        // follow it.
        for (int draw = 0; draw < 20; ++draw)
            crt_rand_next(expected);
        EXPECT_EQ(game_random.crt_rand_state, expected) << c.line;
    }
    // An absent key gives its default without a draw.
    crt_srand(7);
    EXPECT_FLOAT_EQ(anim_value_read(scope_of("FPS 1"), "DELAY", 0, 1, 0.25f, 0), 0.25f);
    EXPECT_EQ(game_random.crt_rand_state, 7u);
}

TEST_F(anim_queue, bad_values_are_fatal)
{
    // A single number beyond the bounds is an error, while the range [500, 700] in the test above
    // is merely cut.
    EXPECT_FATAL(anim_value_read(scope_of("FPS 700"), "FPS", -600, 600, 0, 0),
                 "ANIM: Value for FPS is out of range\nfile BTEST.OAT line 1");
    EXPECT_FATAL(anim_value_read(scope_of("FPS [1 2 3]"), "FPS", -600, 600, 0, 0),
                 "ANIM: Invalid FPS: '[1 2 3]'\nfile BTEST.OAT line 1");
    // The text has the two parts a range needs, so it gets past the check that rejects [1 2 3] and
    // fails on reading the number.
    EXPECT_FATAL(anim_value_read(scope_of("FPS [1 FAST]"), "FPS", -600, 600, 0, 0),
                 "ANIM: Invalid FPS (scanf failed): '[1 FAST]'\nfile BTEST.OAT line 1");
    // Bytes a terminal would act on are quoted escaped.
    EXPECT_FATAL(anim_value_read(scope_of("FPS [1 \x1b[2J]"), "FPS", -600, 600, 0, 0),
                 "ANIM: Invalid FPS: '[1 \\x1b[2J]'\nfile BTEST.OAT line 1");
    // A default of 1e37 marks the value as required. With an ordinary default, as in the last
    // check of this test, the same missing key is no error.
    EXPECT_FATAL(anim_value_read(scope_of("FPS 1"), "DELAY", 0, 1, 1e37f, 0), "ANIM: Need value: 'DELAY'\n");
    // A record names its own line.
    EXPECT_FATAL(anim_value_read(oat_need_record(scope_of("# an entry\nR {\n  FPS 1\n}"), "R"), "DELAY", 0, 1,
                                 1e37f, 0),
                 "ANIM: Need value: 'DELAY'\nfile BTEST.OAT line 2");
    EXPECT_FLOAT_EQ(anim_value_read(scope_of("FPS 1"), "DELAY", 0, 1, 0.25f, 0), 0.25f);
}

TEST_F(anim_queue, set_mode_texts_give_frame_mode_pairs)
{
    anim_queue_entry e{};
    // Brackets and commas only separate the numbers, so "7 -1.5" below is read just as well. Modes
    // are cut toward zero: 3.9 becomes 3, and -1.5 becomes -1, not -2.
    set_mode_parse(&e, "(5, 2) (10, 3.9)");
    ASSERT_EQ(e.set_mode_count, 2);
    EXPECT_FLOAT_EQ(e.set_modes[1].frame, 10);
    EXPECT_EQ(e.set_modes[1].mode, 3);
    set_mode_parse(&e, "7 -1.5");
    // A second parse replaces the earlier pairs; had it appended, the count would be 3.
    ASSERT_EQ(e.set_mode_count, 1);
    EXPECT_EQ(e.set_modes[0].mode, -1);
    // Three numbers leave a frame without its mode.
    EXPECT_FATAL(set_mode_parse(&e, "5 2 10"), "ANIM: Invalid SET_MODE string: '5 2 10'\n");
    EXPECT_FATAL(set_mode_parse(&e, "5 X"), "ANIM: Invalid SET_MODE string: '5 X'\n");
    EXPECT_FATAL(set_mode_parse(&e, "5 \rX"), "ANIM: Invalid SET_MODE string: '5 \\rX'\n");
    EXPECT_FATAL(set_mode_parse(&e, " ( , ) "), "ANIM: SET_MODE string is empty!\n");
    // Eleven pairs, more than an entry has room for.
    EXPECT_FATAL(set_mode_parse(&e, "1 1 2 2 3 3 4 4 5 5 6 6 7 7 8 8 9 9 10 10 11 11"),
                 "ANIM: Increase MAX_SET_MODE_ENTRIES!\n");
}

TEST_F(anim_queue, entry_records_fill_loop_ranges_and_types)
{
    // The empty default list puts the body in queue mode with nothing queued, so the records added
    // next are the whole queue.
    Geom_Anim_List* list = anim_list("BODY_ANIM STAND WALK HOP ONE\nDEFAULT_ANIMATION_LIST {\n}");
    anim_message(list, "QUEUE_ADD",
                 entry("ENTRY_NAME A\nANIM WALK\nLOOP_START_FRAME 3.7\nLOOP_END_FRAME 8.2") + "\n" +
                     entry("ENTRY_NAME B\nANIM HOP\nLOOP_TYPE LOCK\nPLAY_TYPE TIMES\nREPEAT_VALUE 2") + "\n" +
                     entry("ENTRY_NAME C\nREPEAT_VALUE 4\nINTERRUPT_TYPE IGNORE"));
    ASSERT_EQ(queued(list), "A B C");
    const anim_queue_entry& a = list->queue[list->head];
    // The start is cut to whole frame 3. The end is cut to 8 and extended by 0.999, so frame 8 is
    // shown for its full length before the loop wraps.
    EXPECT_FLOAT_EQ(a.loop_start, 3);
    EXPECT_FLOAT_EQ(a.loop_end, 8.999f);
    EXPECT_FLOAT_EQ(a.fps, 30);
    const anim_queue_entry& b = list->queue[(list->head + 1) % MAX_ANIM_QUEUE];
    EXPECT_EQ(b.play_type, ANIM_INDEF);     // LOCK turns TIMES into INDEF...
    EXPECT_EQ(b.interrupt_type, ANIM_CUT);  // ...and INDEF yields to a successor
    // Without loop lines the range covers the whole animation; HOP has the 10 frames 0 to 9.
    EXPECT_FLOAT_EQ(b.loop_end, 9.999f);
    const anim_queue_entry& c = list->queue[(list->head + 2) % MAX_ANIM_QUEUE];
    EXPECT_EQ(c.repeat_value, 0);  // REPEAT_VALUE needs PLAY_TYPE
    // C asked for IGNORE, but an entry without an end of its own has to yield, or nothing queued
    // behind it would get its turn.
    EXPECT_EQ(c.interrupt_type, ANIM_CUT);
    EXPECT_EQ(c.animation, list->nodes);  // default: the first animation
    free_list(list);
}

// A damaged entry record is refused with the line the damage is on: the
// message's CONTENTS is line 1, the record's "{" line 3, its lines from 4.
TEST_F(anim_queue, bad_entry_records_are_fatal_with_their_lines)
{
    Geom_Anim_List* list = anim_list("BODY_ANIM STAND WALK HOP ONE\nDEFAULT_ANIMATION_LIST {\n}");
    const struct {
        const char* lines;
        const char* message;
    } cases[] = {
        {"ANIM RUN", "ANIM: Invalid animation: 'RUN'\nfile BTEST.OAT line 4"},
        {"ANIM WALK\nENTRY_NAME ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456",
         "ANIM: ENTRY_NAME too long: 'ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456'\nfile BTEST.OAT line 5"},
        {"ANIM WALK\nLOOP_START_FRAME 8\nLOOP_END_FRAME 3",
         "ANIM: loop start is higher than loop end\nfile BTEST.OAT line 5\nfile BTEST.OAT line 6"},
        {"ANIM WALK\nSET_MODE (5, X)", "ANIM: Invalid SET_MODE string: '(5, X)'\nfile BTEST.OAT line 5"},
        {"SET_MODE ( , )", "ANIM: SET_MODE string is empty!\nfile BTEST.OAT line 4"},
        {"SET_MODE (1,1) (2,2) (3,3) (4,4) (5,5) (6,6) (7,7) (8,8) (9,9) (10,10) (11,11)",
         "ANIM: Increase MAX_SET_MODE_ENTRIES!\nfile BTEST.OAT line 4"},
        {"ANIM WALK\nLOOP_TYPE LOOPS", "ERROR: \"LOOPS\" is not a valid Loop_Type\nfile BTEST.OAT line 5"},
        {"INTERRUPT_TYPE CUTS", "ERROR: \"CUTS\" is not a valid Interrupt_Type\nfile BTEST.OAT line 4"},
        {"PLAY_TYPE ONCE", "ERROR: \"ONCE\" is not a valid Play_Type\nfile BTEST.OAT line 4"},
        // Without loop lines, the animation of one frame set the loop: the
        // record is named.
        {"ANIM ONE", "ANIM: loop start is higher than loop end\nfile BTEST.OAT line 3"},
    };
    for (const auto& c : cases) {
        // Adds the record's text to a failure, since the cases share one assertion.
        SCOPED_TRACE(c.lines);
        EXPECT_FATAL(anim_message(list, "QUEUE_ADD", entry(c.lines)), c.message);
    }
    free_list(list);
}

// More random entries than the queue holds: the first past the limit
// is named (the records start on line 3, three lines each).
TEST_F(anim_queue, too_many_random_entries_name_the_first_past_the_limit)
{
    Geom_Anim_List* list = anim_list("BODY_ANIM STAND WALK\nDEFAULT_ANIMATION_LIST {\n}");
    std::string records;
    for (int i = 0; i < MAX_ANIM_QUEUE + 1; ++i)
        records += entry("ANIM WALK");
    EXPECT_FATAL(anim_message(list, "QUEUE_ADD_RANDOM", records),
                 "ANIM: Add_Random_Entry: Too many entries!\nfile BTEST.OAT line 33");
    free_list(list);
}

// A BODY_ANIM name the body cannot use is refused with its line.
TEST_F(anim_queue, bad_animation_names_are_fatal_with_their_line)
{
    // No animation has this name either, so the message shows that the length is checked before
    // the name is looked up. The shorter WALKK gets as far as the lookup.
    EXPECT_FATAL(anim_list("# a body\nBODY_ANIM STAND WALKING_THE_DOG_FAST"),
                 "ANIM: animation name too long \"WALKING_THE_DOG_FAST\"\nfile BTEST.OAT line 2");
    EXPECT_FATAL(anim_list("# a body\nBODY_ANIM STAND WALKK"),
                 "ANIM: Can't find animation \"WALKK\"\nfile BTEST.OAT line 2");
}

TEST_F(anim_queue, ignore_if_present_leaves_the_queue_as_it_was)
{
    Geom_Anim_List* list = anim_list("BODY_ANIM STAND WALK\nDEFAULT_ANIMATION_LIST {\n}");
    anim_message(list, "QUEUE_ADD", entry("ENTRY_NAME A\nANIM WALK\nFPS 10"));
    // IGNORE_IF_PRESENT is decided before FORCE_TO_TOP; otherwise the queue would be emptied for
    // an entry that is then not added.
    anim_message(list, "QUEUE_ADD", entry("ENTRY_NAME B\nIGNORE_IF_PRESENT A\nFORCE_TO_TOP TRUE"));
    anim_message(list, "QUEUE_INSERT", entry("ENTRY_NAME C\nIGNORE_IF_PRESENT A"));
    EXPECT_EQ(queued(list), "A");
    // The rate of 10 shows that this is still the entry queued first, not one read again with the
    // default of 30.
    EXPECT_FLOAT_EQ(head(list).fps, 10);
    free_list(list);
}

TEST_F(anim_queue, inserted_records_keep_file_order_before_the_former_head)
{
    Geom_Anim_List* list = anim_list("BODY_ANIM STAND WALK\nDEFAULT_ANIMATION_LIST {\n}");
    anim_message(list, "QUEUE_ADD", entry("ENTRY_NAME H\nINIT_MODE 4\nEXIT_MODE 5"));
    // No tick has run: an entry's INIT_MODE applies as soon as it becomes the head.
    EXPECT_EQ(anim_list_get_mode(list, nullptr, nullptr), 4);
    // Putting one record after another in front of the head would give C B A, so the group has to
    // be placed as a whole.
    anim_message(list, "QUEUE_INSERT", entry("ENTRY_NAME A") + entry("ENTRY_NAME B") + entry("ENTRY_NAME C"));
    EXPECT_EQ(queued(list), "A B C H");
    EXPECT_EQ(anim_list_get_mode(list, nullptr, nullptr), 5);  // H left the head
    const anim_queue_entry& h = list->queue[(list->head + 3) % MAX_ANIM_QUEUE];
    // With the flag left set, H would come back to the head later without applying its INIT_MODE
    // again.
    EXPECT_EQ(h.init_applied, 0);  // it will enter again
    free_list(list);
}

TEST_F(anim_queue, a_full_ring_refuses_adds_and_drops_its_tail_for_inserts)
{
    Geom_Anim_List* list = anim_list("BODY_ANIM STAND WALK\nDEFAULT_ANIMATION_LIST {\n}");
    std::string nine;
    for (int i = 1; i <= 9; ++i)
        nine += entry("ENTRY_NAME E" + std::to_string(i));
    anim_message(list, "QUEUE_ADD", nine);
    // Nine entries fill the ring, as one slot stays free to tell full from empty.
    EXPECT_EQ(queue_count(list), 9);
    // An add to a full ring is dropped without an error.
    anim_message(list, "QUEUE_ADD", entry("ENTRY_NAME X"));
    EXPECT_EQ(queued(list), "E1 E2 E3 E4 E5 E6 E7 E8 E9");
    anim_message(list, "QUEUE_INSERT", entry("ENTRY_NAME I"));
    // An insert is urgent, so it gets its place and the last entry, E9, is lost instead.
    EXPECT_EQ(queued(list), "I E1 E2 E3 E4 E5 E6 E7 E8");
    // FORCE_TO_TOP empties a full ring instead of being refused.
    anim_message(list, "QUEUE_ADD", entry("ENTRY_NAME F\nFORCE_TO_TOP TRUE"));
    EXPECT_EQ(queued(list), "F");
    free_list(list);
}

TEST_F(anim_queue, loop_wraps_with_the_overshoot_and_lock_holds_the_end)
{
    Geom_Anim_List* list = anim_list("BODY_ANIM STAND WALK\nDEFAULT_ANIMATION_LIST {\n}");
    anim_message(list, "QUEUE_ADD", entry("ANIM WALK\nFPS 30"));
    // At 30 frames a second a tick of 0.1 s moves 3 frames. A tick in queue mode samples first and
    // advances afterwards, so the first one shows frame 0 and the tenth shows 27.
    anim_sample s = tick(list, 0.1f, 10);  // frames 0..27 shown, entry at 30
    EXPECT_NEAR(s.frame, 27, 1e-3);
    s = tick(list, 0.1f);
    EXPECT_NEAR(s.frame, 0.001f, 1e-3);  // 30 wrapped: the overshoot past 29.999
    EXPECT_EQ(head(list).has_looped, 1);
    anim_message(list, "QUEUE_ADD_CLEAR", entry("ANIM WALK\nFPS 30\nLOOP_TYPE LOCK"));
    // Twelve ticks would carry the entry well past its end, and LOCK holds it at the last point of
    // the loop range.
    s = tick(list, 0.1f, 12);
    EXPECT_FLOAT_EQ(s.frame, 29.999f);
    free_list(list);
}

TEST_F(anim_queue, times_entries_play_their_passes_then_give_way)
{
    Geom_Anim_List* list = anim_list("BODY_ANIM STAND WALK HOP\nDEFAULT_ANIMATION_LIST {\n" +
                                     entry("ANIM STAND\nENTRY_NAME IDLE") + "\n}");
    // The default is queued while the list is built, before the first tick.
    ASSERT_EQ(queued(list), "IDLE");
    anim_message(list, "QUEUE_ADD_CLEAR",
                 entry("ANIM HOP\nENTRY_NAME TWICE\nFPS 10\nPLAY_TYPE TIMES\nREPEAT_VALUE 2"));
    // Two passes of 10 frames at 10 frames a second.
    anim_sample s = tick(list, 0.5f, 4);
    EXPECT_EQ(std::string(s.node->name), "HOP");
    // The first pass has been counted off, from 2 to 1.
    EXPECT_EQ(head(list).repeat_value, 1);
    s = tick(list, 0.5f);  // the second pass ends: clamped end frame
    EXPECT_EQ(std::string(s.node->name), "HOP");
    EXPECT_FLOAT_EQ(s.frame, 9.999f);
    s = tick(list, 0.5f);  // spent: the default plays
    EXPECT_EQ(queued(list), "IDLE");
    EXPECT_EQ(std::string(s.node->name), "STAND");
    // Without PLAY_DEFAULT_WHEN_DONE the body keeps the last pose.
    anim_message(list, "QUEUE_ADD_CLEAR",
                 entry("ANIM HOP\nFPS 10\nPLAY_TYPE TIMES\nREPEAT_VALUE 1\nPLAY_DEFAULT_WHEN_DONE FALSE"));
    // Two ticks play the pass and the third shows the end frame. The last two find the queue empty
    // and repeat that pose, although the list has a default it could play.
    s = tick(list, 0.5f, 5);
    EXPECT_EQ(queue_count(list), 0);
    EXPECT_EQ(std::string(s.node->name), "HOP");
    EXPECT_FLOAT_EQ(s.frame, 9.999f);
    free_list(list);
}

TEST_F(anim_queue, a_delay_holds_the_previous_pose_and_never_plays)
{
    Geom_Anim_List* list = anim_list("BODY_ANIM STAND WALK\nDEFAULT_ANIMATION_LIST {\n}");
    // At 0 frames a second the entry stands on frame 12, and one tick of 0.1 s uses up its time.
    // That leaves a pose which differs from anything the next entries show.
    anim_message(list, "QUEUE_ADD",
                 entry("ANIM STAND\nFPS 0\nBEGIN_FRAME 12\nPLAY_TYPE SECONDS\nREPEAT_VALUE 0.1"));
    anim_sample s = tick(list, 0.1f);
    EXPECT_FLOAT_EQ(s.frame, 12);
    anim_message(list, "QUEUE_ADD",
                 entry("ANIM WALK\nDELAY 0.5\nFPS 30") + entry("ANIM WALK\nENTRY_NAME AFTER\nBEGIN_FRAME 5"));
    // The delay of 0.5 s lasts five ticks of 0.1 s, and the pose held comes from an entry that is
    // already spent.
    for (int i = 0; i < 5; ++i) {
        s = tick(list, 0.1f);
        EXPECT_EQ(std::string(s.node->name), "STAND") << i;
        EXPECT_FLOAT_EQ(s.frame, 12) << i;
    }
    s = tick(list, 0.1f);
    // The delayed entry gives way without having shown a frame: 5 is the BEGIN_FRAME of its
    // successor.
    EXPECT_EQ(queued(list), "AFTER");
    EXPECT_EQ(std::string(s.node->name), "WALK");
    EXPECT_FLOAT_EQ(s.frame, 5);
    free_list(list);
}

TEST_F(anim_queue, set_mode_pairs_report_the_furthest_frame_crossed)
{
    Geom_Anim_List* list =
        anim_list("BODY_ANIM STAND\nINITIAL_ANIMATION_MODE 7.8\nDEFAULT_ANIMATION_LIST {\n}");
    int changed = 0, set = 0;
    // The initial 7.8 is cut to 7.
    EXPECT_EQ(anim_list_get_mode(list, &changed, &set), 7);
    // Both flags are expected to be 1 on this first reading.
    EXPECT_EQ(changed + set, 2);
    anim_message(list, "QUEUE_ADD", entry("FPS 30\nSET_MODE (5 2) (10 3) (20 9)"));
    tick(list, 0.4f);  // 0 -> 12 passes 5 and 10
    // Frames 5 and 10 were both crossed, and the later one wins, giving mode 3 instead of 2.
    EXPECT_EQ(anim_list_get_mode(list, &changed, &set), 3);
    EXPECT_EQ(changed, 1);
    tick(list, 8.0f / 30);  // 12 -> 20: ends exactly on 20
    EXPECT_EQ(anim_list_get_mode(list, &changed, &set), 9);
    // Puts in a mode that none of the pairs gives, so a repeated report of frame 20 would show as
    // 9.
    anim_list_set_mode(list, 1);
    // A step includes its end but not its start. The previous tick has reported 20 already, and
    // counting it again would overwrite a mode set in between.
    tick(list, 0);  // starting exactly on 20 reports nothing
    EXPECT_EQ(anim_list_get_mode(list, &changed, &set), 1);
    EXPECT_EQ(set, 0);
    free_list(list);
}

struct pass_case {
    float from, to;
    int frames;
    float target;
    // Frames from the start of the step to the target, or -1 when the step does not pass it.
    float distance;
};

TEST_F(anim_queue, passing_a_frame_is_measured_from_the_step_start)
{
    // A step onto 12 counts, at distance 12, but one that starts on 5 does not pass 5. Going from
    // 28 to 33 in a loop of 30 frames wraps, so frame 2 lies at 32, a distance of 4. The row from
    // 12 to 0 gives the same 5 as the row from 0 to 12.
    const pass_case cases[] = {
        {0, 12, 30, 5, 5}, {0, 12, 30, 12, 12}, {5, 12, 30, 5, -1},        {28, 33, 30, 2, 4},
        {12, 0, 30, 5, 5}, {3, 4, 30, 10, -1},  {29, 31, 30, 29.5f, 0.5f},
    };
    for (const pass_case& c : cases)
        EXPECT_FLOAT_EQ(Did_Pass_Frame(c.from, c.to, c.frames, c.target), c.distance)
            << c.from << ".." << c.to << " target " << c.target;
}

TEST_F(anim_queue, plain_lists_fall_back_to_their_first_animation_looping)
{
    // Without a default list the body is not in queue mode and plays the first name in BODY_ANIM.
    Geom_Anim_List* list = anim_list("BODY_ANIM WALK STAND");
    EXPECT_EQ(list->queue_mode, 0);
    anim_sample s = tick(list, 0.5f);
    EXPECT_EQ(std::string(s.node->name), "WALK");
    // 0.5 s at 30 frames a second is 15 frames. Outside queue mode the first sample already
    // includes the step, whereas a queued entry would still show its starting frame.
    EXPECT_FLOAT_EQ(s.frame, 15);
    // The first queue message switches the list to queue mode.
    anim_message(list, "QUEUE_ADD", entry("ANIM STAND\nPLAY_TYPE TIMES\nREPEAT_VALUE 1"));
    EXPECT_EQ(list->queue_mode, 1);
    s = tick(list, 1.1f);  // one pass of STAND runs out...
    s = tick(list, 0.1f);  // ...shows its end frame...
    EXPECT_FLOAT_EQ(s.frame, 29.999f);
    s = tick(list, 0.1f);  // ...and is spent: the fallback default, WALK looping and interruptible
    EXPECT_EQ(std::string(s.node->name), "WALK");
    EXPECT_EQ(head(list).interrupt_type, ANIM_CUT);
    EXPECT_EQ(head(list).from_defaults, 1);
    EXPECT_EQ(anim_list_get_fps(list), 30);
    anim_message(list, "QUEUE_CLEAR", "");
    // An empty queue has no rate, and 1e37 stands for that.
    EXPECT_EQ(anim_list_get_fps(list), 1e37f);
    free_list(list);
}

TEST_F(anim_queue, defaults_are_picked_by_weight_within_max_repeat)
{
    random_seed(3);
    Geom_Anim_List* list = anim_list("BODY_ANIM STAND WALK\nDEFAULT_ANIMATION_LIST {\n" +
                                     entry("ANIM STAND\nENTRY_NAME S\nWEIGHT 5\nMAX_REPEAT 2\nDELAY 3") +
                                     entry("ANIM WALK\nENTRY_NAME W\nWEIGHT 1\nMAX_REPEAT 1") + "\n}");
    EXPECT_EQ(list->defaults[0].delay, 0);  // a default never pauses
    std::string picks;
    for (int i = 0; i < 200; ++i) {
        // Each pick starts from an empty queue. The count of repeats has to survive the reset, or
        // MAX_REPEAT could not limit a run.
        queue_reset(list);
        queue_pick_default(list);
        // The entry names are one letter long, so the string has one letter per pick and a run of
        // picks is a run of letters.
        picks += head(list).entry_name;
    }
    EXPECT_EQ(picks.find("SSS"), std::string::npos);
    EXPECT_EQ(picks.find("WW"), std::string::npos);
    // STAND is picked about five times as often as WALK, within its limit.
    const auto walks = std::count(picks.begin(), picks.end(), 'W');
    // A W must be followed by an S, and a second S follows with a chance of 5 in 6. That makes
    // about 2.83 picks per W, or some 70 in 200. The weights alone would give about 33, below the
    // lower limit.
    EXPECT_GT(walks, 40);
    EXPECT_LT(walks, 90);
    free_list(list);
}

TEST_F(anim_queue, blends_follow_a_smoothstep_over_three_tenths)
{
    Geom_Anim_List* list = anim_list("BODY_ANIM STAND WALK");
    // The nodes are linked in the order of the BODY_ANIM names.
    anim_node* stand = list->nodes;
    anim_node* walk = stand->next;
    anim_blend_state state;
    anim_blend_clear(&state);
    anim_blend_track(&state, {stand, 4}, 0.1f, 1);
    EXPECT_EQ(anim_blend_weight(&state), 1.0f);  // nothing to blend from
    // The switch of animation starts a blend, and its time already includes this step. The pose to
    // blend from stays on the last frame tracked for STAND, which is 4.
    anim_blend_track(&state, {walk, 0}, 0.075f, 1);
    EXPECT_EQ(state.previous_node, stand);
    EXPECT_FLOAT_EQ(state.previous_frame, 4);
    // A quarter of 0.3 s has passed: 3 * 0.25^2 - 2 * 0.25^3 = 0.1875 - 0.03125 = 0.15625.
    EXPECT_FLOAT_EQ(anim_blend_weight(&state), 0.15625f);
    anim_blend_track(&state, {walk, 1}, 0.075f, 1);
    EXPECT_FLOAT_EQ(anim_blend_weight(&state), 0.5f);
    anim_blend_track(&state, {walk, 2}, 0.2f, 1);
    // The elapsed time is now 0.35 s, and beyond 0.3 s the weight stays at 1.
    EXPECT_EQ(anim_blend_weight(&state), 1.0f);
    anim_blend_track(&state, {stand, 0}, 0.01f, 0);  // SMOOTH_ANIMS FALSE switches at once
    EXPECT_EQ(anim_blend_weight(&state), 1.0f);
    free_list(list);
}

TEST_F(anim_queue, entry_sounds_start_on_their_frames_and_are_released)
{
    // Started before the list is built, because adding an entry already puts its sounds in the
    // table.
    fake_sound_output_start();
    audio_manager& sounds = audio_manager_get();
    Geom_Anim_List* list = anim_list("BODY_ANIM STAND\nDEFAULT_ANIMATION_LIST {\n}");
    anim_message(
        list, "QUEUE_ADD",
        entry("FPS 30\nSOUND STEP\nSOUND_STARTFRAME 0\nANIM_SOUNDS {\n? {\nSOUND THUD\nSOUND_STARTFRAME "
              "6\n}\n}"));
    // The entry's own SOUND takes slot 0 and the one nested in ANIM_SOUNDS slot 1, before anything
    // has played.
    ASSERT_EQ(sounds.used, 2);
    EXPECT_STREQ(sounds.sound_table[0].file_name, "STEP");
    tick(list, 0.1f);  // shows frame 0: frame 0 is never passed from below
    tick(list, 0.1f);  // 3
    EXPECT_TRUE(fake_sound_output.started.empty());
    // A place the body is not at, so the check below can tell whether the tick wrote the position.
    sounds.sound_table[1].position = {5, 5, 5};
    tick(list, 0.1f);  // 6
    // The started sounds are listed by slot, so 1 is THUD, which begins on frame 6. STEP has not
    // started.
    EXPECT_EQ(fake_sound_output.started, std::vector<int>{1});
    EXPECT_EQ(sounds.sound_table[1].position.x, 0.0f);  // sounds follow the body
    ASSERT_TRUE(sound_is_playing(1));
    anim_message(list, "QUEUE_CLEAR", "");
    // THUD is still playing and has to finish before its slot is free. STEP is silent, so its slot
    // is freed at once.
    EXPECT_EQ(sounds.sound_table[1].play_state, SOUND_RELEASE_WHEN_DONE);
    EXPECT_EQ(sounds.sound_table[0].play_state, SOUND_FREE);
    anim_queue_entry bad{};
    // Slot 400 lies outside the sound table, and releasing it must stop the program rather than
    // touch other memory.
    anim_sound out_of_table{400, 0, 0};
    bad.sounds = &out_of_table;
    bad.sound_count = 1;
    EXPECT_FATAL(anim_sounds_release(&bad), "ANIM SOUND ERROR");
    free_list(list);
}

TEST_F(anim_queue, default_sounds_are_released_when_the_defaults_change)
{
    fake_sound_output_start();
    const audio_manager& sounds = audio_manager_get();
    Geom_Anim_List* list =
        anim_list("BODY_ANIM STAND\nDEFAULT_ANIMATION_LIST {\n" + entry("SOUND HUM") + "\n}");
    // The queued entry is a copy of the default, so both refer to the sound in slot 0.
    ASSERT_EQ(head(list).from_defaults, 1);
    anim_message(list, "SET_DEFAULT", entry("SOUND BUZZ"));
    // HUM's entry was freed first: BUZZ took it.
    EXPECT_EQ(sounds.used, 1);
    EXPECT_STREQ(sounds.sound_table[0].file_name, "BUZZ");
    // Slot 0 belongs to BUZZ now. A copy that kept the old number would release the wrong sound
    // when it left the queue.
    EXPECT_EQ(head(list).sounds, nullptr);  // the queued copy forgot the released sound
    free_list(list);
    // Freeing the list releases the sounds of its defaults too; BUZZ is not playing, so its slot
    // is free immediately.
    EXPECT_EQ(sounds.sound_table[0].play_state, SOUND_FREE);
}

}  // namespace
