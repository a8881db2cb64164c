// The world step: substeps and passes, lifetime, health, death and
// destruction in float32, activation and the holes of the active lists,
// and the frame time to simulate next.
#include <tuple>

#include "core/oat.h"
#include "world/world.h"
#include "world/level_state.h"
#include "tests/world/world_fixture.h"
#include "world/objects/activation.h"
#include "world/objects/placement.h"
#include "world/physics/shape.h"
#include "world/rooms/room.h"
#include "world/actions/message.h"
#include "world/camera.h"

namespace {

// Runs the world step on objects placed in three boxed rooms that lie side by side along x, then
// reads the results from counters, object fields and global state. A test makes its objects with
// make_object (attribute text) or spawn (a named file) and advances them by a whole frame with
// world_step or by a single pass with tick_objects or world_substep. world_step brings the active
// lists up to date itself; before a single pass the tests call objects_activate, or the pass would
// find nothing active.
class world_step_test : public world_test {
protected:
    void SetUp() override
    {
        world_test::SetUp();
        a_ = add_room("ROOMA", {-50, -50, -50}, {50, 50, 50});
        b_ = add_room("ROOMB", {50, -50, -50}, {150, 50, 50});
        c_ = add_room("ROOMC", {150, -50, -50}, {250, 50, 50});
        show_rooms({a_});
    }

    // Replaces the drawn set instead of adding to it: the count goes back to zero first, so
    // show_rooms({b_}) takes ROOMA out again.
    void show_rooms(std::initializer_list<room*> rooms)
    {
        world.rendered_room_count = 0;
        for (room* r : rooms)
            world_add_rendered_room(r);
    }

    // Puts the spawned object on the world list by hand, with owning_list naming the same list it
    // is pushed onto. Activation and the tick pass reach it through that list.
    object_base* spawn(const char* file, vec3 position = {0, 0, 0})
    {
        std::string line = "0 0 0  0 0 0  0 0 0  0 0 0  1 1 1 " + std::string(file);
        object_base* o = object_spawn(line.c_str(), position);
        o->owning_list = &world.objects;
        list_push(&world.objects, o);
        return o;
    }

    int active_index(const object_base* o) const
    {
        for (int i = 0; i < active_objects.active_count; ++i)
            if (active_objects.active[i] == o)
                return i;
        return -1;
    }

    room* a_;
    room* b_;
    room* c_;
};

// Lives outside the test because a lambda without captures can reach globals but no locals of the
// test. It outlives the test, hence the reset before use.
int camera_calls = 0;

TEST_F(world_step_test, one_frame_runs_ten_substeps_with_every_pass)
{
    camera_calls = 0;
    camera_hooks.player_state = [](camera_player_state*) {
        ++camera_calls;
        return 0;
    };
    test_object* t = make_object("");
    world_step(0.05f);
    EXPECT_EQ(t->ticks, 10);
    EXPECT_EQ(world_deps.attack_updates, 10);
    EXPECT_EQ(camera_calls, 10);
    camera_hooks = {};
    EXPECT_EQ(world.substep_count, 10);
    EXPECT_FLOAT_EQ(world.frame_dt, 0.05f);
    EXPECT_FLOAT_EQ(world.substep_dt, 0.005f);
    EXPECT_NEAR(world.substep_phase, 0.9f, 1e-6f);
    draw_objects();
    EXPECT_EQ(t->draws, 1);
    EXPECT_EQ(world.current_object, nullptr);
}

TEST_F(world_step_test, lifetime_half_a_second_ends_in_the_seventeenth_substep)
{
    test_object* t = make_object("LIFETIME 0.5");
    objects_activate();
    // Sixteen passes of 0.03 use up 0.48 of the 0.5 seconds and leave 0.02, so the object lives;
    // the seventeenth ends it. t->ticks is read before that pass because t is gone afterwards.
    for (int i = 0; i < 16; ++i)
        tick_objects(0.03f);
    EXPECT_EQ(t->ticks, 16);
    EXPECT_EQ(test_objects_destroyed, 0);
    tick_objects(0.03f);
    EXPECT_EQ(test_objects_destroyed, 1);
    EXPECT_EQ(active_objects.active[0], nullptr);
    EXPECT_EQ(world.objects, nullptr);
}

TEST_F(world_step_test, harm_to_zero_dies_once_in_the_next_tick_pass)
{
    object_base* o = spawn("DIEHARD");
    objects_activate();
    // 0.2 less 0.3 is held at 0.0 instead of going to -0.1. The next tick pass finds the zero,
    // runs DIE_ACTIONS and sets -1.0, which keeps later passes from running them again. Damage
    // adds 1000 to the score and death adds 1, so 2001 at the end is two hits and one death.
    o->object_health = 0.2f;
    oat_scope* harm = scope_from_text("TARGET OBJECT\nCONTENTS HARM\nDAMAGE 0.3");
    object_message m{};
    message_init_target(&m, harm);
    object_handle_message(o, &m);
    EXPECT_EQ(o->object_health, 0.0f);
    EXPECT_EQ(level_state.live.score, 1000);  // DAMAGED_ACTIONS
    tick_objects(0.01f);
    EXPECT_EQ(o->object_health, -1.0f);
    EXPECT_EQ(level_state.live.score, 1001);  // DIE_ACTIONS
    tick_objects(0.01f);
    EXPECT_EQ(level_state.live.score, 1001);
    object_handle_message(o, &m);  // -1.0: no further damage, actions still fire
    EXPECT_EQ(o->object_health, -1.0f);
    EXPECT_EQ(level_state.live.score, 2001);
    message_free(&m);
    scope_delete(harm);
}

TEST_F(world_step_test, die_without_die_actions_destroys_in_the_next_pass_with_death_actions)
{
    object_base* o = spawn("DYING");
    objects_activate();
    // With no DIE_ACTIONS to run, dying just sets a lifetime of 0.001. The pass of 0.01 outlasts
    // it, destroys the object and adds the 100 of its death actions.
    object_die(o);
    EXPECT_FLOAT_EQ(o->lifetime, 0.001f);
    EXPECT_EQ(level_state.live.score, 0);
    tick_objects(0.01f);
    EXPECT_EQ(test_objects_destroyed, 1);
    EXPECT_EQ(level_state.live.score, 100);
}

TEST_F(world_step_test, harm_to_the_player_lowers_the_level_health)
{
    stand_in_player* p = make_player({1, 1, 1});
    level_state.live.health = 1.0f;
    // The player's health is kept in level_state, so the harm lands there (1.0 - 0.25 = 0.75) and
    // the object's own health field reads -1.0.
    object_harm(&p->base, 0.25f);
    EXPECT_FLOAT_EQ(level_state.live.health, 0.75f);
    EXPECT_EQ(p->base.object_health, -1.0f);
}

TEST_F(world_step_test, activation_follows_the_rooms_drawn_and_the_camera)
{
    // By x, near is in ROOMA, the player in ROOMB, far and the watcher in ROOMC. With ROOMA drawn
    // the set holds ROOMA and the player's ROOMB, so the two objects in ROOMC stay out.
    test_object* near = make_object("", {0, 0, 0});
    test_object* far = make_object("", {200, 0, 0});
    object_base* watcher = spawn("WATCHER", {210, 0, 0});
    stand_in_player* player = make_player({100, 0, 0});
    world_step(0.01f);
    EXPECT_EQ(near->ticks, 10);
    EXPECT_EQ(far->ticks, 0);
    EXPECT_EQ(far->base.active, 0);
    EXPECT_EQ(watcher->active, 0);
    EXPECT_EQ(player->base.active, 1);  // always in range; its room joins the set
    EXPECT_EQ(active_objects.room_count, 2);
    EXPECT_EQ(active_objects.rooms[1], b_);

    world.camera_room = c_;  // WATCHER names ROOMC among its additional rooms
    show_rooms({b_});
    world_step(0.01f);
    EXPECT_EQ(watcher->active, 1);
    // Having the camera in ROOMC does not activate what merely stands there: far stays out while
    // the watcher comes in through its additional rooms.
    EXPECT_EQ(far->base.active, 0);
    EXPECT_EQ(near->base.active, 0);
    EXPECT_EQ(near->ticks, 10);
    EXPECT_EQ(near->active_changes, 2);
}

TEST_F(world_step_test, disable_and_destroy_leave_holes_that_enable_and_rebuild_fill)
{
    test_object* a = make_object("COLLIDER TRUE");
    test_object* b = make_object("COLLIDER TRUE");
    test_object* c = make_object("COLLIDER TRUE");
    objects_activate();
    // Newest first.
    ASSERT_EQ(active_index(&c->base), 0);
    ASSERT_EQ(active_index(&a->base), 2);
    EXPECT_EQ(active_objects.collider_count, 3);

    // Leaves slot 1 empty and the count at 3, so a keeps slot 2. The hole is then taken by d, and
    // b, enabled again with no hole left, is appended at slot 3.
    object_set_enabled(&b->base, 0);
    EXPECT_EQ(active_objects.active[1], nullptr);
    EXPECT_EQ(active_objects.colliders[1], nullptr);
    EXPECT_EQ(active_objects.active_count, 3);
    test_object* d = make_object("COLLIDER TRUE");
    object_set_in_range(&d->base, 1);  // becomes active between rebuilds
    EXPECT_EQ(active_index(&d->base), 1);
    object_set_enabled(&b->base, 1);
    EXPECT_EQ(active_index(&b->base), 3);
    EXPECT_EQ(active_objects.active_count, 4);

    object_destroy(&c->base);
    object_destroy(&d->base);
    EXPECT_EQ(active_objects.active[0], nullptr);
    EXPECT_EQ(active_objects.active[1], nullptr);
    // The step rebuilds the lists, newest object first, which drops both holes and moves b and a
    // up to slots 0 and 1.
    world_step(0.01f);
    EXPECT_EQ(active_objects.active_count, 2);
    EXPECT_EQ(active_objects.active[0], &b->base);
    EXPECT_EQ(active_objects.active[1], &a->base);
    EXPECT_EQ(a->ticks, 10);
}

TEST_F(world_step_test, colliding_pairs_meet_once_per_substep_and_touched_sees_every_other)
{
    uint32_t both = COLLIDE_WITH_OBJ | COLLIDE_WITH_OTHER;
    test_object* a = make_object("COLLIDER TRUE\nPHYS_FLAGS " + std::to_string(both));
    test_object* b = make_object("COLLIDER TRUE\nPHYS_FLAGS " + std::to_string(COLLIDE_WITH_OBJ));
    test_object* c = make_object("");
    // Two unit spheres one apart, closing at 1 each way, equal masses.
    for (auto [t, x, v] : {std::tuple{a, 0.0f, 1.0f}, std::tuple{b, 1.0f, -1.0f}}) {
        // Both objects were made at the origin, so the shapes are set apart here: centres 0 and 1
        // with radius 1 overlap by 1. With equal masses and a bounce factor of 1 the head-on
        // speeds are exchanged.
        shape_init_sphere(&t->phys.world_shape, {x, 0, 0}, 1.0f);
        t->phys.velocity = {v, 0, 0};
        t->phys.mass = 1;
        t->phys.bounce_factor = 1;
    }
    objects_activate();
    world_substep(0.01f);
    // The pair met once: each notes the other once and they swap speeds.
    ASSERT_EQ(a->phys.touched_count, 1);
    ASSERT_EQ(b->phys.touched_count, 1);
    EXPECT_EQ(a->phys.touched[0], &b->base);
    EXPECT_EQ(b->phys.touched[0], &a->base);
    EXPECT_FLOAT_EQ(a->phys.velocity.x, -1);
    EXPECT_FLOAT_EQ(b->phys.velocity.x, 1);
    // a has COLLIDE_WITH_OTHER: every other object's touched sees it.
    EXPECT_EQ(b->touches, 1);
    EXPECT_EQ(c->touches, 1);
    EXPECT_EQ(a->touches, 0);
}

int pickup_definition;

void* offer_pickup(object_base*, phys_object*, player_object*) { return &pickup_definition; }

TEST_F(world_step_test, player_interactions_hand_results_to_the_player_when_it_collides)
{
    // Static because t still points to this table after the test body has returned, when a local
    // would be gone. Being a copy, it leaves test_object_ops unchanged.
    static object_ops offering = test_object_ops;
    offering.interact_with_player = offer_pickup;
    test_object* t = make_object("");
    t->base.ops = &offering;
    stand_in_player* p = make_player({1, 1, 1});
    objects_activate();
    world_player_interactions(0.01f);
    EXPECT_TRUE(world_deps.received.empty());
    p->phys.flags = COLLIDE_WITH_OBJ;
    world_player_interactions(0.01f);
    ASSERT_EQ(world_deps.received.size(), 1u);
    EXPECT_EQ(world_deps.received[0], &pickup_definition);
}

TEST_F(world_step_test, frame_dt_table)
{
    test_object* t = make_object("COLLIDER TRUE\nRADIUS 1");  // speed scale 50
    objects_activate();
    // The figures fit f = 0.1 + speed / 50, at most 1, and a limit of 0.1 / f, at most 0.2. Speed
    // 20 gives f = 0.5 and a limit of 0.2; speed 30 gives 0.7 and 1/7; speed 100 would give 2.1
    // and is held at 1, so the limit is 0.1.
    struct {
        float measured;
        float speed;
        int speed_cheat;
        float expected;
    } cases[] = {
        {0.3f, 0, 0, 0.2f},                                // at rest: f = 0.1, limit 1.0 capped at 0.2
        {0.004f, 0, 0, 1.0f / 120},                        // floor
        {0.05f, 0, 0, 0.05f},       {0.3f, 100, 0, 0.1f},  // 100 x RADIUS per second: f = 1
        {0.3f, 20, 0, 1.0f / 5},                           // f = 0.5: limit 0.2
        {0.3f, 30, 0, 1.0f / 7},                           // f = 0.7
        {0.05f, 0, 1, 0.1f},                               // speed cheat doubles
        {0.05f, 100, 1, 0.1f},
    };
    for (const auto& c : cases) {
        t->phys.velocity = {c.speed, 0, 0};
        world.cheat_speed = c.speed_cheat;
        EXPECT_NEAR(world_frame_dt(c.measured), c.expected, 1e-6f)
            << c.measured << " " << c.speed << " " << c.speed_cheat;
    }
}

TEST_F(world_step_test, bionic_cheat_slows_the_first_move_phase_and_recovers)
{
    world.cheat_bionic = 1;
    world_deps.move_phase = 1;
    EXPECT_NEAR(world_frame_dt(0.1f), 0.01f, 1e-6f);
    world_deps.move_phase = 0;
    // Back towards full speed over 0.75 s of measured time.
    float last = 0;
    // Eight calls of 0.1 make 0.8 s, just past the 0.75 s of recovery; seven would make 0.7 s and
    // fall short.
    for (int i = 0; i < 8; ++i)
        last = world_frame_dt(0.1f);
    EXPECT_NEAR(last, 0.1f, 1e-6f);
}

TEST_F(world_step_test, free_objects_prints_rooms_and_player_and_destroys_everything)
{
    make_object("");
    make_object("");
    make_player({1, 2, 3});
    testing::internal::CaptureStdout();
    world_free_objects();
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("ROOM ROOMA, world coords ZONE zone box ( -50.000000 -50.000000 "
                       "-50.000000 50.000000 50.000000 50.000000 )\n "),
              std::string::npos);
    EXPECT_NE(out.find("\ncamera object world pos: 1.00000 2.00000 3.00000\n"), std::string::npos);
    EXPECT_EQ(out.find("edit object list"), std::string::npos);
    EXPECT_EQ(test_objects_destroyed, 2);
    EXPECT_EQ(world.objects, nullptr);
}

}  // namespace
