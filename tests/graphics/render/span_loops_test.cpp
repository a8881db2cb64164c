/*
 * Compares what the textured span drawing produces with values worked out independently, and tests
 * the gradient setup and the choice of mip level on their own. The textures mostly store their own
 * coordinates as texel values, so a pixel read back from the frame tells which texel was sampled.
 * Drawing tests begin a frame, add one polygon and flush before they read pixels; a surface's mip
 * level can be read as soon as the polygon is added.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "graphics/raster/span_buffer.h"
#include "graphics/raster/surface_gradients.h"
#include "render_fixture.h"

namespace {

// Distance between two texel coordinates on a repeating texture. Coordinates 15 and 0 at size 16
// differ by 15 directly but by 1 across the seam, so the result is 1.
int wrap_distance(int a, int b, int size)
{
    int d = std::abs(a - b) % size;
    return std::min(d, size - d);
}

}  // namespace

// A tilted textured quad drawn through the span loops lands within one
// texel of a double-precision ray cast through every pixel centre.
TEST(SpanLoops, TexturedQuadMatchesReferenceRenderer)
{
    // The axes are in texture repeats per eye unit. The floor's 0.25 gives one repeat over its
    // width of 4. The wall's u axis runs along its slope (3, 0, 2) with length 1/3, hence one
    // repeat per three units.
    struct quad_case {
        vec3 corners[4];
        vec3 origin, u_axis, v_axis;
    } cases[] = {
        // Floor-like plane receding from z = 1.5 to z = 6.
        {{{-2, -1, 1.5f}, {2, -1, 1.5f}, {2, -1, 6}, {-2, -1, 6}},
         {-2, -1, 1.5f},
         {0.25f, 0, 0},
         {0, 0, 0.25f}},
        // Wall turned about the y axis.
        {{{-1.5f, -1, 2}, {-1.5f, 1, 2}, {1.5f, 1, 4}, {1.5f, -1, 4}},
         {-1.5f, -1, 2},
         {0.2773501f, 0, 0.1849001f},
         {0, 0.5f, 0}},
    };
    for (int bpp : {1, 2}) {
        for (const quad_case& c : cases) {
            test_frame f(160, 120, bpp);
            f.fill(0);
            f.begin();
            // Packs both coordinates into a byte: u = 3, v = 2 gives 35, and 35 & 15 = 3, 35 >> 4
            // = 2 recover them.
            test_texture tex = make_texture(4, [](int u, int v) { return static_cast<uint8_t>(v * 16 + u); });
            use_texture(0, tex);
            eye_polygon p;
            p.points.assign(c.corners, c.corners + 4);
            p.tex_origin = c.origin;
            p.tex_u = c.u_axis;
            p.tex_v = c.v_axis;
            draw_eye_polygon(p);
            ASSERT_EQ(spanbuf_get_stats().surfaces, 1);
            // Index 4 is the full 16-texel level. The packed coordinates can be compared with the
            // reference at this level, not at a reduced one.
            EXPECT_EQ(spanbuf_surfaces()[0].level_index, 4);
            spanbuf_flush();

            // With a single polygon drawn, the raster state still describes its plane and texture
            // axes after the flush.
            const polygon_state& ps = raster.polygon;
            const raster_view_desc& v = raster.view;
            std::vector<int> cover = span_coverage(f.width, f.height);
            int checked = 0, worst = 0;
            for (int y = 0; y < f.height; ++y)
                for (int x = 0; x < f.width; ++x) {
                    if (!cover[static_cast<size_t>(y) * f.width + x])
                        continue;
                    // The ray through the pixel, scaled so that its depth is 1.
                    double r[3] = {(x - v.x_centre) / double(v.x_scale), (y - v.y_centre) / double(v.y_scale),
                                   1.0};
                    // The plane is n.p = dist, so the ray r meets it at t * r with t = dist /
                    // (n.r).
                    double t = ps.dist / (ps.normal[0] * r[0] + ps.normal[1] * r[1] + ps.normal[2] * r[2]);
                    double d[3] = {t * r[0] - ps.tex_origin[0], t * r[1] - ps.tex_origin[1],
                                   t * r[2] - ps.tex_origin[2]};
                    double su = d[0] * ps.tex_u[0] + d[1] * ps.tex_u[1] + d[2] * ps.tex_u[2];
                    double sv = d[0] * ps.tex_v[0] + d[1] * ps.tex_v[1] + d[2] * ps.tex_v[2];
                    // Rounding down before masking keeps negative coordinates right: -0.1 repeats
                    // is -1.6 texels, which floors to -2 and wraps to 14, where truncation would
                    // give 15.
                    int ru = static_cast<int>(std::floor(16 * su)) & 15;
                    int rv = static_cast<int>(std::floor(16 * sv)) & 15;
                    int texel = bpp == 1 ? f.at8(x, y) : (f.at16(x, y) & 0xFF);
                    int du = wrap_distance(texel & 15, ru, 16), dv = wrap_distance(texel >> 4, rv, 16);
                    worst = std::max({worst, du, dv});
                    ++checked;
                }
            // Guards against an empty comparison: with no pixels covered, worst would stay 0 and
            // pass.
            EXPECT_GT(checked, 2000);
            EXPECT_LE(worst, 1);
        }
    }
}

// Spans of 1, 8, 9, 16 and 17 pixels cross the short, segment and last
// segment paths: every pixel steps one texel. The z fill writes the
// plane's depth exactly over the span.
TEST(SpanLoops, SpanLengthsStepOneTexelPerPixel)
{
    for (int n : {1, 2, 7, 8, 9, 15, 16, 17, 33}) {
        SCOPED_TRACE(n);
        test_frame f(64, 16, 1);
        f.fill(0);
        f.begin();
        test_texture tex = make_texture(8, [](int u, int) { return static_cast<uint8_t>(u); });
        // The right edge lies half a pixel short of column 3 + n and rounds up to it, so the span
        // is columns 3 to 2 + n. With n = 1 the edges are 3.0 and 3.5, leaving column 3 alone.
        int32_t x0 = 3 * 16, x1 = (3 + n) * 16 - 8;
        std::vector<projected_vertex> q = {screen_vertex(x0, 4 * 16), screen_vertex(x0, 5 * 16),
                                           screen_vertex(x1, 5 * 16), screen_vertex(x1, 4 * 16)};
        // At depth 1 a pixel is 1 / x_scale eye units wide, so this axis advances 1/256 of a
        // repeat per pixel, one texel of the 256.
        add_screen_polygon(q, tex, {}, {raster.view.x_scale / 256.0f, 0, 0});
        spanbuf_flush();
        EXPECT_EQ(spanbuf_surfaces()[0].level_index, 0);
        // The columns on either side of the span must keep a depth of 0.
        EXPECT_EQ(f.z_at(2, 4), 0);
        EXPECT_EQ(f.z_at(3 + n, 4), 0);
        for (int x = 3; x < 3 + n; ++x) {
            EXPECT_EQ(f.z_at(x, 4), 238435456u >> 16);
            if (x > 3) {
                // The cast makes the difference wrap, so a step from texel 255 to 0 also counts as
                // 1.
                EXPECT_EQ(static_cast<uint8_t>(f.at8(x, 4) - f.at8(x - 1, 4)), 1) << x;
            }
        }
    }
}

TEST(SpanLoops, OneTexelLevelReadsItsOnlyTexel)
{
    test_frame f(32, 16, 1);
    f.begin();
    test_texture tex = make_texture(0, [](int, int) { return uint8_t{77}; });
    std::vector<projected_vertex> q = {screen_vertex(0, 0), screen_vertex(0, 160), screen_vertex(400, 160),
                                       screen_vertex(400, 0)};
    add_screen_polygon(q, tex);
    spanbuf_flush();
    // The index is 8 minus the level's log2 size, so a one-texel level has index 8.
    EXPECT_EQ(spanbuf_surfaces()[0].level_index, 8);
    for (int x = 0; x < 25; ++x)
        EXPECT_EQ(f.at8(x, 5), 77);
}

TEST(SurfaceGradients, MipLevelChoice)
{
    struct {
        float texels_per_pixel;
        int log2_size;
        int m;
    } cases[] = {
        {1.0f, 8, 0},  {0.25f, 8, 0},  // one texel per pixel or magnified: the largest level
        {0.25f, 6, 2}, {1.0f, 6, 2},   // a 64-texel texture never goes below index 2
        {8.0f, 6, 3},                  // M = 3: the 32-texel level
        {2.0f, 8, 1},  {4.0f, 4, 4},  {1024.0f, 8, 8}, {300.0f, 8, 8},  // M above 8 is clamped: the 1x1 level
    };
    // The expected index is log2 of the texels per pixel, held between 8 - log2_size and 8. Eight
    // texels per pixel on a 64-texel texture give max(3, 2) = 3; four on a 16-texel texture give
    // max(2, 4) = 4. The footprint passed in is the squared rate times 65536.
    for (const auto& c : cases) {
        float footprint = 65536.0f * c.texels_per_pixel * c.texels_per_pixel;
        EXPECT_EQ(surface_mip_level(footprint, c.log2_size), c.m) << c.texels_per_pixel << " " << c.log2_size;
    }
    EXPECT_EQ(surface_mip_level(0.0f, 6), 2);
    // Levels lie one after another, largest first, so an offset is the sum of the larger levels:
    // 64 * 64 = 4096 texels precede the 32-texel level.
    EXPECT_EQ(mip_level_offset(6, 6), 0);
    EXPECT_EQ(mip_level_offset(6, 5), 4096);
    EXPECT_EQ(mip_level_offset(4, 0), 256 + 64 + 16 + 4);
}

// The mip level follows the screen axis along which fewer texels pass.
TEST(SurfaceGradients, EdgeOnPlaneUsesTheSmallerRate)
{
    test_frame f(320, 200, 1);
    f.begin();
    test_texture tex = make_texture(8, [](int, int) { return uint8_t{5}; });
    use_texture(0, tex);
    eye_polygon p;
    // A floor seen at a grazing angle: texels per pixel are many along y and
    // about one along x.
    p.points = {{-4, -0.2f, 3}, {4, -0.2f, 3}, {4, -0.2f, 60}, {-4, -0.2f, 60}};
    p.tex_u = {1.0f / 4.5f * 1.5f, 0, 0};
    p.tex_v = {0, 0, 1.0f / 4.5f * 1.5f};
    draw_eye_polygon(p);
    ASSERT_EQ(spanbuf_get_stats().surfaces, 1);
    // The rate along y would ask for a much smaller level, so an index of 0 or 1 shows that x
    // decided.
    EXPECT_LE(spanbuf_surfaces()[0].level_index, 1);
}

TEST(SurfaceGradients, OriginValuesComeFromTheFirstVertex)
{
    test_frame f(64, 48, 1);
    f.begin();
    set_polygon_state({0, 0, -1}, -2, {0, 0, 2}, {0.5f, 0, 0}, {0, -0.5f, 0});
    // The first vertex sits at screen (0, 0), so its own values divided by its depth of 2 are the
    // origin values: 1 / 2, 256 * 12 / 2 and 256 * -3 / 2. The plane faces the eye, so depth does
    // not change across the screen and both depth steps are 0.
    projected_vertex v[3] = {screen_vertex(0, 0, 2), screen_vertex(0, 160, 2), screen_vertex(160, 160, 2)};
    v[0].u = 12.0f;
    v[0].v = -3.0f;
    projected_vertex* pv[3] = {&v[0], &v[1], &v[2]};
    surface_gradients g;
    surface_gradients_setup(&g, pv, 3, 256);
    EXPECT_FLOAT_EQ(g.w_origin, 0.5f);
    EXPECT_FLOAT_EQ(g.uw_origin, 256 * 12.0f * 0.5f);
    EXPECT_FLOAT_EQ(g.vw_origin, 256 * -3.0f * 0.5f);
    EXPECT_FLOAT_EQ(g.dw_dx, 0.0f);
    EXPECT_EQ(g.dz_fixed, 0);
}
