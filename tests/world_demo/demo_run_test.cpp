// The demo world's first level run headless at 30 frames a second: the
// world step ticks its objects and the world's drawing draws them from a
// camera that looks at one of three scenes in turn. The creature is sent a
// BODY_ANIM message that sets it walking (its walk blends in from its idle
// animation) and walks across the vault; the lift rises and falls in the
// shaft; the pool's surface waves by its height field. The walk and the
// lift's travel are scripted here (they move their parent transforms), as
// a path would move them.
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
#include "platform/host/host.h"
#include "platform/pc/machine.h"
#include "tests/graphics/render_world/demo_level.h"
#include "tests/support/exit_trap.h"
#include "tests/support/golden/golden.h"
#include "tests/support/stand_in/world_deps/world_deps.h"
#include "world/rooms/room.h"
#include "world/actions/message.h"
#include "world/bodies/body_object.h"
#include "world/objects/object_types.h"
#include "world/objects/placement.h"
#include "world/world.h"

namespace {

constexpr float FRAME_DT = 1.0f / 30.0f;
constexpr int SCENE_FRAMES = 90;
// The creature idles until this frame, then is told to walk.
constexpr int WALK_FRAME = 10;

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

// The BODY_ANIM message a zone's action would send.
void send_walk(body_object* creature)
{
    std::string text =
        "CONTENTS QUEUE_ADD_CLEAR\nANIMATION_LIST {\n? {\nANIM CRITWALK\nENTRY_NAME WALK\n}\n}\n";
    oat_scope scope;
    oat_init(&scope);
    zfile* file = zfile_from_stream(fmemopen(text.data(), text.size(), "r"));
    oat_parse_lines(&scope, file);
    zclose(file);
    object_message message;
    message_init(&message, TARGET_BODY_ANIM, &scope);
    creature->base.ops->message(&creature->base, &message);
    message_free(&message);
    oat_free(&scope);
}

void set_parent_translation(body_object* o, const vec3& t)
{
    o->base.parent_transform->m[3][0] = t.x;
    o->base.parent_transform->m[3][1] = t.y;
    o->base.parent_transform->m[3][2] = t.z;
}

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

        const float lift_start = lift->bdy.world.m[3][1];
        size_t next_golden = 0;
        for (int frame = 0; frame < 3 * SCENE_FRAMES; ++frame) {
            const float t = float(frame) * FRAME_DT;
            // The creature walks towards the vault's east door; the lift
            // rises 5 units and comes down again every 4 seconds.
            set_parent_translation(creature,
                                   {0, 0, -3.0f + 1.1f * std::fmax(t - float(WALK_FRAME) * FRAME_DT, 0.0f)});
            set_parent_translation(lift, {0, 2.5f * (1 - std::cos(t * 1.5707964f)), 0});
            if (frame == WALK_FRAME)
                send_walk(creature);
            world_step(FRAME_DT);
            demo_draw_world(scenes[frame / SCENE_FRAMES]);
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
                demo_present();
                const std::string name =
                    std::string(scenes[frame / SCENE_FRAMES].name) + "_" + std::to_string(frame);
                EXPECT_EQ(golden_compare(name, pc_host().last_frame()), "") << name;
                ++next_golden;
            }
        }
        EXPECT_EQ(next_golden, std::size(golden_frames));
        EXPECT_GT(lift->bdy.world.m[3][1], lift_start + 1.0f);
        world_free_objects();
        demo_level_end();
    } catch (const trapped_exit& e) {
        ADD_FAILURE() << "ended in the fatal path: " << e.message;
    }
    demo_machine_stop();
}

}  // namespace
