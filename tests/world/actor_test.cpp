// INTELLIGENT_ACTOR: built from its attributes with the controller the
// world's hook makes, ticked by the controller's pushes, drawn, sent
// messages, touched as a pickup and destroyed; and its fatal errors.
#include <cmath>
#include <string>
#include <vector>

#include "core/memory.h"
#include "core/oat.h"
#include "tests/support/exit_trap.h"
#include "tests/world/body_fixture.h"
#include "world/actions/message.h"
#include "world/classes/intelligent_actor.h"
#include "world/classes/pickup.h"
#include "world/game_hooks.h"
#include "world/physics/shape.h"
#include "world/rooms/room.h"
#include "world/world.h"

namespace {

// Spawns actors from one attribute text and calls their operations by hand, so a test decides when
// an actor ticks, draws, gets a message or meets the player. SetUp installs make_pusher as the
// controller hook before a test spawns anything, because construction calls it. The resulting
// controllers push the actor's physical body and record their calls in log_, which the test then
// reads. That log is a global shared between controllers, so SetUp clears it for every test. The
// base text turns gravity and collisions off, which leaves PUSH as the force that the expected
// numbers are worked out from.
const char* const ACTOR = "OBJECT_TYPE INTELLIGENT_ACTOR\nBODY UnitCube\nBODY_VISIBLE FALSE\n"
                          "BODY_COLLIDE FALSE\nBODY_BOUNDS_COLLIDE FALSE\n"
                          "MASS 2\nRADIUS 0.5\nBOUNCE_FACTOR 0\nAIR_RESISTANCE_FACTOR 0\n"
                          "SURFACE_FRICTION_FACTOR 1\nGRAVITY_ACCEL_FACTOR 1\nGRAVITY_AFFECTED FALSE\n"
                          "COLLIDE_WITH_ENV FALSE\nCOLLIDE_WITH_OBJ FALSE\nCOLLIDE_WITH_OTHER FALSE\n"
                          "COLLIDE_SURFACE DEFAULT\n";

// What the test controllers saw, over all of them.
struct controller_log {
    int created = 0;
    int ticks = 0;
    int destroyed = 0;
    std::vector<std::string> messages;
    // Holds the body of the latest tick, so a test can check which phys_object the mover hands to
    // its controller.
    phys_object* ticked_body = nullptr;
} log_;

// Pushes its body with the force PUSH of the scope it was made from;
// TAKES_MESSAGES FALSE leaves its message operation empty.
struct pusher {
    // Must stay the first member: tick casts its controller pointer back to pusher, which works
    // only while both share one address.
    controller base;
    vec3 push;
};

controller* make_pusher(oat_scope* scope)
{
    // Zeroed memory matters here, since an operation that is not assigned below has to read as
    // null.
    auto* c = static_cast<pusher*>(mem_calloc(1, sizeof(pusher)));
    ++log_.created;
    // The vector is copied into the pusher; without a PUSH line it is zero and the actor stays
    // where it is.
    c->push = *oat_get_vector(scope, "PUSH", &vec3_zero);
    c->base.destroy = [](controller*) { ++log_.destroyed; };
    c->base.tick = [](controller* self, controller_output* out, phys_object* body, float) {
        ++log_.ticks;
        log_.ticked_body = body;
        out->force = reinterpret_cast<pusher*>(self)->push;
    };
    if (oat_get_bool(scope, "TAKES_MESSAGES", 1))
        c->base.message = [](controller*, const object_message* m) {
            // There is no fallback text, so a message sent to a pusher must carry CONTENTS; a
            // std::string cannot be built from a null pointer.
            log_.messages.push_back(oat_get_string(m->params, "CONTENTS", nullptr));
        };
    return &c->base;
}

class actors : public body_test {
protected:
    void SetUp() override
    {
        body_test::SetUp();
        log_ = {};
        world_install_game_hooks({.controller_create = make_pusher});
    }

    // The extra lines follow the base text and may repeat one of its keys. The cast relies on base
    // being the first member of intelligent_actor.
    intelligent_actor* actor(const std::string& extra = "", const std::string& objstr = AT_ORIGIN)
    {
        return reinterpret_cast<intelligent_actor*>(spawn(objstr, ACTOR + extra));
    }

    // Delivers the message at once, without a tick, so a test can check its effect on the next
    // line.
    void message(intelligent_actor* a, int kind, const std::string& text)
    {
        object_message m;
        message_init(&m, kind, scope_of(text));
        object_handle_message(&a->base, &m);
        message_free(&m);
    }

    static vec3 body_position(const intelligent_actor* a)
    {
        // Row 3 of the world matrix holds the translation.
        return {a->bdy.world.m[3][0], a->bdy.world.m[3][1], a->bdy.world.m[3][2]};
    }
};

TEST_F(actors, the_hooks_controller_drives_the_physical_body_and_the_object_follows)
{
    intelligent_actor* a = actor("PUSH 2 0 0\n", "OBJECT 1 2 3  0 0 0  0 0 0  0 0 0  1 1 1");
    EXPECT_EQ(log_.created, 1);
    ASSERT_NE(a->ctrl, nullptr);
    EXPECT_EQ(a->mover.ctrl, a->ctrl);
    // The mover points at the actor's own orientation instead of keeping a copy, so the two cannot
    // drift apart.
    EXPECT_EQ(a->mover.phys.orient, &a->orientation);
    EXPECT_EQ(a->base.ops->get_phys(&a->base), &a->mover.phys);
    EXPECT_EQ(a->base.ops->get_body(&a->base), &a->bdy);
    EXPECT_EQ(a->base.substep_tick, 1);
    EXPECT_EQ(a->pickup, nullptr);
    EXPECT_FLOAT_EQ(a->base.position.y, 2.0f);
    EXPECT_NE(a->base.room, nullptr);

    for (int i = 0; i < 10; ++i)
        a->base.ops->tick(&a->base, 0.01f);
    EXPECT_EQ(log_.ticks, 10);
    EXPECT_EQ(log_.ticked_body, &a->mover.phys);
    // Force 2 on mass 2: one unit per second squared along x only.
    EXPECT_GT(a->mover.phys.position.x, 1.0f);
    // Ten ticks of 0.01 s make 0.1 s, and an acceleration of 1 over that time gives a velocity of
    // 0.1.
    EXPECT_NEAR(a->mover.phys.velocity.x, 0.1f, 1e-4f);
    EXPECT_FLOAT_EQ(a->mover.phys.position.y, 2.0f);
    EXPECT_FLOAT_EQ(a->base.position.x, a->mover.phys.position.x);

    EXPECT_EQ(actor("FORCE_FRAME_TICK TRUE\n")->base.substep_tick, 0);
}

TEST_F(actors, a_body_that_is_no_ticked_mover_follows_once_per_drawn_frame)
{
    intelligent_actor* drawn = actor("PUSH 200 0 0\n");
    // The base text already says BODY_COLLIDE FALSE; the later line wins, as the flag check below
    // confirms.
    intelligent_actor* ticked = actor("PUSH 200 0 0\nBODY_COLLIDE TRUE\n");
    ASSERT_FALSE(drawn->bdy.flags & BODY_TICKED_MOVER);
    ASSERT_TRUE(ticked->bdy.flags & BODY_TICKED_MOVER);
    for (object_base* o : {&drawn->base, &ticked->base})
        for (int i = 0; i < 5; ++i)
            o->ops->tick(o, 0.01f);
    // The physics has moved by now: force 200 on mass 2 gives a speed of 5 after 0.05 s. The
    // visible body still stands at the origin because nothing has drawn it.
    EXPECT_FLOAT_EQ(body_position(drawn).x, 0.0f);
    EXPECT_FLOAT_EQ(body_position(ticked).x, ticked->mover.phys.position.x);
    EXPECT_GT(ticked->mover.phys.position.x, 0.0f);

    // Draw takes no time step of its own, so the frame time is set in the world, here to the five
    // ticks of 0.01 s.
    world.frame_dt = 0.05f;
    drawn->base.ops->draw(&drawn->base);
    EXPECT_FLOAT_EQ(body_position(drawn).x, drawn->mover.phys.position.x);
}

TEST_F(actors, the_orientation_turns_the_body)
{
    intelligent_actor* a = actor("", "OBJECT 0 0 0  0 0 0  0 1.5707964 0  0 0 0  1 1 1");
    a->base.ops->draw(&a->base);
    // Only the 3x3 rotation is compared; the translation is covered by the other tests.
    mat34 expected;
    orient_to_matrix(&expected, a->mover.phys.position, &a->orientation);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(a->bdy.world.m[r][c], expected.m[r][c], 1e-5f);
    EXPECT_NEAR(std::fabs(a->orientation.yaw.value), 1.5707964f, 1e-5f);
}

TEST_F(actors, messages_go_to_the_controller_the_body_and_the_position)
{
    intelligent_actor* a = actor();
    message(a, TARGET_CONTROLLER, "CONTENTS GET_HIT\nIMPULSE 0 0 0\nPOSITION 0 0 0");
    message(a, TARGET_CONTROLLER, "CONTENTS GET_DIZZY");
    EXPECT_EQ(log_.messages, (std::vector<std::string>{"GET_HIT", "GET_DIZZY"}));

    message(a, TARGET_MOVABLE, "CONTENTS SET_POSITION\nPOSITION 5 6 7");
    EXPECT_FLOAT_EQ(a->mover.phys.position.x, 5.0f);
    // The old position jumps along with the new one, so the move leaves no gap between them that
    // would look like travel.
    EXPECT_FLOAT_EQ(a->mover.phys.old_position.z, 7.0f);
    a->base.ops->tick(&a->base, 0.01f);
    EXPECT_FLOAT_EQ(a->base.position.y, 6.0f);

    // With a PERIOD of 0 the scale reaches its target at once, so no tick is needed before the
    // check.
    message(a, TARGET_BODY, "CONTENTS TARGET_SCALE\nSCALE 2 2 2\nPERIOD 0");
    EXPECT_FLOAT_EQ(a->bdy.scale_ramp.current, 2.0f);

    // Targets the actor has nothing for are dropped.
    message(a, TARGET_PATH, "CONTENTS START");
    message(a, TARGET_BODY_ANIM, "CONTENTS SET_MODE");
    message(a, TARGET_LIGHT, "CONTENTS ON");
    EXPECT_EQ(log_.messages.size(), 2u);
    EXPECT_FLOAT_EQ(a->mover.phys.position.x, 5.0f);
}

// SET_POSITION moves the actor as it is placed: a place two rooms along
// the links (and one in a room no link reaches) is the room of its body
// and of its object from then on, wherever it came from.
TEST_F(actors, an_actor_set_to_a_position_is_in_the_room_that_holds_it)
{
    // Taken before add_room can change the head of the list, while it is still the fixture's own
    // room.
    room* a_room = world.room_list;
    room* b_room = add_room("ROOMB", {100, -100, -100}, {300, 100, 100});
    room* c_room = add_room("ROOMC", {300, -100, -100}, {500, 100, 100});
    room* d_room = add_room("ROOMD", {-100, -100, 300}, {100, 100, 500});
    a_room->links[SIDE_E] = b_room;
    b_room->links[SIDE_W] = a_room;
    b_room->links[SIDE_E] = c_room;
    c_room->links[SIDE_W] = b_room;
    // The order matters, as each case starts in the room where the previous one ended. The last
    // one therefore leaves ROOMD, which has no links, for ROOMB.
    const struct {
        const char* position;
        room* expected;
    } cases[] = {
        {"400 0 0", c_room},  // two links east
        {"0 0 0", a_room},    // back
        {"0 0 400", d_room},  // no link leads there
        {"200 0 0", b_room},
    };
    intelligent_actor* a = actor();
    for (const auto& c : cases) {
        message(a, TARGET_MOVABLE, std::string("CONTENTS SET_POSITION\nPOSITION ") + c.position);
        a->base.ops->tick(&a->base, 0.01f);
        EXPECT_EQ(a->mover.phys.room, c.expected) << c.position;
        EXPECT_EQ(a->base.room, c.expected) << c.position;
    }
}

TEST_F(actors, a_controller_without_a_message_operation_drops_controller_messages)
{
    intelligent_actor* mute = actor("TAKES_MESSAGES FALSE\n");
    message(mute, TARGET_CONTROLLER, "CONTENTS GET_HIT");
    // This pusher has no operation that could write to the log, so the real check is that the null
    // operation is not called.
    EXPECT_TRUE(log_.messages.empty());

    // Without the characters every actor gets an empty controller, which
    // never drives it and drops its messages too.
    world_reset_game_hooks();
    // The attribute names a controller type, yet with the hooks reset the actor still gets a
    // controller object rather than a null pointer.
    intelligent_actor* plain = actor("CONTROLLER_TYPE PLATFORM\n");
    ASSERT_NE(plain->ctrl, nullptr);
    EXPECT_EQ(plain->ctrl->tick, nullptr);
    EXPECT_EQ(plain->ctrl->message, nullptr);
    message(plain, TARGET_CONTROLLER, "CONTENTS GET_DIZZY");
    plain->base.ops->tick(&plain->base, 0.01f);
    EXPECT_FLOAT_EQ(plain->mover.phys.position.x, 0.0f);
}

TEST_F(actors, only_a_pickup_actor_that_touches_the_player_hands_itself_over)
{
    intelligent_actor* gem = actor("CAN_PICKUP TRUE\nINV_ITEM_NAME GEM\n");
    intelligent_actor* rock = actor();
    ASSERT_NE(gem->pickup, nullptr);
    EXPECT_STREQ(gem->pickup->name, "GEM");
    EXPECT_EQ(gem->pickup->owner, &gem->base);

    stand_in_player* player = make_player({0.8f, 0, 0});
    auto touch = [&](intelligent_actor* a) {
        return a->base.ops->interact_with_player(&a->base, &player->phys, world.current_player);
    };
    // The sphere reaches from x = 1.3 down to 0.3, inside the 0.5 that the actor extends from the
    // origin. Moved to 1.2 below, it ends at 0.7 and misses. Only the shape moves then, not the
    // player's position, so the shape decides.
    shape_init_sphere(&player->phys.world_shape, {0.8f, 0, 0}, 0.5f);
    EXPECT_EQ(touch(gem), gem->pickup);
    EXPECT_EQ(touch(rock), nullptr);
    shape_init_sphere(&player->phys.world_shape, {1.2f, 0, 0}, 0.5f);
    EXPECT_EQ(touch(gem), nullptr);
}

TEST_F(actors, destroying_an_actor_destroys_its_controller)
{
    intelligent_actor* a = actor("CAN_PICKUP TRUE\nINV_ITEM_NAME GEM\n");
    object_destroy(&a->base);
    EXPECT_EQ(log_.destroyed, 1);
    EXPECT_EQ(world.objects, nullptr);
}

TEST_F(actors, errors_of_construction_and_messages_are_fatal)
{
    std::string no_body = ACTOR;
    // 14 is the length of the line with its newline. If the base text loses this line, find
    // returns npos and erase throws.
    no_body.erase(no_body.find("BODY UnitCube\n"), 14);
    trapped_exit e = run_to_exit([&] { spawn(AT_ORIGIN, no_body); });
    // Searching backwards from position 0 can match only at the start, so this compares the
    // beginning and leaves the rest of the message open.
    EXPECT_EQ(e.message.rfind("ERROR: no value for field \"BODY\"", 0), 0u) << e.message;
    e = run_to_exit([&] { actor("", "OBJECT 500 0 0  0 0 0  0 0 0  0 0 0  1 1 1"); });
    EXPECT_EQ(e.message.rfind("ERROR: object placed outside of rooms:", 0), 0u) << e.message;

    intelligent_actor* a = actor();
    EXPECT_FATAL(message(a, TARGET_MOVABLE, "CONTENTS TELEPORT\nPOSITION 1 1 1"),
                 "ERROR: \"TELEPORT\" is not a valid Movable_Message_Type\nfile BTEST.OAT line 1");
    e = run_to_exit([&] { message(a, TARGET_MOVABLE, "CONTENTS SET_POSITION\nPOSITION 0 500 0"); });
    EXPECT_EQ(e.message.rfind("ERROR: object moved to outside of rooms:", 0), 0u) << e.message;
}

}  // namespace
