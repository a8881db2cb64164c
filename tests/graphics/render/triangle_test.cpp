/*
 * Draws hand-placed triangles into a small test frame and checks the pixels and 16-bit depths that
 * the rasteriser leaves there. Vertex positions are in 1/16 pixels, so 16 is one pixel. Tests
 * build projected vertices, pass them through `shaded` to a raster call, then read the frame back.
 * The page and z-buffer persist between draws within a test, so the order of draws matters
 * wherever depth decides the result.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "graphics/raster/raster_interface.h"
#include "graphics/render/front_end.h"
#include "render_fixture.h"

namespace {

raster_triangle shaded(projected_vertex* a, projected_vertex* b, projected_vertex* c, uint8_t colour)
{
    // Value-initialised so the texture fields stay zero unless a caller fills them in for the
    // textured path.
    raster_triangle t{};
    t.v[0] = a;
    t.v[1] = b;
    t.v[2] = c;
    t.colour = colour;
    return t;
}

void clear_z(const test_frame& f)
{
    // Two bytes per depth entry; zero is the farthest value, so the next triangle drawn cannot be
    // hidden by an earlier one.
    std::memset(zbuffer_data(), 0, static_cast<size_t>(f.width) * f.height * 2);
}

int count_value(const test_frame& f, uint8_t value)
{
    int n = 0;
    for (int y = 0; y < f.height; ++y)
        for (int x = 0; x < f.width; ++x)
            n += f.at8(x, y) == value;
    return n;
}

// Deterministic jitter in 1/16 pixels.
int32_t jitter(int i, int j) { return static_cast<int32_t>((i * 37 + j * 91) % 23) - 11; }

}  // namespace

// A mesh of triangles whose outer vertices sit on the clamped view bounds
// covers every pixel exactly once, textured or not.
TEST(TriangleRaster, TilingCoversEachPixelOnce)
{
    for (bool textured : {false, true}) {
        test_frame f(64, 48, 1);
        f.begin();
        test_texture tex = make_texture(3, [](int, int) { return uint8_t{9}; });
        const int nx = 5, ny = 4;
        projected_vertex grid[nx + 1][ny + 1];
        for (int i = 0; i <= nx; ++i)
            for (int j = 0; j <= ny; ++j) {
                // Inner columns are 1024/5 = 204 units apart and jitter stays within ±11, so cells
                // cannot fold over or change winding. For i = 1, j = 0 the result is 204 + 3 =
                // 207.
                int32_t x = i == 0 ? -8 : i == nx ? raster.view.sx_max : i * 64 * 16 / nx + jitter(i, j);
                int32_t y = j == 0 ? -8 : j == ny ? raster.view.sy_max : j * 48 * 16 / ny + jitter(j, i);
                grid[i][j] = screen_vertex(x, y, 1.0f + 0.1f * i + 0.05f * j);
                grid[i][j].shade = 0x100 << 8;
            }
        std::vector<int> cover(64 * 48, 0);
        auto draw_counted = [&](projected_vertex* a, projected_vertex* b, projected_vertex* c) {
            // Page and depth are reset before each triangle; otherwise the depth test could hide a
            // second write to a pixel and overdraw would go uncounted.
            f.fill(0);
            clear_z(f);
            raster_triangle t = shaded(a, b, c, 1);
            if (textured) {
                t.texture = {tex.pixels.data(), 8, 3, 0};
                raster_textured_triangle(t);
            } else {
                raster_shaded_triangle(t);
            }
            for (int k = 0; k < 64 * 48; ++k)
                cover[k] += f.pixels[k] != 0;
        };
        for (int i = 0; i < nx; ++i)
            for (int j = 0; j < ny; ++j) {
                // The cell is split along the diagonal b-d. Both halves share the same vertex
                // objects and the same winding, since a clockwise triangle draws nothing.
                projected_vertex *a = &grid[i][j], *b = &grid[i][j + 1], *c = &grid[i + 1][j + 1],
                                 *d = &grid[i + 1][j];
                draw_counted(a, b, d);
                draw_counted(b, c, d);
            }
        // Counted separately because a gap and a doubled pixel would cancel out in a plain sum.
        int gaps = 0, overdraw = 0;
        for (int c : cover) {
            gaps += c == 0;
            overdraw += c > 1;
        }
        EXPECT_EQ(gaps, 0) << textured;
        EXPECT_EQ(overdraw, 0) << textured;
    }
}

TEST(TriangleRaster, WindingFlatTrianglesAndDepth)
{
    test_frame f(64, 48, 1);
    f.fill(0);
    f.begin();
    projected_vertex a = screen_vertex(16, 16, 2), b = screen_vertex(16, 400, 2),
                     c = screen_vertex(500, 16, 2);
    projected_vertex far_a = screen_vertex(16, 16, 4), far_b = screen_vertex(16, 400, 4),
                     far_c = screen_vertex(500, 16, 4);
    // With zero shade a pixel holds the bare colour number, which count_value matches exactly.
    for (projected_vertex* p : {&a, &b, &c, &far_a, &far_b, &far_c})
        p->shade = 0;

    raster_shaded_triangle(shaded(&a, &c, &b, 5));  // clockwise: nothing
    EXPECT_EQ(count_value(f, 5), 0);
    projected_vertex r0 = screen_vertex(16, 32), r1 = screen_vertex(300, 32), r2 = screen_vertex(600, 32);
    raster_shaded_triangle(shaded(&r0, &r1, &r2, 5));  // one row: nothing
    EXPECT_EQ(count_value(f, 5), 0);

    raster_shaded_triangle(shaded(&a, &b, &c, 5));
    int drawn = count_value(f, 5);
    EXPECT_GT(drawn, 100);
    // Stored depth is the upper 16 bits of 238435456/z: for z = 2 that is 119217728 >> 16 = 1819.
    // The far triangle at z = 4 gives 909, hence its rejection below.
    EXPECT_EQ(f.z_at(2, 2), static_cast<uint16_t>(static_cast<uint32_t>(238435456.0 / 2 + 0.5) >> 16));
    raster_shaded_triangle(shaded(&a, &b, &c, 6));  // equal depth passes
    EXPECT_EQ(count_value(f, 6), drawn);
    raster_shaded_triangle(shaded(&far_a, &far_b, &far_c, 7));  // behind: hidden
    EXPECT_EQ(count_value(f, 7), 0);
    // Vertices at the clamped left bound start their spans at column 0.
    projected_vertex l0 = screen_vertex(-8, 16, 1), l1 = screen_vertex(-8, 200, 1),
                     l2 = screen_vertex(100, 16, 1);
    raster_shaded_triangle(shaded(&l0, &l1, &l2, 8));
    EXPECT_EQ(f.at8(0, 5), 8);
}

TEST(TriangleRaster, TexturesWrapAndColourKeySkipsPixels)
{
    test_frame f(160, 32, 1);
    f.fill(0);
    f.begin();
    // u = x: a 64-texel texture repeats every 64 pixels.
    test_texture tex = make_texture(6, [](int u, int) { return static_cast<uint8_t>(u < 8 ? 255 : u); });
    projected_vertex a = screen_vertex(0, 0), b = screen_vertex(0, 31 * 16), c = screen_vertex(159 * 16, 0);
    // u runs from -0.5 to 158.5 over 159 pixels, one texel per pixel. Column 20 has u = 19.5 and
    // is expected to show texel 20; column 84 shows 84 - 64 = 20.
    a.u = 0 - 0.5f;
    b.u = 0 - 0.5f;
    c.u = 159 - 0.5f;
    a.v = b.v = c.v = 0;
    a.shade = b.shade = c.shade = 0;
    raster_triangle t = shaded(&a, &b, &c, 0);
    t.texture = {tex.pixels.data(), 64, 6, RASTER_TEXTURE_KEYED};
    raster_textured_triangle(t);
    EXPECT_EQ(f.at8(20, 1), 20);
    EXPECT_EQ(f.at8(84, 1), 20);  // wrapped
    EXPECT_EQ(f.at8(4, 1), 0);    // key texel: pixel and depth untouched
    EXPECT_EQ(f.z_at(4, 1), 0);
    EXPECT_EQ(f.at8(68, 1), 0);
    // An opaque texel does write depth, so the zero at column 4 comes from the key.
    EXPECT_NE(f.z_at(20, 1), 0);
}

TEST(TriangleRaster, SixteenBitShade)
{
    test_frame f(32, 32, 2);
    f.begin();
    projected_vertex a = screen_vertex(0, 0), b = screen_vertex(0, 400), c = screen_vertex(400, 0);
    a.shade = b.shade = c.shade = 0x80 << 16;
    raster_shaded_triangle(shaded(&a, &b, &c, 3));
    // Colour fills the low byte and shade the high byte: 3 + 256 * 128 = 32771.
    EXPECT_EQ(f.at16(2, 2), 3 + 256 * 0x80);
}

// Depth is unsigned: nearer is larger all the way to the near plane, and
// nearer than 1/z can hold saturates.
TEST(TriangleRaster, DepthIsUnsignedAndSaturates)
{
    test_frame f(32, 32, 1);
    f.begin();
    struct {
        float z;
        uint16_t expected;
    } cases[] = {{1.0f, static_cast<uint16_t>(238435456u >> 16)},
                 {0.08f, static_cast<uint16_t>(static_cast<uint32_t>(238435456.0 / 0.08 + 0.5) >> 16)},
                 {0.01f, 0xFFFF}};
    // Cases run from far to near without clearing depth, so each triangle must pass against the
    // previous one. Expected values are 3638, 45477 and 65535; the second exceeds 32767, so a
    // signed comparison would reject it.
    uint16_t last = 0;
    for (const auto& c : cases) {
        projected_vertex a = screen_vertex(0, 0, c.z), b = screen_vertex(0, 400, c.z),
                         d = screen_vertex(400, 0, c.z);
        raster_shaded_triangle(shaded(&a, &b, &d, 1));
        EXPECT_EQ(f.z_at(3, 3), c.expected) << c.z;
        EXPECT_GT(f.z_at(3, 3), last);
        last = f.z_at(3, 3);
    }
}
