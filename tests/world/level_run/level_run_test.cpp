// The demo world's first level run for 600 frames of 1/30 s: a ball
// driven by a scripted controller drops into the hall, bounces and rolls
// round it; the first-person camera rides on the ball. The frames at
// fixed numbers are compared with tests/world/level_run/golden/*.png
// (VURDA_UPDATE_GOLDENS=1 writes them).
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "core/list.h"
#include "core/oat.h"
#include "graphics/models/model.h"
#include "graphics/raster/raster_interface.h"
#include "graphics/render/frame.h"
#include "graphics/video/vidsys.h"
#include "host/host.h"
#include "platform/common/common_state.h"
#include "platform/common/recording.h"
#include "platform/pc/machine.h"
#include "platform/pc/video.h"
#include "tests/graphics/render_world/demo_level.h"
#include "tests/support/exit_trap.h"
#include "tests/support/golden/golden.h"
#include "world/bodies/orient.h"
#include "world/camera.h"
#include "world/draw_frame.h"
#include "world/objects/activation.h"
#include "world/objects/object.h"
#include "world/objects/placement.h"
#include "world/physics/physics.h"
#include "world/physics/room_physics.h"
#include "world/physics/surfaces.h"
#include "world/rooms/room.h"
#include "world/world.h"

namespace {

constexpr float FRAME_TIME = 1.0f / 30;
constexpr int FRAMES = 600;
// Must stay in ascending order and below FRAMES: the loop compares the frame with one entry at a
// time and moves on only after a match.
constexpr int GOLDEN_FRAMES[] = {1, 100, 200, 300, 400, 500, 599};

// The ball: a moving body with its heading, pushed round a circle.
struct ball_object {
    // Must stay the first member, because the callbacks cast the object_base pointer straight to
    // ball_object.
    object_base base;
    controller ctrl;
    moving_body body;  // the controller pointer then the body
    orient_frame orient;
    float heading;  // yaw target: along the velocity
    float time;
};

// Set by make_ball. push_round and ball_state are handed no object, so they reach the ball through
// this pointer and must not run before it is set.
ball_object* the_ball = nullptr;

// Up to one second the force is left as the caller gave it. After that it keeps a length of 9 in
// the floor plane and turns at 0.8 radians per second, a full circle in about 7.9 s.
void push_round(controller*, controller_output* out, phys_object* body, float dt)
{
    ball_object* b = the_ball;
    b->time += dt;
    const float t = b->time;
    // Pushes along a circle of the hall after a second of settling.
    if (t > 1.0f)
        out->force = {9.0f * std::cos(t * 0.8f), 0, 9.0f * std::sin(t * 0.8f)};
    vec3 flat{body->velocity.x, 0, body->velocity.z};
    // Compares squared speed, so at 0.1 units per second or slower the last heading stays; a ball
    // almost at rest has no useful direction.
    if (flat.x * flat.x + flat.z * flat.z > 0.01f) {
        // orient_yaw_to gives a turn relative to the present yaw, so adding that yaw makes an
        // absolute target. The orientation keeps a pointer to heading, which is why heading lives
        // in the ball and not on the stack.
        b->heading = b->orient.yaw.value + orient_yaw_to(&b->orient, flat);
        b->orient.yaw.target = &b->heading;
    }
}

void ball_tick(object_base* o, float dt)
{
    auto* b = reinterpret_cast<ball_object*>(o);
    phys_step(&b->body, dt);
    // The body and the object hold separate positions; moving the object after the step keeps it
    // from trailing the body by a frame.
    object_move(o, b->body.phys.position);
}

phys_object* ball_phys(object_base* o) { return &reinterpret_cast<ball_object*>(o)->body.phys; }

// The bodies the level file places, registered every frame.
void props_draw(object_base*)
{
    // One object draws every placed instance, whatever its own position.
    for (const demo_placed& p : demo_instances()) {
        const mat34 world_matrix = p.instance->world;
        render_add_drawable(&world_matrix, nullptr, 0, p.instance);
    }
}

const object_ops ball_ops = {
    .tick = ball_tick,
    .get_phys = ball_phys,
};
const object_ops props_ops = {
    .tick = [](object_base*, float) {},
    .draw = props_draw,
};

// Hands out pointers into the ball, not copies, so the ball must outlive their use. Fields not set
// here are zero.
int ball_state(camera_player_state* out)
{
    *out = camera_player_state{};
    out->movement = &the_ball->body;
    out->phys = &the_ball->body.phys;
    out->orient = &the_ball->orient;
    out->motion_mode = 1;
    return 1;
}

void world_level_start()
{
    // The surfaces have to be loaded before make_ball looks up "DEFAULT".
    phys_surfaces_load("world0");
    world_clear();
}

// size may exceed object_base, for a larger struct that begins with one. The scope is empty
// because these objects have no record in a level file. owning_list must name the same list the
// object is pushed on.
object_base* add_object(size_t size, const object_ops* ops, vec3 at)
{
    oat_scope empty;
    oat_init(&empty);
    auto* o = static_cast<object_base*>(object_alloc_record(size));
    object_base_init(o, &empty, ops);
    oat_free(&empty);
    object_place(o, at);
    o->owning_list = &world.objects;
    list_push(&world.objects, o);
    return o;
}

void make_ball()
{
    the_ball = reinterpret_cast<ball_object*>(add_object(sizeof(ball_object), &ball_ops, {0, 3, 4}));
    the_ball->ctrl.tick = push_round;
    the_ball->body.ctrl = &the_ball->ctrl;
    object_placement placement{};
    oat_scope empty;
    oat_init(&empty);
    orient_init(&the_ball->orient, &placement, &empty);
    oat_free(&empty);
    phys_params params{};
    params.mass = 1;
    params.radius = 0.5f;
    params.bounce_factor = 0.5f;
    params.air_resistance_factor = 0.05f;
    params.surface_friction_factor = 1;
    params.gravity_accel_factor = 1;
    params.flags = GRAVITY_AFFECTED | COLLIDE_WITH_ENV | COLLIDE_WITH_OBJ | PENETRATE_PENALTY;
    params.collide_surface = surface_by_name("DEFAULT");
    shape_init_sphere(&params.shape, {0, 0, 0}, 0.5f);
    // The start point repeats the one given to add_object, so object and body agree before the
    // first tick. The orientation is initialised earlier because the body is given its address.
    phys_init(&the_ball->body.phys, {0, 3, 4}, {0, 0, 0}, &the_ball->orient, &params);
}

class level_run : public ::testing::Test {
protected:
    void SetUp() override { demo_machine_start(VURDA_RENDER_WORLD_DATA_DIR); }
    void TearDown() override
    {
        // Done here and not at the end of the test, so the hook is also removed when an ASSERT or
        // a trapped exit ends the run early.
        camera_hooks = {};
        demo_machine_stop();
    }
};

TEST_F(level_run, a_ball_rolls_round_the_hall_with_the_camera_on_it)
{
    exit_trap trap;
    try {
        demo_level_start(320, 200, 256, world_level_start);
        // The demo's room reader leaves out the rooms' physics commands:
        // every room has the default physics.
        for (room* r = world.room_list; r; r = r->next) {
            r->physics = new room_physics;
            // The default gravity pulls down the y axis at 10, which is what makes the ball drop.
            room_physics_init(r->physics);
        }
        add_object(sizeof(object_base), &props_ops, {0, 1, 0});
        make_ball();
        // Installed once the ball exists, since ball_state takes the addresses of its members.
        camera_hooks.player_state = ball_state;
        world.camera_room = world.start_room;
        world_seed_rendered_rooms(world.start_room);
        size_t next_golden = 0;
        // Starts above any real height. A ball of radius 0.5 resting on the floor has its centre
        // at 0.5, so the final bound of 0.4 allows it to sink by 0.1.
        float lowest = 1e9f;
        for (int frame = 0; frame < FRAMES; ++frame) {
            world_step(FRAME_TIME);
            vidsys_lock_page();
            world_draw_frame(FRAME_TIME);
            vidsys_unlock_page();
            ++raster.frame_counter;
            const vec3 p = the_ball->body.phys.position;
            // fmin ignores a NaN and returns the other value, so a broken position would not show
            // in lowest; the check below catches it.
            lowest = std::fmin(lowest, p.y);
            ASSERT_FALSE(std::isnan(p.x) || std::isnan(p.y) || std::isnan(p.z)) << frame;
            if (next_golden < std::size(GOLDEN_FRAMES) && frame == GOLDEN_FRAMES[next_golden]) {
                ++next_golden;
                // Has to come before last_frame, so that the picture compared is the one just
                // drawn.
                pc_video_present();
                const std::string name = "frame" + std::to_string(frame);
                SCOPED_TRACE(name);
                // The comparison returns an empty string on a match.
                EXPECT_EQ(golden_compare(name, pc_host().last_frame()), "");
            }
        }
        // The ball stays on the floor (y = 0), inside the level.
        EXPECT_GT(lowest, 0.4f);
        EXPECT_NE(room_find(the_ball->body.phys.position), nullptr);
        platform_common.record_mode = 2;  // no level-end dump
        // The objects go first, while the level and the surfaces they were built on still exist.
        world_free_objects();
        platform_common.record_mode = 0;
        demo_level_end();
        phys_surfaces_free();
    } catch (const trapped_exit& e) {
        ADD_FAILURE() << "ended in the fatal path: " << e.message;
    }
}

}  // namespace
