// The demo world's first level run headless at 30 frames a second: the
// world step ticks its objects and the world's frame drawing draws them
// from a camera that looks at one of three scenes in turn. The creature
// and the lift follow PATH records: the creature's path is switched on by
// a PATH message together with the BODY_ANIM message that sets it walking
// (its walk blends in from its idle animation), and it walks across the
// vault to the end of its path; the lift rises and falls in the shaft on
// an oscillating path; the pool's surface waves by its height field.
//
// Frames at fixed numbers are compared with tests/world_demo/golden/; to
// rewrite them after an intended change, run once with
// VURDA_UPDATE_GOLDENS=1 and look at the new pictures.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "core/oat.h"
#include "core/resource.h"
#include "graphics/models/model.h"
#include "graphics/render/frame.h"
#include "graphics/video/vidsys.h"
#include "host/host.h"
#include "platform/pc/machine.h"
#include "platform/pc/video.h"
#include "tests/graphics/render_world/demo_level.h"
#include "tests/support/exit_trap.h"
#include "tests/support/golden/golden.h"
#include "tests/support/stand_in/world_deps/world_deps.h"
#include "world/actions/message.h"
#include "world/bodies/body_object.h"
#include "world/classes/path.h"
#include "world/draw_frame.h"
#include "world/objects/object_types.h"
#include "world/objects/placement.h"
#include "world/rooms/room.h"
#include "world/world.h"

namespace {

constexpr float FRAME_DT = 1.0f / 30.0f;
constexpr int SCENE_FRAMES = 90;
// The creature idles until this frame, then is told to walk.
constexpr int WALK_FRAME = 10;
constexpr float WALK_SPEED = 1.1f;

// The BODY_ANIM message a zone's action would send.
const char* const WALK_MESSAGE =
    "CONTENTS QUEUE_ADD_CLEAR\nANIMATION_LIST {\n? {\nANIM CRITWALK\nENTRY_NAME WALK\n}\n}\n";

// The level's attribute files give the two movers no PATH; the run gives
// them these. The creature's walk, in its own frame (it faces its -z):
// from 3 behind where the vault places it, 2 forward at the walk's speed,
// switched on by a message and stopping at the end.
const char* const CREATURE_PATH = "PATH {\nTYPE LINEAR\nAXIS 0 0 -1\nPOSITION -3\nVELOCITY 1.1\n"
                                  "RANGE_LOW -3\nRANGE_HIGH -1\nPLAY_MODE STOP\nON FALSE\n}\n";
// The lift rises 5 and comes down again every 4 seconds: a sine about
// the middle of its travel, starting at the bottom.
const char* const LIFT_PATH = "PATH {\nTYPE OFFSET\nPOSITION 0 2.5 0\nCHILD {\nTYPE LINEAR_SIN\nAXIS 0 1 0\n"
                              "AMPLITUDE 2.5\nANGULAR_POSITION 4.712389\nPERIOD 4\n}\n}\n";

// The cameras of the three scenes, in turn.
const demo_camera scenes[3] = {
    {"vault", {-18, 1.8f, 0.5f}, -1.5707964f, -0.12f},
    {"shaft", {21, 4.5f, 3}, 0.7853982f, -0.3f},
    {"pool", {0, 2.6f, 11}, 3.1415927f, -0.35f},
};

// Frames shown as goldens: the walk blending in from the idle, walking; the lift low and
// high; the surface at two moments.
const int golden_frames[] = {WALK_FRAME + 4, 60, 120, 160, 200, 250};

body_object* find_body(const char* model_name)
{
    for (list_node* n = world.objects; n; n = n->next) {
        auto* o = static_cast<object_base*>(n->data);
        body* b = o->ops->get_body ? o->ops->get_body(o) : nullptr;
        if (b && std::strcmp(b->instance->mdl->name, model_name) == 0)
            return reinterpret_cast<body_object*>(o);
    }
    return nullptr;
}

// Runs fn on an attribute scope read from the text.
template <typename F> void with_scope(const std::string& text, F fn)
{
    oat_scope scope;
    oat_init(&scope);
    zfile* file = zfile_from_stream(fmemopen(const_cast<char*>(text.data()), text.size(), "r"));
    oat_parse_lines(&scope, file);
    zclose(file);
    fn(&scope);
    oat_free(&scope);
}

void send(body_object* o, int target, const std::string& text)
{
    with_scope(text, [&](oat_scope* scope) {
        object_message message;
        message_init(&message, target, scope);
        o->base.ops->message(&o->base, &message);
        message_free(&message);
    });
}

void give_path(body_object* o, const char* text)
{
    // A path the level gave the object gives way to the test's.
    path_free(o->mover);
    with_scope(text, [&](oat_scope* scope) { o->mover = path_create(oat_need_record(scope, "PATH")); });
}

float world_y(const body_object* o) { return o->bdy.world.m[3][1]; }
float world_z(const body_object* o) { return o->bdy.world.m[3][2]; }

TEST(WorldDemo, CreatureWalksLiftMovesAndWaterWaves)
{
    demo_machine_start(VURDA_DEMO_DATA_DIR);
    exit_trap trap;
    try {
        world_deps_reset();
        demo_level_start_world(320, 200, 256, room_load);
        body_object* creature = find_body("CRITTER");
        body_object* lift = find_body("LIFT");
        body_object* water = find_body("WATER");
        ASSERT_TRUE(creature && lift && water);
        ASSERT_NE(creature->bdy.anims, nullptr);
        ASSERT_NE(water->bdy.field, nullptr);
        EXPECT_TRUE(lift->bdy.flags & BODY_TICKED_MOVER);
        EXPECT_EQ(std::string(creature->bdy.anims->current->name), "CRITIDLE");

        const float placed_z = world_z(creature);
        const float lift_start = world_y(lift);
        give_path(creature, CREATURE_PATH);
        give_path(lift, LIFT_PATH);
        size_t next_golden = 0;
        float lift_top = lift_start;
        for (int frame = 0; frame < 3 * SCENE_FRAMES; ++frame) {
            if (frame == WALK_FRAME) {
                send(creature, TARGET_BODY_ANIM, WALK_MESSAGE);
                send(creature, TARGET_PATH, "CONTENTS TURN_ON\n");
            }
            world_step(FRAME_DT);
            demo_set_world_camera(scenes[frame / SCENE_FRAMES]);
            vidsys_lock_page();
            world_draw_frame(FRAME_DT);
            vidsys_unlock_page();
            ++raster.frame_counter;
            lift_top = std::fmax(lift_top, world_y(lift));
            // Once the vault was drawn (its objects then take part): at the
            // start of its path until told, then walking to the end of it.
            // The vault faces it along +z.
            if (frame >= 1 && frame < SCENE_FRAMES) {
                const float walked = std::fmax(float(frame + 1 - WALK_FRAME), 0.0f) * FRAME_DT * WALK_SPEED;
                EXPECT_NEAR(world_z(creature), placed_z - 3 + std::fmin(walked, 2.0f), 0.01f) << frame;
            }
            if (frame == WALK_FRAME - 1) {
                EXPECT_EQ(creature->bdy.blend.current_node->name, std::string("CRITIDLE"));
            }
            if (frame == WALK_FRAME + 4) {
                // Mid-blend: the walk has come in but not wholly.
                EXPECT_EQ(creature->bdy.blend.current_node->name, std::string("CRITWALK"));
                EXPECT_GT(anim_blend_weight(&creature->bdy.blend), 0.0f);
                EXPECT_LT(anim_blend_weight(&creature->bdy.blend), 1.0f);
            }
            if (next_golden < std::size(golden_frames) && frame == golden_frames[next_golden]) {
                pc_video_present();
                const std::string name =
                    std::string(scenes[frame / SCENE_FRAMES].name) + "_" + std::to_string(frame);
                EXPECT_EQ(golden_compare(name, pc_host().last_frame()), "") << name;
                ++next_golden;
            }
        }
        EXPECT_EQ(next_golden, std::size(golden_frames));
        // The lift went up its 5 and is on its way down again; the creature
        // stopped at the end of its path.
        EXPECT_NEAR(lift_top, lift_start + 5, 0.02f);
        EXPECT_LT(world_y(lift), lift_top - 1);
        EXPECT_EQ(creature->mover->control.on, 0);
        world_free_objects();
        demo_level_end();
    } catch (const trapped_exit& e) {
        ADD_FAILURE() << "ended in the fatal path: " << e.message;
    }
    demo_machine_stop();
}

}  // namespace
