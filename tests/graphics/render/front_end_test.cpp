/*
 * Checks the step from eye space to screen coordinates in sixteenths of a pixel, the way back, the
 * limit on cached projections and when the z-buffer is cleared. Each test makes a test_frame,
 * which installs the render target, and begins a frame before it reads the view or projects
 * anything.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "graphics/render/front_end.h"
#include "graphics/render/frustum.h"
#include "graphics/render/render_state.h"
#include "render_fixture.h"

TEST(FrontEnd, ProjectionConstantsAndClamping)
{
    test_frame f(320, 200, 1);
    f.begin();
    const raster_view_desc& v = raster.view;
    float fl = render.frustum.focal_factor;
    EXPECT_FLOAT_EQ(v.x_centre, 159.5f);
    EXPECT_FLOAT_EQ(v.y_centre, 99.5f);
    EXPECT_FLOAT_EQ(v.x_scale, 160 * fl);
    EXPECT_FLOAT_EQ(v.y_scale, -fl * 200 / 1.5f);
    proj_cache_reset();
    // Far off both sides, so the results are clamped to the outer edges of the border pixels: -0.5
    // * 16 = -8 and 319.5 * 16 = 5112.
    projected_vertex* left = project_vertex({-100, 0, 1});
    projected_vertex* right = project_vertex({100, 0, 1});
    projected_vertex* centre = project_vertex({0, 0, 4});
    EXPECT_EQ(left->sx, -8);
    EXPECT_EQ(right->sx, static_cast<int32_t>((320 - 0.5) * 16));
    EXPECT_EQ(centre->sx, static_cast<int32_t>(159.5 * 16));
    EXPECT_EQ(centre->sy, static_cast<int32_t>(99.5 * 16));
    EXPECT_FLOAT_EQ(centre->inv_z, 0.25f);
    float back[3];
    // The last argument is 1/z, so 0.5 means a depth of 2.
    screen_to_eye(back, 159.5f + 80, 99.5f, 0.5f);
    EXPECT_FLOAT_EQ(back[2], 2);
    EXPECT_FLOAT_EQ(back[0], 80 / v.x_scale * 2);
}

TEST(FrontEnd, ProjectionCacheIsBoundedAndCounted)
{
    test_frame f(64, 48, 1);
    f.begin();
    proj_cache_reset();
    // The same point takes a new entry each time, so this fills the cache exactly and the next
    // call gets null.
    for (int i = 0; i < MAX_PROJECTED_VERTS; ++i)
        ASSERT_NE(project_vertex({0, 0, 1}), nullptr);
    EXPECT_EQ(project_vertex({0, 0, 1}), nullptr);
    EXPECT_EQ(render_drops().projections, 1);
}

TEST(FrontEnd, ZBufferIsClearedWhenTheViewChangesSize)
{
    // Declared before f so that it is destroyed after it: the destructor of f detaches the target
    // while these pixels still exist.
    std::vector<uint8_t> pixels(320 * 200);
    test_frame f(320, 200, 1);
    f.begin();
    zbuffer_data()[5] = 1234;
    f.begin();
    EXPECT_EQ(zbuffer_data()[5], 1234);  // same size: kept
    render_target smaller{pixels.data(), 160, 160, 100, 1};
    render_set_target(&smaller);
    raster_begin_frame();
    EXPECT_EQ(raster.view.width, 160);
    EXPECT_EQ(zbuffer_data()[5], 0);
}
