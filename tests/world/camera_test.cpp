// The first-person camera with a scripted player: pitch rules, the look
// lock, turn tilt, move arcs, the limited view turn and the field of view.
#include <cmath>

#include <gtest/gtest.h>

#include "graphics/raster/raster_interface.h"
#include "graphics/render/render_state.h"
#include "graphics/render/frustum.h"
#include "graphics/render/portals.h"
#include "graphics/render/skinned_draw.h"
#include "platform/common/actions.h"
#include "platform/common/common_state.h"
#include "platform/common/keyboard.h"
#include "tests/world/world_fixture.h"
#include "world/bodies/orient.h"
#include "world/camera.h"
#include "world/objects/placement.h"
#include "world/physics/phys_object.h"
#include "world/rooms/room.h"
#include "world/world.h"

namespace {

// Runs camera_follow by hand in fixed steps and checks the angles, eye, matrices and field of view
// it leaves in render, and its own progress in camera_follow_state. The camera gets its player
// through a hook, which hands out a copy of scripted. A test changes scripted, phys_, orient_ or
// the keys and then steps. Camera state carries over from step to step, so a check depends on the
// steps run before it.
constexpr float DT = 0.01f;

// At file scope because the hook is a lambda without captures, which cannot reach the fixture's
// members.
camera_player_state scripted;

class camera : public world_test {
protected:
    void SetUp() override
    {
        world_test::SetUp();
        room_ = add_room("HALL", {-50, -50, -50}, {50, 50, 50});
        phys_ = phys_object{};
        phys_.room = room_;
        phys_.radius = 0.5f;
        phys_.position = {0, 10, 0};
        object_placement placement{};
        oat_scope* scope = scope_from_text("");
        orient_init(&orient_, &placement, scope);
        scope_delete(scope);
        scripted = camera_player_state{};
        // These pointers lead into the fixture object of the running test, so they must be set
        // again for each test.
        scripted.phys = &phys_;
        scripted.orient = &orient_;
        scripted.motion_mode = 1;
        camera_hooks.player_state = [](camera_player_state* out) {
            *out = scripted;
            return 1;
        };
        world.camera_room = room_;
        key_state_clear();
        render_state_reset();
        raster_state_reset();
        raster.frame_counter = 1;
        world_reset();
        // Comes after world_reset, which makes the next step jump to the player's view; left set,
        // it would hide the gradual turn.
        camera_follow_state.camera_snap = 0;
    }

    void TearDown() override
    {
        // The hook would otherwise go on handing out pointers to the phys_ and orient_ of a
        // finished test.
        camera_hooks = {};
        world.camera_room = nullptr;
        key_state_clear();
        raster_state_reset();
        render_state_reset();
        world_test::TearDown();
    }

    void press(int action, bool down) { key_state_apply(platform_common.key_bindings[action], down ? 1 : 0); }
    // The added half rounds to the nearest step count: a quotient just under 70 for 0.7 s would be
    // cut to 69 without it.
    void run(float seconds)
    {
        for (int i = 0; i < static_cast<int>(seconds / DT + 0.5f); ++i)
            camera_follow(DT);
    }
    float pitch() const { return render.camera.angles.x; }

    room* room_ = nullptr;
    phys_object phys_{};
    orient_frame orient_{};
};

TEST_F(camera, looking_up_turns_the_pitch_at_pi_per_second)
{
    // Standing still on the ground (no contact: mode 1 in the air keeps 0
    // for its first 0.7 s).
    press(ACTION_LOOK_UP, true);
    run(0.25f);
    EXPECT_NEAR(pitch(), PI / 4, 1e-3);
    run(0.25f);
    EXPECT_NEAR(pitch(), PI / 2, 1e-3);
    press(ACTION_LOOK_UP, false);
    camera_follow(DT);  // the hit of the press is read once more
    run(0.5f);
    EXPECT_NEAR(pitch(), 0, 0.04f);
}

TEST_F(camera, the_look_lock_holds_the_pitch_until_space)
{
    phys_.velocity = {1, 0, 0};
    press(ACTION_LOOK_UP, true);
    run(0.2f);
    press(ACTION_LOOK_UP, false);
    camera_follow(DT);
    // Read only after the extra step, since the released key still counts in that one.
    float held = pitch();
    press(ACTION_LOCK_VIEW, true);
    camera_follow(DT);
    EXPECT_EQ(camera_follow_state.look_lock, 1);
    press(ACTION_LOCK_VIEW, false);
    // Long enough to show a drift: without the lock, a released pitch returns towards 0, as the
    // test above checks.
    run(0.3f);
    EXPECT_NEAR(pitch(), held, 1e-5);
    press(ACTION_KICK, true);
    camera_follow(DT);
    EXPECT_EQ(camera_follow_state.look_lock, 0);
}

TEST_F(camera, a_long_fall_looks_down)
{
    phys_.velocity = {0, -1, 0};
    phys_.flags = GRAVITY_AFFECTED;
    run(0.7f);
    EXPECT_EQ(camera_follow_state.fall_look, 0);
    EXPECT_NEAR(pitch(), 0, 1e-6);
    // Ten more steps carry the fall from 0.7 s past the point where the look down starts.
    run(0.1f);
    EXPECT_EQ(camera_follow_state.fall_look, 1);
    EXPECT_LT(pitch(), -0.2f);
    EXPECT_NEAR(camera_follow_state.air_time, 0.8f, 0.02f);
}

TEST_F(camera, turning_tilts_the_view_more_under_water)
{
    struct tilt_case {
        int mode;
        float roll;
    };
    for (tilt_case c : {tilt_case{1, -0.0628319f}, tilt_case{2, -0.2513274f}}) {
        scripted.motion_mode = c.mode;
        orient_.yaw.rate = orient_.yaw.rate_limit;
        // One step must give the whole roll, so the tilt follows the yaw rate at once. At the full
        // rate it is pi/50 in mode 1 and four times that in mode 2.
        camera_follow(DT);
        EXPECT_NEAR(render.camera.angles.z, c.roll, 1e-5) << c.mode;
    }
    // The yaw rate keeps its last value, so this is a turn against a limit of zero. The exact
    // comparison also fails on a NaN from a division by that limit.
    orient_.yaw.rate_limit = 0;
    scripted.motion_mode = 1;
    camera_follow(DT);
    EXPECT_EQ(render.camera.angles.z, 0);
}

TEST_F(camera, a_move_arc_swings_the_eye_and_rolls)
{
    camera_follow(DT);
    // The eye at rest is the base for the differences below, which leaves the eye height out of
    // them.
    vec3 still = render.camera.eye;
    scripted.move_phase = 1;
    scripted.move_elapsed = 0.5f;
    scripted.side_factor = 1;
    scripted.kind = {{1.0f, 1.0f}, 0.4f, PI / 2, 1.0f, {1.0f, 0, 0}};
    camera_follow(DT);
    // Half way: 0.5 of the side offset along +x, and a quarter-turn arc of
    // radius 1 at angle pi/4 (down 1 - cos, back sin along -forward = +z).
    EXPECT_NEAR(render.camera.eye.x - still.x, 0.5f, 1e-4);
    EXPECT_NEAR(render.camera.eye.y - still.y, std::cos(PI / 4) - 1, 1e-4);
    EXPECT_NEAR(render.camera.eye.z - still.z, std::sin(PI / 4), 1e-4);
    // The roll is half way too: 0.5 of the 0.4 in kind.
    EXPECT_NEAR(render.camera.angles.z, 0.2f, 1e-5);
}

TEST_F(camera, the_view_turns_at_its_rate_and_snaps_after_a_reset)
{
    camera_follow(DT);
    // Just short of a half turn, so that one way round is clearly the shorter.
    orient_.yaw.value = PI - 0.001f;
    int turning_steps = 0;
    // About 50 turning steps of 0.01 s make 0.5 s for a half turn, or 2 pi per second. The ten
    // steps left over let the turn finish before the flag is checked.
    for (int i = 0; i < 60; ++i) {
        camera_follow(DT);
        turning_steps += camera_follow_state.view_turning;
    }
    EXPECT_NEAR(turning_steps, 50, 1);
    EXPECT_EQ(camera_follow_state.view_turning, 0);
    // The eye stays at the eye position while the view turns.
    vec3 eye_in_view;
    mat34_transform_point(eye_in_view, render.camera.eye, render.eye_matrix);
    EXPECT_NEAR(eye_in_view.x, 0, 1e-4);
    EXPECT_NEAR(eye_in_view.z, 0, 1e-4);
    // Reflections turn with the camera: the view's forward (+z in eye
    // space) is the world's +z now.
    vec3 forward;
    mat34_rotate_vector(forward, {0, 0, 1}, render.camera_to_world);
    EXPECT_NEAR(forward.z, 1, 1e-3);
    world_reset();
    // Another half turn, but after the reset a single step must complete it, with forward back at
    // -z.
    orient_.yaw.value = 0;
    camera_follow(DT);
    mat34_rotate_vector(forward, {0, 0, 1}, render.camera_to_world);
    EXPECT_NEAR(forward.z, -1, 1e-3);
    EXPECT_EQ(camera_follow_state.view_turning, 0);
    // The step that snaps also uses up the request, so later turns are gradual again.
    EXPECT_EQ(camera_follow_state.camera_snap, 0);
}

TEST_F(camera, water_widens_the_field_of_view_and_a_stun_swings_it)
{
    scripted.motion_mode = 2;
    // Time for the view to widen from pi/4 to its limit; the same time brings it back below.
    run(1.4f);
    EXPECT_NEAR(render.frustum.half_fov, 1.0f, 0.011f);
    scripted.motion_mode = 1;
    run(1.4f);
    EXPECT_NEAR(render.frustum.half_fov, PI / 4, 1e-5);
    scripted.motion_mode = 6;
    // Nothing counts this down, so the stun lasts through all the steps that follow.
    scripted.stun_time = 0.5f;
    run(1.4f);
    // Both start outside the range of the swing, so the first step replaces them.
    float low = 10;
    float high = 0;
    for (int i = 0; i < 150; ++i) {
        camera_follow(DT);
        low = std::min(low, render.frustum.half_fov);
        high = std::max(high, render.frustum.half_fov);
    }
    EXPECT_NEAR(high - PI / 4, PI / 16, 0.01f);
    EXPECT_NEAR(PI / 4 - low, PI / 16, 0.01f);
}

}  // namespace
