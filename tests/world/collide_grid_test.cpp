// The grid of a node plane's triangles must offer every triangle whose
// box a circle can reach, in ascending order, so that the contact search
// finds what a walk over all triangles finds.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "core/collision/collide_tris.h"
#include "graphics/models/collide_grid.h"

namespace {

bool box_reached(const collide_tri& t, const float q[2], float r)
{
    return !(q[0] < t.low[0] - r || q[0] > t.high[0] + r || q[1] < t.low[1] - r || q[1] > t.high[1] + r);
}

// A floor of n x n quads of side 3 from (-20, -20), two triangles each,
// and a few long thin ones across it.
collide_tri_set make_floor(int n)
{
    std::vector<std::array<std::array<float, 2>, 3>> tris;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            const float x = -20.0f + 3.0f * static_cast<float>(i);
            const float y = -20.0f + 3.0f * static_cast<float>(j);
            tris.push_back({{{x, y}, {x + 3, y}, {x, y + 3}}});
            tris.push_back({{{x + 3, y}, {x + 3, y + 3}, {x, y + 3}}});
        }
    tris.push_back({{{-20, -20}, {20, -19}, {-20, -18}}});
    tris.push_back({{{0, -20}, {1, 20}, {-1, 20}}});
    collide_tri_set set;
    collide_tris_alloc(&set, static_cast<int>(tris.size()));
    for (size_t k = 0; k < tris.size(); ++k) {
        const float v[3][2] = {
            {tris[k][0][0], tris[k][0][1]}, {tris[k][1][0], tris[k][1][1]}, {tris[k][2][0], tris[k][2][1]}};
        collide_tri_build(&set, v, static_cast<int>(k), nullptr, 1);
    }
    return set;
}

TEST(collide_grid, offers_every_reachable_triangle_in_order)
{
    const collide_tri_set set = make_floor(13);
    collide_grid grid;
    collide_grid_build(&grid, set);
    ASSERT_GT(grid.columns, 1);
    int out[256];
    int checked = 0;
    // Circles on a fine lattice, on cell borders and outside the floor.
    for (float x = -24.0f; x <= 24.0f; x += 0.37f)
        for (float y = -24.0f; y <= 24.0f; y += 0.41f)
            for (float r : {0.0f, 0.25f, 1.0f, 3.0f}) {
                const float q[2] = {x, y};
                std::vector<int> expected;
                for (int i = 0; i < set.count; ++i)
                    if (box_reached(set.tris[i], q, r))
                        expected.push_back(i);
                const int count = collide_grid_candidates(grid, q, r, out, 256);
                ASSERT_GE(count, 0);
                std::vector<int> offered;
                for (int k = 0; k < count; ++k) {
                    if (k > 0) {
                        ASSERT_LT(out[k - 1], out[k]) << "not ascending at " << x << "," << y;
                    }
                    if (box_reached(set.tris[out[k]], q, r))
                        offered.push_back(out[k]);
                }
                ASSERT_EQ(offered, expected) << x << "," << y << " r " << r;
                ++checked;
            }
    EXPECT_GT(checked, 10000);
}

TEST(collide_grid, small_sets_and_overflow_fall_back_to_every_triangle)
{
    const collide_tri_set small = make_floor(2);
    collide_grid grid;
    collide_grid_build(&grid, small);
    int out[4];
    const float q[2] = {0, 0};
    EXPECT_EQ(collide_grid_candidates(grid, q, 1.0f, out, 4), -1);

    const collide_tri_set floor = make_floor(13);
    collide_grid_build(&grid, floor);
    EXPECT_EQ(collide_grid_candidates(grid, q, 30.0f, out, 4), -1);  // more than fit
}

}  // namespace
