/*
 * Checks the lighting from single formulas up to filled pixels: the light sum at a point, its
 * conversion to a shade, the choice of lights for a room, the grid of shades every 8 pixels, and
 * the prefill that interpolates that grid along spans. The current lights and the grid are shared
 * state: lights_set_current must come before a sum or a polygon_lights_setup, and light_grid_build
 * before light_prefill_8 or light_grid_value.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "graphics/raster/light_grid.h"
#include "graphics/render/lights.h"
#include "render_fixture.h"

namespace {

// The tests make lights as locals and install them as current; going back to no lights in TearDown
// keeps them from reaching the next test.
struct LightsTest : ::testing::Test {
    void SetUp() override { math_tables_init(); }
    void TearDown() override { lights_set_current(0, nullptr); }
};

// dir is the way the light shines: from z = 2, (0, 0, -1) points at the origin.
room_light make_light(int type, float intensity, vec3 pos, vec3 dir)
{
    return {type, intensity, {pos.x, pos.y, pos.z}, {dir.x, dir.y, dir.z}};
}

int shade_of(float sum) { return light_shade_of_sum(sum); }

}  // namespace

// Point P at the origin facing +z; every light 2 units in front of it
// unless stated; intensity 10, diffuse 1 (k = 0.05).
TEST_F(LightsTest, LightTypesFollowTheirFormulas)
{
    const float c60 = 0.5f, s60 = 0.8660254f;
    // Intensity 10 times k gives 0.5, which distance 2 brings down to 0.25; the infinite light has
    // no distance and keeps 0.5. Off its axis a directional light falls with the 12th power of the
    // cosine, so 60 degrees leaves 0.25 / 4096. The sum column holds magnitudes; the check takes
    // the sign from the intensity.
    struct {
        const char* what;
        room_light light;
        float ambient;
        float sum;
    } cases[] = {
        {"point in front", make_light(LIGHT_POINT, 10, {0, 0, 2}, {0, 0, 0}), 0, 0.25f},
        {"point behind the surface", make_light(LIGHT_POINT, 10, {0, 0, -2}, {0, 0, 0}), 0, 0},
        {"negative point darkens", make_light(LIGHT_POINT, -10, {0, 0, 2}, {0, 0, 0}), 0.5f, 0.25f},
        {"directional on its axis", make_light(LIGHT_DIRECTIONAL, 10, {0, 0, 2}, {0, 0, -1}), 0, 0.25f},
        {"directional 60 degrees off", make_light(LIGHT_DIRECTIONAL, 10, {0, 0, 2}, {s60, 0, -c60}), 0,
         0.25f * std::pow(0.5f, 12.0f)},
        {"directional shining away", make_light(LIGHT_DIRECTIONAL, 10, {0, 0, 2}, {0, 0, 1}), 0, 0},
        {"planar facing", make_light(LIGHT_PLANAR, 10, {0, 0, 2}, {0, 0, -1}), 0, 0.25f},
        {"planar from behind", make_light(LIGHT_PLANAR, 10, {0, 0, 2}, {0, 0, 1}), 0, 0},
        {"planar fill either way", make_light(LIGHT_PLANAR_FILL, 10, {0, 0, 2}, {0, 0, 1}), 0, 0.25f},
        {"infinite directional", make_light(LIGHT_INFINITE_DIRECTIONAL, 10, {0, 0, 0}, {0, 0, -1}), 0, 0.5f},
        {"infinite directional from behind", make_light(LIGHT_INFINITE_DIRECTIONAL, 10, {0, 0, 0}, {0, 0, 1}),
         0, 0},
    };
    for (const auto& c : cases) {
        lights_set_current(1, &c.light);
        float sum = light_sum_at_point({0, 0, 0}, {0, 0, 1}, c.ambient, 1.0f);
        // The tolerance is mostly relative because the 60 degree case is only about 0.00006; a
        // fixed 0.001 would accept 0 there.
        EXPECT_NEAR(sum, c.ambient + (c.light.intensity < 0 ? -c.sum : c.sum),
                    1e-3f * std::fabs(c.sum) + 1e-9f)
            << c.what;
        // The per-block evaluation of a surface agrees with the per-point one.
        polygon_lights pl;
        const float point[3] = {0, 0, 0}, normal[3] = {0, 0, 1};
        polygon_lights_setup(&pl, point, normal, c.ambient, 1.0f);
        EXPECT_NEAR(block_shade(point, &pl), light_shade_at_point({0, 0, 0}, {0, 0, 1}, c.ambient, 1.0f), 2)
            << c.what;
    }
}

TEST_F(LightsTest, ShadeValues)
{
    lights_set_current(0, nullptr);
    // Shades run backwards: 65280 is the darkest and 256 the brightest. In between they are
    // linear, so a sum of 0.75 gives 65280 - 0.75 * 65024 = 16512.
    EXPECT_EQ(light_shade_at_point({0, 0, 1}, {0, 0, -1}, 0, 1), 65280);
    EXPECT_EQ(light_shade_at_point({0, 0, 1}, {0, 0, -1}, 1, 1), 256);
    EXPECT_EQ(shade_of(0.75f), 16512);
    EXPECT_EQ(shade_of(-3.0f), 65280);
    EXPECT_EQ(shade_of(7.0f), 256);
    EXPECT_EQ(shade_of(INFINITY), 256);
    // Any sum that is not finite goes to the brightest shade, even minus infinity, whereas a
    // finite -3 is clamped to the darkest.
    EXPECT_EQ(shade_of(-INFINITY), 256);
    EXPECT_EQ(shade_of(NAN), 256);
    // A point exactly at a point light: the sum is not finite.
    room_light l = make_light(LIGHT_POINT, 10, {0, 0, 0}, {0, 0, 0});
    lights_set_current(1, &l);
    EXPECT_EQ(light_shade_at_point({0, 0, 0}, {0, 0, 1}, 0, 1), 256);
}

TEST_F(LightsTest, RoomTakesTheFirstEightLightsOfNoteInOrder)
{
    light_list_clear();
    std::vector<light_node*> nodes;
    for (int i = 0; i < 11; ++i) {
        // Intensities are 1, 2, 0.00005, 4, 5 and so on up to 11. The third is too weak to count,
        // and 10 and 11 are left out although they are the brightest: list order decides.
        light_node* n = light_node_new(LIGHT_POINT, i == 2 ? 0.00005f : 1.0f + i);
        nodes.push_back(n);
        light_list_add(n);
    }
    light_list_add(nodes[0]);  // already in: no second entry
    EXPECT_EQ(light_list_count(), 11);
    room_light out[MAX_ROOM_LIGHTS];
    ASSERT_EQ(room_collect_lights(out, light_list_head()), 8);
    const float expected[8] = {1, 2, 4, 5, 6, 7, 8, 9};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(out[i].intensity, expected[i]);
    for (light_node* n : nodes)
        light_node_free(n);
    light_list_clear();
}

namespace {

// x1 is the first column past the span.
surface_span make_span(int y, int x0, int x1, surface_span* next = nullptr)
{
    return {y, x0, x1, 0, 0, next};
}

// With no lights in it, every grid point evaluated gives the shade of the ambient value, so a grid
// value tells which build wrote it last.
polygon_lights ambient_lights(float ambient)
{
    polygon_lights pl{};
    pl.ambient = ambient;
    return pl;
}

}  // namespace

// Only the grid rows that a surface's scanlines are interpolated from are
// evaluated.
TEST_F(LightsTest, LightGridEvaluatesTheRowsItsSpansNeed)
{
    test_frame f(64, 48, 1);
    f.begin();
    polygon_lights a = ambient_lights(0.25f), b = ambient_lights(0.5f), c = ambient_lights(0.75f);
    std::vector<surface_span> spans;
    // Spans are listed from the bottom row up.
    for (int y = 40; y >= 0; --y)
        spans.push_back(make_span(y, 0, 64));
    // Linked only once the vector is complete, since push_back may move the elements and leave
    // earlier pointers dangling.
    for (size_t i = 0; i + 1 < spans.size(); ++i)
        spans[i].next = &spans[i + 1];
    // Fills the grid with the 0.25 shade as a background for the builds that follow.
    light_grid_build(&spans[0], 1, 0, 0, &a);

    std::vector<surface_span> b_spans;
    for (int y = 13; y >= 3; --y)
        b_spans.push_back(make_span(y, 8, 24));
    for (size_t i = 0; i + 1 < b_spans.size(); ++i)
        b_spans[i].next = &b_spans[i + 1];
    light_grid_build(&b_spans[0], 1, 0, 0, &b);
    for (int r = 0; r <= 3; ++r)
        for (int j = 0; j <= 4; ++j) {
            // Rows 3 to 13 lie between grid rows 0 and 2. Columns 8 to 23 are blocks 1 and 2,
            // which also need the right edge of block 2, column 3.
            bool needed = r <= 2 && j >= 1 && j <= 3;
            EXPECT_EQ(light_grid_value(j, r), needed ? shade_of(0.5f) : shade_of(0.25f)) << r << " " << j;
        }

    // Scanline 16 falls exactly on grid row 2, so rows 1 and 3 must keep what the two earlier
    // builds left there.
    surface_span only16 = make_span(16, 8, 16);
    light_grid_build(&only16, 1, 0, 0, &c);
    EXPECT_EQ(light_grid_value(1, 2), shade_of(0.75f));
    EXPECT_EQ(light_grid_value(1, 1), shade_of(0.5f));
    EXPECT_EQ(light_grid_value(1, 3), shade_of(0.25f));
}

// The prefill interpolates the grid: each 8-pixel block starts at its left
// column's value and steps toward the right one.
TEST_F(LightsTest, LightPrefillInterpolatesTheGrid)
{
    test_frame f(64, 48, 1);
    f.begin();
    // A point light left of the view makes the shade vary along x.
    room_light l = make_light(LIGHT_POINT, 3, {-4, 0, 1}, {0, 0, 0});
    lights_set_current(1, &l);
    polygon_lights pl;
    const float point[3] = {0, 0, 2}, normal[3] = {0, 0, -1};
    polygon_lights_setup(&pl, point, normal, 0.1f, 1.0f);
    // Scanlines 15 to 17 bring in grid rows 1 to 3, all that the spans tested below read.
    surface_span rows[3] = {make_span(17, 0, 64), make_span(16, 0, 64), make_span(15, 0, 64)};
    rows[0].next = &rows[1];
    rows[1].next = &rows[2];
    // Screen-space w of the plane z = 2.
    light_grid_build(&rows[0], 0.5f, 0, 0, &pl);
    // Shade at grid column j, fy eighths of the way from row r to row r + 1. Scanline 17 has r = 2
    // and fy = 1, so it takes seven parts of row 2 and one of row 3.
    auto L = [](int j, int r, int fy) {
        int a = light_grid_value(j, r), b = light_grid_value(j, r + 1);
        return (8 * a + (b - a) * fy) >> 3;
    };
    // In order: inside one block, one whole block, a whole block and one pixel more, cut blocks at
    // both ends, and the full width.
    struct {
        int y, x0, x1;
    } spans[] = {{16, 3, 6}, {16, 8, 16}, {16, 8, 17}, {17, 5, 30}, {15, 0, 64}};
    for (const auto& s : spans) {
        // A marker value, so that pixels written outside the span show up.
        f.fill(0xEE);
        surface_span sp = make_span(s.y, s.x0, s.x1);
        light_prefill_8(&sp);
        int r = s.y >> 3, fy = s.y & 7;
        for (int x = s.x0; x < s.x1; ++x) {
            int j = x >> 3;
            int lp = L(j, r, fy), ln = L(j + 1, r, fy);
            // The step is shifted down before it is multiplied, and that order matters for exact
            // equality: a difference of 100 gives steps of 12, so 84 at the seventh pixel and not
            // 87. The pixel is the high byte.
            int expected = ((lp + ((ln - lp) >> 3) * (x & 7)) >> 8) & 255;
            EXPECT_EQ(f.at8(x, s.y), expected) << s.y << " " << x;
        }
        EXPECT_EQ(f.at8(s.x0 == 0 ? 63 : s.x0 - 1, s.y == 0 ? 1 : s.y - 1), 0xEE);
        // A span that ends at 64 has no pixel to its right in this frame.
        if (s.x1 < 64) {
            EXPECT_EQ(f.at8(s.x1, s.y), 0xEE);
        }
    }
    // On a grid row only that row matters; a tail of one pixel takes the
    // left column's value exactly.
    surface_span tail = make_span(16, 8, 17);
    light_prefill_8(&tail);
    EXPECT_EQ(f.at8(16, 16), (light_grid_value(2, 2) >> 8) & 255);
    EXPECT_EQ(f.at8(8, 16), (light_grid_value(1, 2) >> 8) & 255);
}
