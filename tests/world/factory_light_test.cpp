// FACTORY timing and products, LINEAR_DRIVER motion, and LIGHT fades,
// flicker and the choice of each room's lights.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/list.h"
#include "core/oat.h"
#include "core/random.h"
#include "graphics/render/lights.h"
#include "graphics/render/render_state.h"
#include "world/level_state.h"
#include "tests/support/exit_trap.h"
#include "tests/world/classes_fixture.h"
#include "world/actions/message.h"
#include "world/classes/light.h"
#include "world/events/event_queue.h"
#include "world/draw/room_lights.h"
#include "world/objects/activation.h"
#include "world/rooms/room.h"
#include "world/world.h"

namespace {

class factories_and_lights : public classes_test {
protected:
    void SetUp() override
    {
        classes_test::SetUp();
        lights_reset();
    }
    void TearDown() override
    {
        for (object_message& m : messages_)
            message_free(&m);
        classes_test::TearDown();
        lights_reset();
    }
    void send(object_base* to, int kind, const std::string& lines)
    {
        oat_scope* params = scope_from_text(lines);
        object_message m{};
        message_init(&m, kind, params);
        scope_delete(params);
        messages_.push_back(m);
        object_handle_message(to, &messages_.back());
    }
    int objects_with(const char* id) const
    {
        int n = 0;
        for (list_node* node = world.objects; node; node = node->next)
            n += std::strcmp(static_cast<object_base*>(node->data)->id, id) == 0;
        return n;
    }
    int object_count() const
    {
        int n = 0;
        for (list_node* node = world.objects; node; node = node->next)
            ++n;
        return n;
    }

    // The scale the newest TEST_OBJECT was made with.
    vec3 made_scale() const { return static_cast<test_object*>(world.objects->data)->scale; }

    std::vector<object_message> messages_;
};

TEST_F(factories_and_lights, a_factory_produces_once_past_its_delay_then_every_period)
{
    object_base* f = spawn("FACTORY_CLOCK", {3, 0, 0});
    f->ops->tick(f, 0.5f);  // reaching the delay exactly is not enough
    EXPECT_EQ(objects_with("PRODUCT"), 0);
    f->ops->tick(f, 0.01f);
    ASSERT_EQ(objects_with("PRODUCT"), 1);
    auto* made = static_cast<object_base*>(world.objects->data);
    EXPECT_FLOAT_EQ(made->position.x, 3.0f);  // placed relative to the factory
    EXPECT_FLOAT_EQ(made->position.y, 1.0f);
    EXPECT_EQ(made->owning_list, &world.objects);
    EXPECT_EQ(level_state.live.score, 1);
    EXPECT_FLOAT_EQ(audio_manager_get().sound_table[0].position.x, 3.0f);
    EXPECT_EQ(fake_sound_output.started, std::vector<int>{0});
    f->ops->tick(f, 1.98f);
    EXPECT_EQ(objects_with("PRODUCT"), 1);
    f->ops->tick(f, 0.02f);
    EXPECT_EQ(objects_with("PRODUCT"), 2);
    // A long tick makes every production that fell within it.
    object_base* g = spawn("FACTORY_CLOCK");
    g->ops->tick(g, 5.0f);
    EXPECT_EQ(objects_with("PRODUCT"), 5);
}

TEST_F(factories_and_lights, a_factory_without_a_period_produces_only_on_request_and_only_when_on)
{
    object_base* f = spawn("FACTORY_ON_REQUEST");
    const int before = object_count();
    f->ops->tick(f, 100.0f);
    EXPECT_EQ(object_count(), before);
    crt_srand(7);
    const float fraction = static_cast<float>(crt_rand()) / 32767.0f;
    crt_srand(7);
    send(f, TARGET_FACTORY, "CONTENTS PRODUCE");
    ASSERT_EQ(object_count(), before + 1);
    // One random fraction scales all three axes between the bounds.
    EXPECT_FLOAT_EQ(made_scale().x, 0.5f + fraction);
    EXPECT_FLOAT_EQ(made_scale().z, 0.5f + fraction);
    send(f, TARGET_FACTORY, "CONTENTS TURN_OFF");
    send(f, TARGET_FACTORY, "CONTENTS PRODUCE");
    EXPECT_EQ(object_count(), before + 1);
    send(f, TARGET_FACTORY, "CONTENTS TURN_ON");
    send(f, TARGET_FACTORY, "CONTENTS PRODUCE");
    EXPECT_EQ(object_count(), before + 2);
    EXPECT_FATAL(send(f, TARGET_FACTORY, "CONTENTS BUILD"),
                 "ERROR: \"BUILD\" is not a valid Factory_Message_Type");
}

TEST_F(factories_and_lights, a_factory_that_is_off_keeps_its_clock_and_randomness_thins_production)
{
    object_base* f = spawn("FACTORY_CLOCK");
    send(f, TARGET_FACTORY, "CONTENTS TURN_OFF");
    f->ops->tick(f, 10.0f);
    send(f, TARGET_FACTORY, "CONTENTS TURN_ON");
    EXPECT_EQ(objects_with("PRODUCT"), 0);
    f->ops->tick(f, 0.51f);
    EXPECT_EQ(objects_with("PRODUCT"), 1);

    object_base* r = spawn("FACTORY_RANDOM");
    random_seed(1001);
    const int before = object_count();
    r->ops->tick(r, 400.0f);
    const int made = object_count() - before;
    EXPECT_GT(made, 60);  // one due production in four
    EXPECT_LT(made, 140);
}

TEST_F(factories_and_lights, a_bad_product_is_reported_with_its_placement_text)
{
    object_base* f = spawn("FACTORY_BAD_PRODUCT");
    // Its FACTORY_PRODUCT line, then the product's OBJECT_TYPE line.
    EXPECT_FATAL(f->ops->tick(f, 1.5f),
                 "ERROR: OBJECT_TYPE \"GADGET\" not found\nfile CLASSES.OAT line 414\nfile CLASSES.OAT line 416");
    // A product outside every room names the FACTORY_PRODUCT line.
    object_base* far = spawn("FACTORY_FAR_PRODUCT");
    EXPECT_FATAL(far->ops->tick(far, 1.5f),
                 "ERROR: object placed outside of rooms:\n"
                 "OBJECT 500 0 0  0 0 0  0 0 0  0 0 0  1 1 1\nfile CLASSES.OAT line 494");
}

// A clock that could not move on is refused where it is read, with its
// value, file and line; the most a start may owe is made in one tick.
TEST_F(factories_and_lights, a_clock_that_cannot_move_on_is_refused)
{
    EXPECT_FATAL(
        spawn("FACTORY_TINY_PERIOD"),
        "ERROR: FACTORY_PERIOD 1e-30 is shorter than 0.001 s\nfile CLASSES.OAT line 506");
    EXPECT_FATAL(spawn("FACTORY_OWES_TOO_MANY"),
                 "ERROR: FACTORY_DELAY -500.5 owes more than 1000 productions of FACTORY_PERIOD 0.5 at once\n"
                 "file CLASSES.OAT line 515");
    object_base* f = spawn("FACTORY_OWES_MOST");
    f->ops->tick(f, 0.25f);
    EXPECT_EQ(objects_with("OWED"), 1001);
}

// A factory whose production sets off, delayed, its own next one keeps
// queueing events: the level end's flush still ends, having run as many
// as one flush runs, and frees the rest.
TEST_F(factories_and_lights, a_factory_that_clocks_itself_lets_the_flush_end)
{
    object_base* f = spawn("FACTORY_OWN_CLOCK");
    send(f, TARGET_FACTORY, "CONTENTS PRODUCE");
    EXPECT_EQ(objects_with("TICK"), 1);
    testing::internal::CaptureStdout();
    events_flush();
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "events_flush: 3000 events ran and more kept coming; 1 dropped\n");
    EXPECT_EQ(objects_with("TICK"), 1 + EVENT_FLUSH_MAX_RUNS);
    for (const queued_event& e : world.event_queue)
        EXPECT_EQ(e.type, EVENT_FREE);
}

TEST_F(factories_and_lights, a_linear_driver_integrates_impulses_forces_and_friction)
{
    object_base* d = spawn("SLIDER", {1, 2, 3});
    auto velocity = [&] { return reinterpret_cast<float*>(d + 1)[1]; };
    auto position = [&] { return reinterpret_cast<float*>(d + 1)[0]; };
    send(d, TARGET_DRIVER, "CONTENTS ADD_INPUT\nIMPULSE 3");
    d->ops->tick(d, 0.1f);
    EXPECT_FLOAT_EQ(position(), 0.0f);  // has not moved yet
    EXPECT_NEAR(velocity(), 3.0f - 0.1f, 1e-5f);
    d->ops->tick(d, 0.1f);
    EXPECT_NEAR(position(), 0.29f, 1e-5f);
    // Friction stops it and never pushes it back.
    for (int i = 0; i < 40; ++i)
        d->ops->tick(d, 0.1f);
    EXPECT_NEAR(velocity(), 0.0f, 0.0001f);  // friction rests below 0.0001
    EXPECT_GE(velocity(), 0.0f);
    // The range and the speed limit.
    send(d, TARGET_DRIVER, "CONTENTS ADD_INPUT\nIMPULSE 20\nFORCE 4");
    d->ops->tick(d, 0.1f);
    EXPECT_FLOAT_EQ(velocity(), 8.0f);
    for (int i = 0; i < 20; ++i)
        d->ops->tick(d, 0.1f);
    EXPECT_FLOAT_EQ(position(), 5.0f);
    EXPECT_FLOAT_EQ(velocity(), 0.0f);
    EXPECT_FLOAT_EQ(d->position.x, 1.0f);  // it does not move in space
}

// The intensity of the light a LIGHT feeds to the renderer, as the room's
// light list shows it (the default light comes first).
float lit(room* r, int index)
{
    lights_select_for_room(r);
    light_node* node = light_list_head()->prev;  // walking prev visits them in order
    for (int i = 0; i < index; ++i)
        node = node->prev;
    return node->intensity;
}

class lights : public factories_and_lights {
protected:
    void SetUp() override
    {
        factories_and_lights::SetUp();
        render_state_reset();
        render.default_light = light_node_new(LIGHT_POINT, 57.7f);
        room_b_ = add_room("ROOMB", {50, -50, -50}, {150, 50, 50});
    }
    void TearDown() override
    {
        factories_and_lights::TearDown();
        render_state_reset();
    }
    object_base* active(const char* record, vec3 position = {0, 0, 0})
    {
        object_base* l = spawn(record, position);
        l->ops->active_changed(l, 1);
        l->ops->tick(l, 0.0f);
        return l;
    }

    room* room_b_ = nullptr;
};

TEST_F(lights, a_fade_reaches_its_target_exactly_and_stops_there)
{
    object_base* lamp = active("LAMP");
    EXPECT_FLOAT_EQ(lit(world.room_list, 1), 40.0f);
    send(lamp, TARGET_LIGHT, "CONTENTS TARGET_INTENSITY_FRACTION\nPERIOD 2\nINTENSITY_FRACTION 0");
    for (int i = 0; i < 10; ++i)
        lamp->ops->tick(lamp, 0.1f);
    EXPECT_NEAR(lit(world.room_list, 1), 20.0f, 1e-4f);
    for (int i = 0; i < 13; ++i)
        lamp->ops->tick(lamp, 0.1f);
    EXPECT_EQ(lit(world.room_list, 1), 0.0f);
    send(lamp, TARGET_LIGHT, "CONTENTS SET_INTENSITY_FRACTION\nINTENSITY_FRACTION 0.5");
    lamp->ops->tick(lamp, 0.1f);
    EXPECT_FLOAT_EQ(lit(world.room_list, 1), 20.0f);
    // A target equal to the fraction fades at rate 0 until told otherwise.
    send(lamp, TARGET_LIGHT, "CONTENTS TARGET_INTENSITY_FRACTION\nPERIOD 1\nINTENSITY_FRACTION 0.5");
    lamp->ops->tick(lamp, 5.0f);
    EXPECT_FLOAT_EQ(lit(world.room_list, 1), 20.0f);
    // No time to fade: there at once.
    send(lamp, TARGET_LIGHT, "CONTENTS TARGET_INTENSITY_FRACTION\nPERIOD 0\nINTENSITY_FRACTION 1");
    lamp->ops->tick(lamp, 0.1f);
    EXPECT_FLOAT_EQ(lit(world.room_list, 1), 40.0f);
    EXPECT_FATAL(send(lamp, TARGET_LIGHT, "CONTENTS DIM"),
                 "ERROR: \"DIM\" is not a valid Light_Message_Type");
    EXPECT_FATAL(spawn("ODD_LAMP"), "ERROR: bad light type\nfile CLASSES.OAT line 474");
}

TEST_F(lights, a_flickering_light_stays_within_its_range_and_the_noise)
{
    crt_srand(12345);
    object_base* candle = active("CANDLE");
    object_base* steady = active("STEADY", {1, 0, 0});
    float low = 10, high = -10;
    for (int i = 0; i < 20000; ++i) {
        candle->ops->tick(candle, 0.05f);
        steady->ops->tick(steady, 0.05f);
        lights_select_for_room(world.room_list);
        const float factor = lit(world.room_list, 2) / 57.7f;  // the candle was activated first
        low = std::min(low, factor);
        high = std::max(high, factor);
        ASSERT_FLOAT_EQ(lit(world.room_list, 1), 57.7f);
    }
    EXPECT_GE(low, 0.2f - 0.1f - 1e-5f);
    EXPECT_LE(high, 0.9f + 0.1f + 1e-5f);
    EXPECT_LT(low, 0.25f);  // it does swing through its range
    EXPECT_GT(high, 0.85f);
}

TEST_F(lights, each_room_gets_the_lights_bound_to_it)
{
    object_base* lamp = active("LAMP");                   // in ROOMA, bound by standing there
    object_base* spot = active("SPOT");                   // in ROOMA, bound to ROOMB
    object_base* lost = active("LOST_LAMP", {60, 0, 0});  // names no room that exists
    lights_select_for_room(world.room_list);
    EXPECT_EQ(light_list_count(), 2);
    lights_select_for_room(room_b_);
    EXPECT_EQ(light_list_count(), 3);
    // Most recently activated first, after the default light.
    EXPECT_EQ(light_list_head()->prev, render.default_light);
    EXPECT_FLOAT_EQ(lit(room_b_, 1), 57.7f);  // the lost lamp
    // A light that is not active is not chosen.
    spot->ops->active_changed(spot, 0);
    lights_select_for_room(room_b_);
    EXPECT_EQ(light_list_count(), 2);
    lamp->ops->active_changed(lamp, 0);
    lamp->ops->active_changed(lamp, 0);
    lights_select_for_room(world.room_list);
    EXPECT_EQ(light_list_count(), 1);
    // Directions: a POINT light ignores LIGHT_DIR; others keep it unit.
    spot->ops->active_changed(spot, 1);
    lights_select_for_room(room_b_);
    const light_node* spot_node = light_list_head()->prev->prev;  // just after the default
    EXPECT_FLOAT_EQ(spot_node->world_direction.z, 1.0f);
    EXPECT_EQ(spot_node->type, LIGHT_DIRECTIONAL);
    lamp->ops->active_changed(lamp, 1);
    lights_select_for_room(world.room_list);
    EXPECT_FLOAT_EQ(light_list_head()->next->world_direction.z, 0.0f);
    (void)lost;
}

}  // namespace
