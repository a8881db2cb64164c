// The demo world's first level drawn by the renderer from five fixed
// cameras, in 320x200x8 and 640x480x16, through the video front end and
// the DOS video manager, shown by the headless host and compared with the
// checked-in goldens tests/graphics/render_world/golden/<camera>_<mode>.png.
//
// The level is read from the build's data directory (main.wpr,
// world0.wpr). To regenerate the goldens after an intended change of the
// renderer or of the demo world, run once with VURDA_UPDATE_GOLDENS=1:
//   VURDA_UPDATE_GOLDENS=1 ./graphics_render_world_tests
// and look at the new pictures before committing them.
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "graphics/models/model.h"
#include "graphics/render/bsp_draw.h"
#include "graphics/render/frame.h"
#include "graphics/render/front_end.h"
#include "host/host.h"
#include "platform/common/vidman.h"
#include "platform/pc/machine.h"
#include "tests/graphics/render_world/demo_level.h"
#include "tests/support/exit_trap.h"
#include "tests/support/golden/golden.h"
#include "world/rooms/room.h"
#include "world/world.h"

namespace {

struct mode_case {
    const char* name;
    int width, height, colours;
};

const mode_case modes[] = {
    {"320x200x8", 320, 200, 256},
    {"640x480x16", 640, 480, 65536},
};

// Pixels of the view the frame left untouched: the z-buffer is cleared
// before the frame, and every pixel drawn writes it. first is the index of
// the first one.
size_t uncovered_pixels(const mode_case& mode, int& first)
{
    const uint16_t* z = zbuffer_data();
    size_t uncovered = 0;
    first = -1;
    for (int i = 0; i < mode.width * mode.height; ++i)
        if (z[i] == 0 && uncovered++ == 0)
            first = i;
    return uncovered;
}

void clear_zbuffer(const mode_case& mode)
{
    std::memset(zbuffer_data(), 0, sizeof(uint16_t) * size_t(mode.width) * size_t(mode.height));
}

class RenderWorld : public ::testing::Test {
protected:
    void SetUp() override { demo_machine_start(VURDA_RENDER_WORLD_DATA_DIR); }
    void TearDown() override { demo_machine_stop(); }

    // Runs fn with the level started in the mode; a fatal exit fails the test.
    template <typename Fn> void with_level(const mode_case& mode, Fn&& fn)
    {
        exit_trap trap;
        try {
            demo_level_start(mode.width, mode.height, mode.colours);
            fn();
            demo_level_end();
        } catch (const trapped_exit& e) {
            ADD_FAILURE() << mode.name << " ended in the fatal path: " << e.message;
        }
    }
};

TEST_F(RenderWorld, LevelHoldsItsRoomsAndBodies)
{
    with_level(modes[0], [] {
        EXPECT_EQ(demo_room_count(), 10);
        ASSERT_NE(world.start_room, nullptr);
        EXPECT_STREQ(world.start_room->name, "HALL");
        struct expected {
            const char* body;
            const char* room;
            model_type type;
        };
        const expected bodies[] = {
            {"CRATE", "HALL", model_type::rigid},      {"CRATE", "HALL", model_type::rigid},
            {"CRATE", "HALL", model_type::rigid},      {"FROG", "GARDEN", model_type::rigid},
            {"GEM", "GARDEN", model_type::rigid},      {"SPIDER", "GARDEN", model_type::rigid},
            {"RAFT", "CORR1", model_type::rigid},      {"RAFT", "FORGE", model_type::rigid},
            {"LIFT", "SHAFT", model_type::rigid},      {"BAT", "LOFT", model_type::rigid},
            {"CRATE", "LOFT", model_type::rigid},      {"WATER", "POOL", model_type::skinned},
            {"SHARK", "POOL", model_type::rigid},      {"DRIFT", "POOL", model_type::rigid},
            {"SPIDER", "CORR3", model_type::rigid},    {"CRITTER", "VAULT", model_type::skinned},
            {"SPIDER", "VAULT", model_type::rigid},
        };
        const auto& placed = demo_instances();
        ASSERT_EQ(placed.size(), std::size(bodies));
        for (size_t i = 0; i < placed.size(); ++i) {
            SCOPED_TRACE(bodies[i].body);
            EXPECT_EQ(placed[i].body, bodies[i].body);
            EXPECT_STREQ(placed[i].rm->name, bodies[i].room);
            EXPECT_EQ(placed[i].instance->mdl->type, bodies[i].type);
            // Every body stands inside its room.
            vec3 origin;
            mat34_transform_point(origin, vec3_zero, placed[i].instance->world);
            EXPECT_TRUE(point_in_box(placed[i].rm->box_min, placed[i].rm->box_max, origin));
        }
    });
}

// Every camera sees a closed set of watertight rooms: the span buffer
// covers every pixel of the view (the z-buffer, cleared before the frame,
// is written everywhere), nothing is dropped, and the frame matches its
// golden.
TEST_F(RenderWorld, FramesMatchTheGoldens)
{
    for (const mode_case& mode : modes) {
        with_level(mode, [&] {
            for (const demo_camera& camera : demo_cameras) {
                const std::string name = std::string(camera.name) + "_" + mode.name;
                SCOPED_TRACE(name);
                clear_zbuffer(mode);
                const int drawn = demo_draw(camera);
                EXPECT_GE(drawn, 2);
                EXPECT_EQ(render_frame_dropped().rooms, 0);
                EXPECT_EQ(render_frame_dropped().drawables, 0);
                const render_drop_counts drops = render_drops();
                EXPECT_EQ(drops.projections + drops.vertex_shades + drops.translucent + drops.polygons, 0);
                EXPECT_EQ(bsp_dropped_meshes(), 0);
                int first = -1;
                EXPECT_EQ(uncovered_pixels(mode, first), 0u)
                    << "first uncovered pixel (" << first % mode.width << ", " << first / mode.width << ")";

                demo_present();
                const host_rgb_image& shown = pc_host().last_frame();
                ASSERT_EQ(shown.width, mode.width);
                ASSERT_EQ(shown.height, mode.height);
                EXPECT_EQ(golden_compare(name, shown), "");
            }
        });
    }
}

// The bench's camera path, every frame in both modes: the rooms seen
// through the portals write every pixel of the view. Rooms behind a portal
// that reaches the screen's edge are clipped to that edge itself, not to
// the portal's opened planes just beyond it; beyond the screen the
// projection would clamp each coordinate on its own and bend the edges
// (lines of single pixels along portal edges near the screen's border).
TEST_F(RenderWorld, CameraPathFramesAreCovered)
{
    constexpr int PATH_FRAMES = 300;
    for (const mode_case& mode : modes) {
        with_level(mode, [&] {
            for (int f = 0; f < PATH_FRAMES; ++f) {
                clear_zbuffer(mode);
                demo_draw(demo_camera_path(f, PATH_FRAMES));
                int first = -1;
                EXPECT_EQ(uncovered_pixels(mode, first), 0u)
                    << mode.name << " frame " << f << ": first uncovered pixel (" << first % mode.width
                    << ", " << first / mode.width << ")";
            }
        });
    }
}

}  // namespace
