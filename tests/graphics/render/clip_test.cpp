/*
 * Runs small polygons through clip_polygon and clip_polygon_uv against the single plane x_max_1
 * and checks the corners that come out. The clippers hand their output to a callback, so keep and
 * keep_corners copy it into file-level vectors that the tests read after the call. Those copies
 * still hold pointers, so the checks also rely on the corners made by the clipper staying readable
 * after it returns. The last test passes its clipped corners on to fan_triangulate.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "graphics/raster/raster_interface.h"

namespace {

std::vector<clip_vertex> result;

int keep(int count, clip_vertex* v, void*)
{
    result.assign(v, v + count);
    // Differs from the 0 that a dropped polygon gives, so a 7 from clip_polygon shows that the
    // callback ran and its result was passed back.
    return 7;
}

// A point is inside when its dot product with the normal is at least the distance: x = 3 gives -3
// < -1, outside, while x = 1 gives exactly -1 and counts as inside.
const clip_plane x_max_1{{-1, 0, 0}, -1};  // inside when x <= 1

}  // namespace

TEST(ClipPolygon, InsideTriangleComesOutUnchanged)
{
    float p[3] = {0, 0, 1}, q[3] = {0.5f, 0, 1}, r[3] = {0, 0.5f, 1};
    int tp, tq, tr;
    clip_vertex in[3] = {{p, nullptr, &tp}, {q, nullptr, &tq}, {r, nullptr, &tr}};
    EXPECT_EQ(clip_polygon(3, in, keep, nullptr, 1, &x_max_1), 7);
    ASSERT_EQ(result.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        // Compares addresses, not coordinates: an untouched corner keeps pointing at the caller's
        // own floats.
        EXPECT_EQ(result[i].pos, in[i].pos);
        EXPECT_EQ(result[i].tag, in[i].tag);
    }
}

// P, Q, R with only Q outside becomes P, A, B, R: A starts the stretch
// along the clip plane (no edge), B continues the edge that Q started.
TEST(ClipPolygon, NewVerticesKeepOrDropTheEdgeTag)
{
    // Edge P-Q crosses x = 1 a third of the way along, at y = 1/3; edge Q-R crosses it two thirds
    // along, at y = 1 + 2/3.
    float p[3] = {0, 0, 1}, q[3] = {3, 1, 1}, r[3] = {0, 2, 1};
    int tp, tq, tr;
    clip_vertex in[3] = {{p, nullptr, &tp}, {q, nullptr, &tq}, {r, nullptr, &tr}};
    ASSERT_EQ(clip_polygon(3, in, keep, nullptr, 1, &x_max_1), 7);
    ASSERT_EQ(result.size(), 4u);
    EXPECT_EQ(result[0].pos, p);
    EXPECT_EQ(result[1].tag, nullptr);
    EXPECT_FLOAT_EQ(result[1].pos[0], 1);
    EXPECT_FLOAT_EQ(result[1].pos[1], 1.0f / 3);
    EXPECT_EQ(result[1].cache, nullptr);
    EXPECT_EQ(result[2].tag, &tq);
    EXPECT_FLOAT_EQ(result[2].pos[1], 2 - 1.0f / 3);
    EXPECT_EQ(result[3].pos, r);
}

TEST(ClipPolygon, OutsideOnPlaneAndOverflow)
{
    float a[3] = {2, 0, 1}, b[3] = {3, 0, 1}, c[3] = {2, 1, 1};
    clip_vertex out[3] = {{a, nullptr, nullptr}, {b, nullptr, nullptr}, {c, nullptr, nullptr}};
    // Earlier tests leave corners here, so the empty check below would mean nothing without this.
    result.clear();
    EXPECT_EQ(clip_polygon(3, out, keep, nullptr, 1, &x_max_1), 0);
    EXPECT_TRUE(result.empty());

    // Two corners lie exactly on the plane; they count as inside, so no corner is added or lost.
    float e[3] = {1, 0, 1}, g[3] = {1, 1, 1}, h[3] = {0, 0, 1};
    clip_vertex on[3] = {{e, nullptr, nullptr}, {g, nullptr, nullptr}, {h, nullptr, nullptr}};
    EXPECT_EQ(clip_polygon(3, on, keep, nullptr, 1, &x_max_1), 7);
    EXPECT_EQ(result.size(), 3u);

    // A polygon longer than the buffers is dropped and counted.
    clip_reset_dropped();
    // Every vertex is inside the plane, so only the length can cause the drop.
    std::vector<clip_vertex> big(MAX_CLIP_POLY_VERTS + 1, {h, nullptr, nullptr});
    EXPECT_EQ(clip_polygon(static_cast<int>(big.size()), big.data(), keep, nullptr, 1, &x_max_1), 0);
    EXPECT_EQ(clip_dropped_count(), 1);
}

#include "graphics/models/model.h"
#include "graphics/render/clip_corners.h"

namespace {

std::vector<bone_corner> corner_result;
std::vector<std::vector<const skinned_vertex*>> fans;

int keep_corners(int count, bone_corner* c)
{
    corner_result.assign(c, c + count);
    return 1;
}

void record_fan(const bone_corner* t[3]) { fans.push_back({t[0]->vertex, t[1]->vertex, t[2]->vertex}); }

}  // namespace

// New corners interpolate the texture coordinates and, when both ends
// have one, the unit eye normal.
TEST(ClipCorners, InterpolatesTextureAndNormal)
{
    skinned_vertex v[3] = {};
    vertex_normal n[3] = {};
    // Vertex 1 is the only one outside. Edge 0-1 is cut at t = 1/3, where u = 1/3, and edge 1-2 at
    // t = 2/3, where v = 2/3.
    v[0].eye = {0, 0, 1};
    v[1].eye = {3, 0, 1};
    v[2].eye = {0, 3, 1};
    n[0].eye = {0, 0, -1};
    n[1].eye = {1, 0, 0};
    v[0].normal = &n[0];
    v[1].normal = &n[1];
    bone_corner c[3] = {{&v[0], 0, 0}, {&v[1], 1, 0}, {&v[2], 0, 1}};
    ASSERT_EQ(clip_polygon_uv(3, c, keep_corners, 1, &x_max_1), 1);
    ASSERT_EQ(corner_result.size(), 4u);
    const bone_corner& a = corner_result[1];  // on edge 0-1 at x = 1
    EXPECT_FLOAT_EQ(a.vertex->eye.x, 1);
    EXPECT_FLOAT_EQ(a.u, 1.0f / 3);
    ASSERT_NE(a.vertex->normal, nullptr);
    // Plain mixing of the two normals gives (1/3, 0, -2/3), about 0.75 long, so this fails unless
    // the result is normalised. Both y parts are 0 and can be left out.
    float len = std::sqrt(a.vertex->normal->eye.x * a.vertex->normal->eye.x +
                          a.vertex->normal->eye.z * a.vertex->normal->eye.z);
    EXPECT_NEAR(len, 1, 1e-6);
    EXPECT_EQ(a.vertex->projected, nullptr);
    EXPECT_EQ(corner_result[2].vertex->normal, nullptr);  // edge 1-2: vertex 2 has none
    EXPECT_FLOAT_EQ(corner_result[2].v, 2.0f / 3);

    fans.clear();
    // Four corners give the triangles 0-1-2 and 0-2-3, both starting at corner 0.
    fan_triangulate(4, corner_result.data(), record_fan);
    ASSERT_EQ(fans.size(), 2u);
    EXPECT_EQ(fans[0][0], corner_result[0].vertex);
    EXPECT_EQ(fans[0][2], corner_result[2].vertex);
    EXPECT_EQ(fans[1][1], corner_result[2].vertex);
    EXPECT_EQ(fans[1][2], corner_result[3].vertex);
}
