/*
 * Feeds polygons to the span buffer and checks which pixels each surface ends up owning. Polygons
 * come either from eye space through the front end or as ready screen vertices, where 16 units
 * make one pixel. After begin, they are added nearest first; spanbuf_scan then yields span lists
 * to inspect, while spanbuf_flush also draws the pixels. Results are read from the frame, the
 * coverage counts, the span lists and the statistics.
 */
#include <gtest/gtest.h>

#include <map>
#include <utility>

#include "core/maths.h"
#include "graphics/raster/span_buffer.h"
#include "render_fixture.h"

namespace {

// With one value in the whole 16 x 16 texture, a drawn pixel names its polygon whichever texel was
// sampled.
test_texture flat_texture(uint8_t value)
{
    return make_texture(4, [value](int, int) { return value; });
}

vec3 rotate(const mat34& m, vec3 p)
{
    vec3 out;
    mat34_rotate_vector(out, p, m);
    return out;
}

}  // namespace

// The eye inside a closed box: the six walls, clipped to the view and
// sharing their edges, cover every pixel of the view exactly once.
TEST(SpanBuffer, ClosedRoomCoversEveryPixelOnce)
{
    const vec3 orientations[] = {{0, 0, 0},
                                 {0.3f, 0.2f, 0.1f},
                                 {1.0f, -0.5f, 0.7f},
                                 {2.5f, 1.2f, -0.4f},
                                 {0.78539816f, 0.78539816f, 0}};
    // Corner numbers are bit sets: bit 2 picks the x side, bit 1 y and bit 0 z, so {0, 1, 3, 2} is
    // the wall at low x. Two walls that meet run along their common edge in opposite directions,
    // as with 0 to 1 in the first wall and 1 to 0 in the third.
    const int faces[6][4] = {{0, 1, 3, 2}, {4, 6, 7, 5}, {0, 4, 5, 1},
                             {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 5, 7, 3}};
    for (int bpp : {1, 2}) {
        for (const vec3& angles : orientations) {
            SCOPED_TRACE(::testing::Message()
                         << "bpp " << bpp << " angles " << angles.x << " " << angles.y << " " << angles.z);
            test_frame f(160, 120, bpp);
            f.fill(0);
            f.begin();
            mat34 m = mat34_identity;
            mat34_rotate_xyz(m, angles);
            vec3 corners[8];
            // Corner 5 (binary 101) is (1.5, -1.3, 1.1) before turning. Each axis has one negative
            // and one positive side, so the origin is inside the box, and rotating about it keeps
            // it there.
            for (int i = 0; i < 8; ++i)
                corners[i] = rotate(m, {i & 4 ? 1.5f : -1.0f, i & 2 ? 1.2f : -1.3f, i & 1 ? 1.1f : -1.4f});
            // One slot per box edge, null until first used. Addresses of map elements stay valid
            // while further edges are inserted, which p.slots depends on.
            std::map<std::pair<int, int>, span_edge*> shared;
            std::vector<test_texture> textures;
            for (int face = 0; face < 6; ++face)
                textures.push_back(flat_texture(static_cast<uint8_t>(10 + face)));
            for (int face = 0; face < 6; ++face) {
                use_texture(face, textures[face]);
                eye_polygon p;
                for (int k = 0; k < 4; ++k) {
                    // The smaller corner number goes first in the key, so both walls find the same
                    // slot. The modulo closes the outline: the first wall's last edge runs from 2
                    // to 0 and is stored under {0, 2}.
                    int a = faces[face][k], b = faces[face][(k + 1) % 4];
                    p.points.push_back(corners[a]);
                    p.slots.push_back(&shared[{std::min(a, b), std::max(a, b)}]);
                }
                draw_eye_polygon(p);
            }
            spanbuf_flush();
            std::vector<int> cover = span_coverage(f.width, f.height);
            int gaps = 0, overdraw = 0, unwritten = 0;
            for (int y = 0; y < f.height; ++y)
                for (int x = 0; x < f.width; ++x) {
                    int c = cover[static_cast<size_t>(y) * f.width + x];
                    gaps += c == 0;
                    overdraw += c > 1;
                    // The 16-bit shade table adds 256 * darkness to the texel, so the low byte
                    // gives the wall's value back.
                    int value = bpp == 1 ? f.at8(x, y) : (f.at16(x, y) & 0xFF);
                    // Walls draw 10 to 15 over a background of 0, so a value outside that range
                    // means the pixel was not drawn, even if a span claims it.
                    unwritten += value < 10 || value > 15;
                }
            EXPECT_EQ(gaps, 0);
            EXPECT_EQ(overdraw, 0);
            EXPECT_EQ(unwritten, 0);
            EXPECT_EQ(spanbuf_get_stats().dropped_polygons, 0);
        }
    }
}

// Surfaces added earlier are nearer: where two overlap, the earlier wins.
TEST(SpanBuffer, EarlierSurfaceHidesLaterOne)
{
    test_frame f(64, 48, 1);
    f.begin();
    test_texture first = flat_texture(1), second = flat_texture(2);
    // In pixels, the first square covers 10 to 30 both ways and the second starts at 20, so they
    // overlap from 20 to 30.
    std::vector<projected_vertex> a = {screen_vertex(160, 160), screen_vertex(160, 480),
                                       screen_vertex(480, 480), screen_vertex(480, 160)};
    std::vector<projected_vertex> b = {screen_vertex(320, 320), screen_vertex(320, 640),
                                       screen_vertex(800, 640), screen_vertex(800, 320)};
    add_screen_polygon(a, first);
    add_screen_polygon(b, second);
    spanbuf_flush();
    EXPECT_EQ(f.at8(25, 25), 1);  // both cover it
    EXPECT_EQ(f.at8(35, 35), 2);  // only the second
    EXPECT_EQ(f.at8(12, 12), 1);
    std::vector<int> cover = span_coverage(f.width, f.height);
    // A count of 1 shows that the hidden part of the later surface produced no span, rather than
    // being drawn and then painted over.
    EXPECT_EQ(cover[25 * 64 + 25], 1);
}

TEST(SpanBuffer, EdgeRoundingAndSharedEdges)
{
    test_frame f(64, 48, 1);
    f.begin();
    test_texture t = flat_texture(3);
    // Left edge at x = 10.0625 pixels: spans start at column 11. Top at row
    // 0 exactly (on a pixel row), bottom at row 10 exactly (not crossed).
    std::vector<projected_vertex> left = {screen_vertex(161, 0), screen_vertex(161, 160),
                                          screen_vertex(328, 160), screen_vertex(328, 0)};
    std::vector<projected_vertex> right = {screen_vertex(328, 0), screen_vertex(328, 160),
                                           screen_vertex(480, 160), screen_vertex(480, 0)};
    // Slot k belongs to the edge from vertex k to vertex k + 1. The common edge at x = 328 is edge
    // 2 of the left polygon and edge 0 of the right; the first call fills the slot and the second
    // reuses it, giving 4 + 3 edges.
    span_edge* slot = nullptr;
    add_screen_polygon(left, t, {nullptr, nullptr, &slot, nullptr});
    add_screen_polygon(right, t, {&slot, nullptr, nullptr, nullptr});
    EXPECT_EQ(spanbuf_get_stats().edges, 7);  // the shared edge is made once
    spanbuf_scan();
    span_surface* s = spanbuf_surfaces();
    int rows = 0;
    // Edges round up to a whole column and x_end is exclusive: 161 / 16 = 10.0625 gives 11, 328 /
    // 16 = 20.5 gives 21 and 480 / 16 = 30 stays 30. The neighbours therefore meet at 21 with no
    // gap or overlap.
    for (surface_span* sp = s[0].spans; sp; sp = sp->next, ++rows) {
        EXPECT_EQ(sp->x_start, 11);
        EXPECT_EQ(sp->x_end, 21);  // x 20.5: column 21 belongs to the right polygon
    }
    EXPECT_EQ(rows, 10);
    for (surface_span* sp = s[1].spans; sp; sp = sp->next) {
        EXPECT_EQ(sp->x_start, 21);
        EXPECT_EQ(sp->x_end, 30);
    }
}

TEST(SpanBuffer, PolygonBetweenRowsTakesASurfaceButNoSpans)
{
    test_frame f(64, 48, 1);
    f.begin();
    test_texture t = flat_texture(3);
    // The strip runs from y = 1/16 to 15/16 of a pixel, so it crosses no pixel row.
    std::vector<projected_vertex> thin = {screen_vertex(16, 1), screen_vertex(16, 15), screen_vertex(400, 15),
                                          screen_vertex(400, 1)};
    add_screen_polygon(thin, t);
    spanbuf_scan();
    EXPECT_EQ(spanbuf_get_stats().surfaces, 1);
    EXPECT_EQ(spanbuf_surfaces()[0].spans, nullptr);
}

TEST(SpanBuffer, FullPoolsDropPolygonsAndSpans)
{
    test_frame f(640, 480, 1);
    f.begin();
    test_texture t = flat_texture(3);
    // 1500 triangles: the 1500th finds no surface although its edges would
    // still fit (4500).
    for (int i = 0; i < 1500; ++i) {
        // The triangles are one pixel in size and ten pixels apart, 60 to a row, so none overlaps
        // another and all fit the 640 x 480 view.
        int32_t x = (i % 60) * 160, y = (i / 60) * 160;
        std::vector<projected_vertex> q = {screen_vertex(x, y), screen_vertex(x, y + 16),
                                           screen_vertex(x + 16, y + 16)};
        add_screen_polygon(q, t);
    }
    EXPECT_EQ(spanbuf_get_stats().surfaces, 1499);
    EXPECT_EQ(spanbuf_get_stats().dropped_polygons, 1);

    // Quads need four new edges each: the pool of 4500 edges takes 1125.
    f.begin();
    for (int i = 0; i < 1130; ++i) {
        int32_t x = (i % 60) * 160, y = (i / 60) * 160;
        std::vector<projected_vertex> q = {screen_vertex(x, y), screen_vertex(x, y + 16),
                                           screen_vertex(x + 16, y + 16), screen_vertex(x + 16, y)};
        add_screen_polygon(q, t);
    }
    // The last five quads find no edges left, and a quad refused for that reason uses up no
    // surface either.
    EXPECT_EQ(spanbuf_get_stats().surfaces, 1125);
    EXPECT_EQ(spanbuf_get_stats().edges, 4500);

    // 100 strips two pixels wide and 480 rows high make 48,000 spans; the
    // pool keeps 30,000.
    f.begin();
    for (int i = 0; i < 100; ++i) {
        // Strips start four pixels apart and are two wide. The gaps keep their spans separate, and
        // the hundredth still ends before column 400.
        int32_t x = i * 64;
        std::vector<projected_vertex> q = {screen_vertex(x, -8), screen_vertex(x, 479 * 16 + 8),
                                           screen_vertex(x + 32, 479 * 16 + 8), screen_vertex(x + 32, -8)};
        add_screen_polygon(q, t);
    }
    spanbuf_flush();
    EXPECT_EQ(spanbuf_get_stats().spans, 30000);
    EXPECT_EQ(spanbuf_get_stats().dropped_spans, 18000);
}

// Vertices at the clamped view bounds give spans inside the view.
TEST(SpanBuffer, ClampedBoundsStayInsideTheView)
{
    test_frame f(64, 48, 1);
    f.begin();
    test_texture t = flat_texture(3);
    // The far bounds are 63.5 and 47.5 pixels, which round up to the exclusive ends 64 and 48. The
    // near bound of -0.5 rounds up to 0, so exactly columns 0 to 63 and rows 0 to 47 are covered.
    int32_t r = (64 * 16) - 8, b = (48 * 16) - 8;
    std::vector<projected_vertex> q = {screen_vertex(-8, -8), screen_vertex(-8, b), screen_vertex(r, b),
                                       screen_vertex(r, -8)};
    add_screen_polygon(q, t);
    spanbuf_flush();
    std::vector<int> cover = span_coverage(64, 48);
    for (int c : cover)
        EXPECT_EQ(c, 1);
}
