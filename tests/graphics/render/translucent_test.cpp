/*
 * Checks translucent tinting, which recolours pixels already in the frame through lookup tables.
 * The tables are built from a palette, or also from a 16-bit channel layout, and have to exist
 * before a triangle is drawn. Drawing tests then begin a frame, prepare its pixels and depths, and
 * draw triangles directly or through the queue, which holds them until it is flushed. Since a tint
 * is a lookup on the current pixel, covering a pixel twice tints it twice.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "graphics/raster/translucent.h"
#include "graphics/render/front_end.h"
#include "graphics/render/render_state.h"
#include "platform/common/vidman.h"
#include "render_fixture.h"

namespace {

// Stores the pointers as given, so the vertices must outlive the triangle. Their order decides the
// winding and with it whether anything is drawn.
raster_triangle triangle(projected_vertex* a, projected_vertex* b, projected_vertex* c)
{
    raster_triangle t{};
    t.v[0] = a;
    t.v[1] = b;
    t.v[2] = c;
    return t;
}

// Palette: 0 grey, 1 its bluish tint, 2..255 black.
void test_palette(uint8_t out[256 * 4])
{
    std::memset(out, 0, 256 * 4);
    // Palette entries are four bytes each, so entry 1 starts at offset 4; the memset leaves the
    // others black.
    const uint8_t grey[4] = {100, 100, 100, 0}, tinted[4] = {80, 80, 110, 0};
    std::memcpy(out, grey, 4);
    std::memcpy(out + 4, tinted, 4);
}

}  // namespace

TEST(Translucent, Tables)
{
    uint8_t palette[256 * 4];
    test_palette(palette);
    translucent_tables_build(palette, nullptr);
    EXPECT_EQ(translucent_tint_table()[0], 1);    // nearest to (80, 80, 110)
    EXPECT_EQ(translucent_tint_table()[2], 255);  // equally near: the last wins
    // The expected values follow 256 - 255 * (1 - 5.6 / j), cut to an integer, with j below 8
    // treated as 8: 179.5 gives 179, j = 16 gives 90 and j = 1023 gives 2.
    const uint8_t* fade = translucent_fade_table();
    for (int j = 0; j <= 8; ++j)
        EXPECT_EQ(fade[j], 179);
    EXPECT_EQ(fade[1023], 2);
    EXPECT_EQ(fade[16], static_cast<int>(256 - 255 * (1 - 5.6 / 16)));
    for (int k = 0; k < 64; ++k) {
        EXPECT_GE(translucent_noise_table()[k], 0);
        EXPECT_LE(translucent_noise_table()[k], 40);
    }

    pixel_layout rgb565;
    vidman_channel_layout(11, 5, rgb565.red_shift, rgb565.red_mask);
    vidman_channel_layout(5, 6, rgb565.green_shift, rgb565.green_mask);
    vidman_channel_layout(0, 5, rgb565.blue_shift, rgb565.blue_mask);
    translucent_tables_build(palette, &rgb565);
    // White keeps its full blue of 31, while red falls to 21 of 31 and green to 44 of 63.
    EXPECT_EQ(translucent_tint_table16()[0xFFFF], (21 << 11) | (44 << 5) | 31);
    EXPECT_EQ(translucent_tint_table16()[0], 0);
}

TEST(Translucent, TintsOnlyWhatPassesTheDepthTest)
{
    test_frame f(64, 48, 1);
    uint8_t palette[256 * 4];
    test_palette(palette);
    translucent_tables_build(palette, nullptr);
    f.begin();
    f.fill(0);
    // Opaque geometry at depth 2 over the left half.
    uint16_t near_z = static_cast<uint16_t>(static_cast<uint32_t>(238435456.0 / 2) >> 16);
    // By the same formula depth 2 stores 1819 and depth 3 would give 1212, so larger numbers are
    // nearer. The right half keeps 0, which a triangle at any of these depths passes.
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 32; ++x)
            zbuffer_data()[y * 64 + x] = near_z;
    // A triangle at depth 3 over the whole view: tints the right half only.
    projected_vertex a = screen_vertex(-8, -8, 3), b = screen_vertex(-8, 2000, 3),
                     c = screen_vertex(2000, -8, 3);
    // The long side runs from (125, -0.5) to (-0.5, 125) in pixels, well beyond the far corner of
    // the 64 x 48 view.
    translucent_triangle_draw(triangle(&a, &b, &c));
    EXPECT_EQ(f.at8(10, 5), 0);
    EXPECT_EQ(f.at8(40, 5), 1);
    EXPECT_EQ(f.z_at(40, 5), 0);  // depth is not written
    // Clockwise: nothing changes.
    translucent_triangle_draw(triangle(&a, &c, &b));
    EXPECT_EQ(f.at8(40, 5), 1);
    // At exactly the stored depth it tints; twice over, twice tinted.
    projected_vertex n0 = screen_vertex(-8, -8, 2), n1 = screen_vertex(-8, 2000, 2),
                     n2 = screen_vertex(2000, -8, 2);
    translucent_triangle_draw(triangle(&n0, &n1, &n2));
    EXPECT_EQ(f.at8(10, 5), 1);
    // This pixel was already tinted from 0 to 1, so the second tint looks up entry 1.
    EXPECT_EQ(f.at8(40, 5), translucent_tint_table()[1]);
}

TEST(Translucent, SixteenBitIgnoresDistance)
{
    test_frame f(32, 32, 2);
    uint8_t palette[256 * 4];
    test_palette(palette);
    pixel_layout rgb565;
    vidman_channel_layout(11, 5, rgb565.red_shift, rgb565.red_mask);
    vidman_channel_layout(5, 6, rgb565.green_shift, rgb565.green_mask);
    vidman_channel_layout(0, 5, rgb565.blue_shift, rgb565.blue_mask);
    translucent_tables_build(palette, &rgb565);
    f.begin();
    for (float z : {1.0f, 40.0f}) {
        // Two 0xFF bytes make one white pixel. The frame is refilled for each depth, or the second
        // pass would tint pixels that were already tinted.
        for (size_t i = 0; i < f.pixels.size(); i += 2) {
            f.pixels[i] = 0xFF;
            f.pixels[i + 1] = 0xFF;
        }
        projected_vertex a = screen_vertex(-8, -8, z), b = screen_vertex(-8, 600, z),
                         c = screen_vertex(600, -8, z);
        translucent_triangle_draw(triangle(&a, &b, &c));
        EXPECT_EQ(f.at16(3, 3), (21 << 11) | (44 << 5) | 31) << z;
    }
}

TEST(Translucent, QueuedTrianglesKeepTheirOwnProjections)
{
    test_frame f(64, 48, 1);
    uint8_t palette[256 * 4];
    test_palette(palette);
    translucent_tables_build(palette, nullptr);
    f.begin();
    f.fill(0);
    // Each queued triangle tints the pixels it covers; the queue copies the
    // projections, so the vertices can be reused.
    float pts[3][3] = {{-1, 1, 2}, {-1, -1, 2}, {1, 1, 2}};
    clip_vertex v[3];
    for (int i = 0; i < 3; ++i)
        v[i] = {pts[i], nullptr, nullptr};
    // The same triangle is queued twice, so after the flush a covered pixel has gone from 0 to 1
    // and then to the tint of 1.
    translucent_queue_add(v);
    translucent_queue_add(v);
    translucent_flush();
    EXPECT_EQ(f.at8(20, 15), translucent_tint_table()[1]);
}

// The renderer's reset forgets the frame's queue and a test's target.
TEST(Translucent, StateResetEmptiesTheQueueAndDropsTheTarget)
{
    test_frame f(64, 48, 1);
    f.begin();
    float pts[3][3] = {{-1, 1, 2}, {-1, -1, 2}, {1, 1, 2}};
    clip_vertex v[3];
    for (int i = 0; i < 3; ++i)
        v[i] = {pts[i], nullptr, nullptr};
    translucent_queue_add(v);
    // Makes sure there is something to forget; otherwise the count of 0 after the reset would
    // prove nothing.
    ASSERT_EQ(translucent_queue_count(), 1);
    render_state_reset();
    EXPECT_EQ(translucent_queue_count(), 0);
    // begin pointed the renderer at this frame's pixels, which are freed when the test ends, so a
    // target kept after the reset would dangle.
    render_target seen{};
    render_target_get(&seen.draw, &seen.pitch, &seen.width, &seen.height, &seen.bytes_per_pixel);
    EXPECT_NE(seen.draw, f.pixels.data());
}
