// Actions of every type, inventory conditions at fire time, delays, and
// the event queue's order, flush and overflow.
#include <climits>
#include <vector>

#include "core/oat.h"
#include "world/classes/pickup.h"
#include "world/level_state.h"
#include "tests/support/exit_trap.h"
#include "tests/world/world_fixture.h"
#include "world/draw_frame.h"
#include "world/actions/action.h"
#include "world/game_hooks.h"
#include "world/actions/message.h"
#include "world/events/event_queue.h"
#include "world/objects/activation.h"
#include "world/rooms/room.h"
#include "world/world.h"

namespace {

class actions : public world_test {
protected:
    void SetUp() override
    {
        world_test::SetUp();
        add_room("ROOMA", {-50, -50, -50}, {50, 50, 50});
        world_add_rendered_room(world.room_list);
        oat_init(&file_);
        oat_load(&file_, "ACTIONS");
    }
    void TearDown() override
    {
        oat_free(&file_);
        world_test::TearDown();
    }
    action_list* list(const char* name) { return action_list_create(oat_get_list(&file_, name)); }

    oat_scope file_;
};

TEST_F(actions, game_points_then_text_in_file_order)
{
    action_list* l = list("SCORE_TEXT");
    ASSERT_NE(l, nullptr);
    action_list_fire(l);
    EXPECT_EQ(level_state.live.score, 250);
    EXPECT_STREQ(world_screen_text(), "BONUS");
    EXPECT_FLOAT_EQ(world_screen_text_time(), 2.0f);
    action_list_free(l);
}

TEST_F(actions, game_health_end_flic_and_triangle_effect)
{
    level_state.live.health = 1.0f;
    action_list* l = list("GAME_KINDS");
    action_list_fire(l);
    EXPECT_FLOAT_EQ(level_state.live.health, 0.75f);
    EXPECT_EQ(level_state.leave_level_request, 1);  // CONTENTS defaults to END
    ASSERT_EQ(world_deps.cutscenes.size(), 1u);
    EXPECT_EQ(world_deps.cutscenes[0], "INTRO.FLC");
    action_list_free(l);
    EXPECT_EQ(action_list_create(oat_get_list(&file_, "ABSENT")), nullptr);
    action_list_fire(nullptr);
    action_list_free(nullptr);
}

TEST_F(actions, game_numbers_far_out_are_held_or_refused)
{
    // Health fills to 1 however much an action gives, as a pickup's does.
    level_state.live.health = 0.5f;
    action_list* health = list("FAR_HEALTH");
    action_list_fire(health);
    EXPECT_FLOAT_EQ(level_state.live.health, 1.0f);
    action_list_free(health);
    // The score stops at the int's ends; the list fires in file order.
    action_list* points = list("FAR_POINTS");
    level_state.live.score = 0;
    action_list_fire(points);
    EXPECT_EQ(level_state.live.score, -128);
    level_state.live.score = INT_MAX - 1;
    action_list_fire(points);
    EXPECT_EQ(level_state.live.score, -1);
    level_state.live.score = INT_MIN + 5;
    action_list_fire(points);
    EXPECT_EQ(level_state.live.score, INT_MIN);
    action_list_free(points);
    EXPECT_FATAL(list("POINTS_PAST_INT"), "ERROR: field \"VALUE\" must lie from -2147483648 to 2147483647, not "
                                          "2147483648\nfile ACTIONS.OAT line 138");
}

TEST_F(actions, inventory_condition_is_tested_and_consumed_when_fired)
{
    action_list* l = list("CONDITIONAL");
    const int key = item_name_hash("KEY");
    world_deps.inventory[key] = 1;
    action_list_fire(l);
    EXPECT_EQ(level_state.live.score, 0);
    EXPECT_TRUE(world_deps.consumed.empty());
    world_deps.inventory[key] = 2;
    action_list_fire(l);
    EXPECT_EQ(level_state.live.score, 10);
    EXPECT_EQ(world_deps.inventory[key], 1);
    action_list_free(l);
}

TEST_F(actions, delayed_action_checks_its_condition_at_fire_time_and_runs_when_due)
{
    action_list* l = list("DELAYED");
    const int key = item_name_hash("KEY");
    world_deps.inventory[key] = 1;
    action_list_fire(l);
    world_deps.inventory[key] = 0;  // the condition was tested already
    events_advance(1.0f);
    EXPECT_EQ(level_state.live.score, 0);
    events_advance(0.5f);
    EXPECT_EQ(level_state.live.score, 5);
    events_advance(10.0f);
    EXPECT_EQ(level_state.live.score, 5);
    action_list_fire(l);  // condition fails now: nothing is queued
    events_advance(2.0f);
    EXPECT_EQ(level_state.live.score, 5);
    // The list may be freed while its events still wait.
    world_deps.inventory[key] = 1;
    action_list_fire(l);
    action_list_free(l);
    events_flush();
    EXPECT_EQ(level_state.live.score, 10);
}

TEST_F(actions, object_action_applies_once_per_matching_target_entry)
{
    test_object* rock = make_object("ID ROCK\nOBJECT_HEALTH 3");
    test_object* other = make_object("ID OTHER\nOBJECT_HEALTH 3");
    action_list* l = list("TARGETED");
    action_list_fire(l);
    EXPECT_FLOAT_EQ(rock->base.object_health, 2.0f);  // ROCK is listed twice
    EXPECT_FLOAT_EQ(other->base.object_health, 3.0f);
    action_list_free(l);
}

TEST_F(actions, disable_and_fadeaway)
{
    test_object* rock = make_object("ID ROCK");
    objects_activate();
    action_list* disable = list("DISABLE_ROCK");
    action_list_fire(disable);
    EXPECT_EQ(rock->base.enabled, 0);
    EXPECT_EQ(active_objects.active[0], nullptr);

    action_list* fade = list("FADE_ROCK");
    action_list_fire(fade);  // enables at once, disables 1 + 9 x 0.5 s later
    EXPECT_EQ(rock->base.active, 1);
    for (int i = 0; i < 54; ++i)
        events_advance(0.1f);
    EXPECT_EQ(rock->base.enabled, 1);
    events_advance(0.11f);
    EXPECT_EQ(rock->base.enabled, 0);
    action_list_free(disable);
    action_list_free(fade);
}

TEST_F(actions, destroying_an_object_cancels_its_fade_steps)
{
    test_object* rock = make_object("ID ROCK");
    action_list* fade = list("FADE_ROCK");
    action_list_fire(fade);
    object_destroy(&rock->base);
    for (const queued_event& e : world.event_queue)
        EXPECT_EQ(e.type, EVENT_FREE);
    events_flush();
    action_list_free(fade);
}

TEST_F(actions, reading_errors_are_fatal)
{
    EXPECT_FATAL(list("BAD_TYPE"), "ERROR: action TYPE \"EXPLODE\" not found\nfile ACTIONS.OAT line 95");
    EXPECT_FATAL(list("BAD_OBJECT_ACTION"),
                 "ERROR: object action TYPE \"VANISH\" not found\nfile ACTIONS.OAT line 105");
    EXPECT_FATAL(list("LONG_TEXT"),
                 "ERROR: TEXT longer than 19 chars: \"TWENTY_CHARACTERS_XX\"\nfile ACTIONS.OAT line 112");
}

TEST_F(actions, messages_to_objects)
{
    test_object* t = make_object("");
    objects_activate();
    struct {
        const char* message;
        int enabled;
        float lifetime;
    } cases[] = {
        {"TARGET OBJECT\nCONTENTS DISABLE", 0, 0},
        {"TARGET OBJECT\nCONTENTS ENABLE", 1, 0},
        {"TARGET OBJECT\nCONTENTS SET_LIFETIME\nLIFETIME 4", 1, 4},
        {"TARGET SOUND\nCONTENTS TURN_ON", 1, 4},  // no message operation: nothing
    };
    for (const auto& c : cases) {
        oat_scope* scope = scope_from_text(c.message);
        object_message m{};
        message_init_target(&m, scope);
        object_handle_message(&t->base, &m);
        EXPECT_EQ(t->base.enabled, c.enabled) << c.message;
        EXPECT_EQ(t->base.lifetime, c.lifetime) << c.message;
        message_free(&m);
        scope_delete(scope);
    }
    oat_scope* bad = scope_from_text("TARGET OBJECT\nCONTENTS EXPLODE");
    object_message m{};
    message_init_target(&m, bad);
    EXPECT_FATAL(object_handle_message(&t->base, &m),
                 "ERROR: \"EXPLODE\" is not a valid Object_Message_Type");
    message_free(&m);
    scope_delete(bad);
}

class event_queue_test : public world_test {};

std::vector<int> order_seen;  // the slots whose events ran, in order

void record_done(queued_event* e) { order_seen.push_back(static_cast<int>(e - world.event_queue)); }

queued_event* fade_event(float due, float level, void* target)
{
    queued_event* e = event_alloc();
    e->type = EVENT_FADE_STEP;
    e->due = due;
    e->elapsed = 0;
    e->params.level = level;
    e->target = target;
    e->done = record_done;
    return e;
}

TEST_F(event_queue_test, due_events_run_in_slot_order_and_free_their_slots)
{
    add_room("ROOMA", {-50, -50, -50}, {50, 50, 50});
    test_object* t = make_object("");
    order_seen.clear();
    fade_event(0.5f, 0.09f, t);
    fade_event(0.0f, 0.09f, t);
    fade_event(0.2f, 0.0f, t);
    events_advance(0.0f);
    ASSERT_EQ(order_seen.size(), 1u);
    EXPECT_EQ(order_seen[0], 1);
    events_advance(0.6f);
    ASSERT_EQ(order_seen.size(), 3u);
    EXPECT_EQ(order_seen[1], 0);  // slot order, not due order
    EXPECT_EQ(order_seen[2], 2);
    EXPECT_EQ(t->base.enabled, 0);  // level 0.0 disables; 0.09 does nothing
    EXPECT_EQ(event_alloc(), &world.event_queue[0]);
}

TEST_F(event_queue_test, flush_runs_everything_still_waiting)
{
    add_room("ROOMA", {-50, -50, -50}, {50, 50, 50});
    test_object* t = make_object("");
    fade_event(2.0f, 0.0f, t)->done = nullptr;
    events_flush();
    EXPECT_EQ(t->base.enabled, 0);
    EXPECT_EQ(world.event_queue[0].type, EVENT_FREE);
}

// The flush's events are numbered in the order they were queued; each
// one's fade level is its number plus one (never below 0.0001: it
// disables nothing). An event with a follow-up queues it when it runs,
// as a delayed action that sets off another does.
struct follow_up {
    int by;       // the number of the event that queues it
    float after;  // its delay
};
std::vector<follow_up> follow_ups;
int events_numbered;

void run_numbered(queued_event* e);

void numbered_event(float due, void* target)
{
    fade_event(due, float(1 + events_numbered++), target)->done = run_numbered;
}

void run_numbered(queued_event* e)
{
    const int number = int(e->params.level) - 1;
    order_seen.push_back(number);
    for (const follow_up& f : follow_ups)
        if (f.by == number)
            numbered_event(f.after, e->target);
}

// However long its events wait, the flush ends having run them all in
// the order of their times, those due in the same 1 ms step in slot
// order. An event queued during the flush waits its own time from the
// flush's time when it was queued.
TEST_F(event_queue_test, flush_runs_long_delays_in_the_order_of_their_times)
{
    add_room("ROOMA", {-50, -50, -50}, {50, 50, 50});
    test_object* t = make_object("");
    const struct {
        const char* name;
        std::vector<float> dues;        // numbered from 0, one event a slot
        std::vector<follow_up> queued;  // numbered on in the order queued
        std::vector<int> order;         // the events in the order they run
    } cases[] = {
        {"a long delay after a short one", {40000.0f, 2.0f}, {}, {1, 0}},
        {"beyond what 1 ms steps add up to", {3e38f, 1e30f, 32768.5f, 32768.0f, 1e6f}, {}, {3, 2, 4, 1, 0}},
        {"one step: slot order", {5.0f, 0.0f, 5.0f, 0.0004f}, {}, {1, 3, 0, 2}},
        {"already due", {-1.0f, 0.0f}, {}, {0, 1}},
        // A at 1 s queues B at +0.5 s; C waits at 1.2 s: A, C, B.
        {"queued during the flush", {1.0f, 1.2f}, {{0, 0.5f}}, {0, 1, 2}},
        // A at 1 s queues B at +0.1 s, which queues D at +0.5 s (into
        // A's slot, before the one running); C and E wait at 1.55 s
        // and 1.65 s: A, B, C, D, E.
        {"a chain queued during the flush", {1.0f, 1.55f, 1.65f}, {{0, 0.1f}, {3, 0.5f}}, {0, 3, 1, 4, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        order_seen.clear();
        follow_ups = c.queued;
        events_numbered = 0;
        for (const float due : c.dues)
            numbered_event(due, t);
        events_flush();
        EXPECT_EQ(order_seen, c.order);
        for (const queued_event& e : world.event_queue)
            EXPECT_EQ(e.type, EVENT_FREE);
    }
}

TEST_F(event_queue_test, the_301st_event_dumps_the_slot_types_and_is_fatal)
{
    for (int i = 0; i < max_events; ++i) {
        queued_event* e = event_alloc();
        e->type = i < 10 ? EVENT_FIRE_ACTION : EVENT_START_SOUND;
        e->due = 100;
    }
    testing::internal::CaptureStdout();
    EXPECT_FATAL(event_alloc(), "raise max_events");
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out.find("EVENT:4 4 4 4 4 4 4 4 4 4\nEVENT:7 7 7 7 7 7 7 7 7 7\n"), 0u);
    size_t lines = 0;
    for (size_t at = out.find("EVENT:"); at != std::string::npos; at = out.find("EVENT:", at + 1))
        ++lines;
    EXPECT_EQ(lines, 30u);
    events_clear();
}

TEST_F(event_queue_test, an_unknown_type_is_fatal)
{
    queued_event* e = event_alloc();
    e->type = 5;
    e->due = 0;
    EXPECT_FATAL(events_advance(0.1f), "unknown event:5");
    events_clear();
}

}  // namespace
