// Path queries on hand-made cell maps: the offset tables, line walks,
// paths with detours and their limits, cells of points, free distances,
// random cells and the occupied marks.
#include <climits>
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "actors/pathfind/mapman.h"
#include "actors/pathfind/offset_tables.h"
#include "core/random.h"
#include "tests/actors/actors_fixture.h"

namespace {

// An area over a width x height map whose cells all hold `value`, with
// its origin cell at (0, 0) on the world point (0, 0.5, 0).
struct test_area {
    mapman_area area{};

    test_area(int32_t width, int32_t height, int value = 7)
    {
        area.map = alloc_pmap(width, height);
        for (int32_t y = 0; y < height; ++y)
            for (int32_t x = 0; x < width; ++x)
                pmap_set_cell(area.map, x, y, value);
        area.skip[0] = area.skip[2] = MAP_CELL_SIZE;
        area.num_planes = 7;
        area.org_point = {0, 0.5f, 0};
        for (int p = 0; p < 7; ++p) {
            area.lo_point[p] = {0, 0, 0};
            area.hi_point[p] = {float(width) * MAP_CELL_SIZE, 10, float(height) * MAP_CELL_SIZE};
        }
    }
    ~test_area() { free_pmap(area.map); }

    void block(int32_t x0, int32_t y0, int32_t x1, int32_t y1)
    {
        for (int32_t y = y0; y <= y1; ++y)
            for (int32_t x = x0; x <= x1; ++x)
                pmap_set_cell(area.map, x, y, 0);
    }

    std::vector<path_point> path(int32_t x0, int32_t y0, int32_t x1, int32_t y1, bool simplify,
                                 int32_t capacity = 100, int32_t m = 1)
    {
        std::vector<path_point> points(size_t(capacity) + 1, path_point{-1, -1});
        int32_t count = -1;
        if (map_find_path(&area, m, x0, y0, x1, y1, points.data(), capacity, &count, simplify) != 0)
            return {};
        points.resize(size_t(count));
        return points;
    }
};

std::vector<std::pair<int, int>> as_pairs(const std::vector<path_point>& p)
{
    std::vector<std::pair<int, int>> out;
    for (const path_point& q : p)
        out.emplace_back(q.x, q.y);
    return out;
}

using pairs = std::vector<std::pair<int, int>>;

TEST(offset_tables, spiral_and_disc_run_outwards_from_the_centre)
{
    EXPECT_EQ(spiral_count_within(0), 1);
    EXPECT_EQ(spiral_count_within(1), 5);
    EXPECT_EQ(spiral_count_within(2), 9);
    EXPECT_EQ(spiral_count_within(1000), SPIRAL_COUNT);
    const spiral_offset centre = map_spiral_offset(0);
    EXPECT_EQ(centre.dx, 0);
    EXPECT_EQ(centre.dy, 0);
    for (int32_t i = 1; i < SPIRAL_COUNT; ++i)
        ASSERT_LE(map_spiral_offset(i - 1).dist2, map_spiral_offset(i).dist2) << i;
    const disc_table& disc = map_disc();
    EXPECT_EQ(disc[0].dx, 0);
    EXPECT_EQ(disc[0].dy, 0);
    for (size_t i = 1; i < disc.size(); ++i)
        ASSERT_LE(disc[i - 1].dist2, disc[i].dist2) << i;
}

TEST(map_line_blocked, gives_back_the_first_blocked_cell_of_the_walk)
{
    test_area t(20, 10);
    t.block(5, 0, 5, 9);
    pmap_set_cell(t.area.map, 12, 3, 2);  // free for planes up to 2 only
    struct line_case {
        int x0, y0, x1, y1, m;
        int blocked, hx, hy;
    };
    const line_case cases[] = {
        {0, 0, 4, 9, 1, 0, 0, 0},     // beside the wall
        {0, 2, 9, 2, 1, 1, 5, 2},     // across it
        {9, 2, 0, 2, 1, 1, 5, 2},     // the other way
        {5, 5, 5, 5, 1, 1, 5, 5},     // a single blocked cell
        {10, 3, 14, 3, 2, 0, 0, 0},   // plane 2 passes
        {10, 3, 14, 3, 3, 1, 12, 3},  // plane 3 does not
        {15, 5, 25, 5, 1, 1, 20, 5},  // leaves the map: the first cell outside
        {-3, 5, 2, 5, 1, 1, -3, 5},   // starts outside it
    };
    for (const line_case& c : cases) {
        int32_t hx = 0, hy = 0;
        EXPECT_EQ(map_line_blocked(t.area.map, c.m, c.x0, c.y0, c.x1, c.y1, &hx, &hy), c.blocked)
            << c.x0 << "," << c.y0 << " -> " << c.x1 << "," << c.y1;
        if (c.blocked) {
            EXPECT_EQ(hx, c.hx);
            EXPECT_EQ(hy, c.hy);
        }
    }
    // An occupied cell blocks every plane.
    pmap_set_cell(t.area.map, 3, 3, 7 | PMAP_OCCUPIED);
    EXPECT_EQ(map_line_blocked(t.area.map, 1, 0, 3, 4, 3, nullptr, nullptr), 1);
}

TEST(map_find_path, a_wall_gains_one_detour_on_the_nearer_side)
{
    test_area t(40, 40);
    t.block(20, 5, 20, 34);  // free at y 4 (16 steps up) and y 35 (15 steps down)
    EXPECT_EQ(as_pairs(t.path(10, 20, 30, 20, false)), (pairs{{10, 20}, {20, 35}, {30, 20}}));

    test_area even(40, 40);
    even.block(20, 4, 20, 35);  // 16 steps either way: the side of increasing t
    EXPECT_EQ(as_pairs(even.path(10, 20, 30, 20, false)), (pairs{{10, 20}, {20, 36}, {30, 20}}));
}

TEST(map_find_path, simplification_merges_runs_and_takes_shortcuts)
{
    test_area t(40, 40);
    t.block(20, 5, 20, 34);
    const pairs simple = as_pairs(t.path(10, 20, 30, 20, true));
    ASSERT_EQ(simple.size(), 3u);
    EXPECT_EQ(simple.front(), (std::pair{10, 20}));
    EXPECT_EQ(simple.back(), (std::pair{30, 20}));
    // Every leg of the simplified path is free.
    for (size_t i = 1; i < simple.size(); ++i)
        EXPECT_EQ(map_line_blocked(t.area.map, 1, simple[i - 1].first, simple[i - 1].second, simple[i].first,
                                   simple[i].second, nullptr, nullptr),
                  0);

    // Start and end in one cell: the cell twice, kept by simplification.
    EXPECT_EQ(as_pairs(t.path(3, 3, 3, 3, true)), (pairs{{3, 3}, {3, 3}}));
    EXPECT_EQ(as_pairs(t.path(3, 3, 9, 3, true)), (pairs{{3, 3}, {9, 3}}));
}

TEST(map_find_path, fails_on_blocked_ends_outside_points_a_full_path_and_long_searches)
{
    test_area t(40, 40);
    t.block(20, 5, 20, 34);
    EXPECT_TRUE(t.path(10, 20, 20, 20, false).empty());     // end blocked
    EXPECT_TRUE(t.path(20, 20, 10, 20, false).empty());     // start blocked
    EXPECT_TRUE(t.path(10, 20, 40, 20, false).empty());     // end outside
    EXPECT_TRUE(t.path(-1, 20, 10, 20, false).empty());     // start outside
    EXPECT_TRUE(t.path(10, 20, 30, 20, false, 2).empty());  // three points do not fit in two
    EXPECT_EQ(t.path(10, 20, 30, 20, false, 3).size(), 3u);

    // A row of posts 20 cells apart, 31 cells long, each passed by one
    // detour: 19 posts take 51 segment tests or fewer, 20 take more (the
    // search finds that path when it is not bounded).
    auto posts = [](int count) {
        test_area c(20 * count + 40, 60);
        for (int i = 1; i <= count; ++i)
            c.block(20 * i, 15, 20 * i, 45);
        return !c.path(0, 30, 20 * count + 20, 30, false, 1000).empty();
    };
    EXPECT_TRUE(posts(19));
    EXPECT_FALSE(posts(20));
}

TEST(map_find_path, a_wall_closed_on_both_sides_has_no_path)
{
    test_area t(40, 40);
    t.block(20, 0, 20, 39);
    EXPECT_TRUE(t.path(10, 20, 30, 20, false).empty());
}

class map_cells : public actors_test {};

TEST_F(map_cells, points_round_to_cells_and_search_nearby_free_cells)
{
    test_area t(40, 40);
    int32_t cell[2] = {-5, -5}, raw[2], dist2;
    // Halfway between cells 2 and 3 (x) and exactly on cell 4 (z).
    vec3 p{0.375f, 0.5f, 0.6f};
    EXPECT_EQ(map_point_to_cell(&t.area, 1, &p, cell, nullptr, 0, &dist2, raw), 0);
    EXPECT_EQ(cell[0], 3);
    EXPECT_EQ(cell[1], 4);
    EXPECT_EQ(dist2, 0);

    vec3 back;
    map_cell_to_point(&t.area, 3, 4, &back);
    EXPECT_NEAR(back.x, 0.45f, 1e-6);
    EXPECT_NEAR(back.z, 0.6f, 1e-6);

    // A blocked cell: only the search finds the free cell next to it.
    t.block(0, 0, 3, 39);
    EXPECT_EQ(map_point_to_cell(&t.area, 1, &p, cell, nullptr, 0, &dist2, raw), 1);
    EXPECT_EQ(raw[0], 3);
    EXPECT_EQ(dist2, -1);
    EXPECT_EQ(map_point_to_cell(&t.area, 1, &p, cell, nullptr, 1, &dist2, raw), 0);
    EXPECT_EQ(cell[0], 4);
    EXPECT_EQ(cell[1], 4);
    EXPECT_EQ(dist2, 1);

    // Outside the margins, or too far outside the map to search.
    const vec3 margins{0.1f, 0.1f, 0.1f};
    vec3 far_left{-1, 0.5f, 0.6f};
    EXPECT_EQ(map_point_to_cell(&t.area, 1, &far_left, cell, &margins, 1, nullptr, nullptr), 1);
    vec3 beyond{-1.65f, 0.5f, 0.6f};  // 11 cells left of the map
    EXPECT_EQ(map_point_to_cell(&t.area, 1, &beyond, cell, nullptr, 1, nullptr, nullptr), 1);
}

TEST(map_free_distance, runs_to_the_target_or_the_first_blocked_cell)
{
    test_area t(40, 40);
    const int32_t from[2] = {10, 10};
    // Heading 0 runs towards -y: 1.5 units are 10 cells.
    EXPECT_NEAR(map_free_distance(&t.area, 1, from, from, 0, 1.5f), 1.5f, 1e-4);
    t.block(10, 5, 10, 5);
    EXPECT_NEAR(map_free_distance(&t.area, 1, from, from, 0, 1.5f), 0.75f, 1e-4);
    // Blocked right next to a cell that is not the reference: nothing free.
    const int32_t near[2] = {10, 6};
    EXPECT_EQ(map_free_distance(&t.area, 1, near, from, 0, 1.5f), 0.0f);
    // Heading pi/2 runs towards +x.
    EXPECT_NEAR(map_free_distance(&t.area, 1, from, from, float(M_PI / 2), 0.31f), 0.3f, 1e-4);
}

TEST(map_blocked_near, looks_at_the_first_spiral_cells_only)
{
    test_area t(40, 40);
    const int32_t c[2] = {10, 10};
    t.block(12, 10, 12, 10);  // squared distance 4
    EXPECT_EQ(map_blocked_near(&t.area, 1, c, spiral_count_within(2)), 0);
    EXPECT_EQ(map_blocked_near(&t.area, 1, c, spiral_count_within(4)), 1);
    // Cells outside the map are skipped.
    const int32_t corner[2] = {0, 0};
    EXPECT_EQ(map_blocked_near(&t.area, 1, corner, spiral_count_within(2)), 0);
}

TEST(map_random_free_cell, finds_a_free_cell_or_falls_back_to_the_origin)
{
    test_area t(4, 4, 0);
    t.area.org_cell[0] = 2;
    t.area.org_cell[1] = 1;
    int32_t c[2];
    random_seed(7);
    EXPECT_EQ(map_random_free_cell(&t.area, 1, c), 0);
    EXPECT_EQ(c[0], 2);
    EXPECT_EQ(c[1], 1);
    for (int32_t x = 0; x < 4; ++x)
        pmap_set_cell(t.area.map, x, 2, 1);
    EXPECT_EQ(map_random_free_cell(&t.area, 1, c), 1);
    EXPECT_EQ(c[1], 2);
}

TEST(map_far_cells, cells_far_from_the_map_are_outside_it)
{
    // Origin cells at the ends of the int32 range, as a header may give.
    test_area t(10, 10);
    t.area.org_cell[0] = INT32_MAX;
    t.area.org_cell[1] = INT32_MIN;
    vec3 p;
    map_cell_to_point(&t.area, 0, 9, &p);
    EXPECT_LT(p.x, -1e8f);
    EXPECT_GT(p.z, 1e8f);
    EXPECT_EQ(map_blocked_near(&t.area, 1, t.area.org_cell, SPIRAL_COUNT), 0);
    int32_t c[2];
    random_seed(3);
    t.block(0, 0, 9, 9);
    EXPECT_EQ(map_random_free_cell(&t.area, 1, c), 0);
    map_mark_disc(t.area.map, c[0], c[1], 1.0f, 1);
    const int32_t from[2] = {5, 5};
    EXPECT_FLOAT_EQ(map_free_distance(&t.area, 1, from, c, 0, 1.0f),
                    float(std::hypot(5.0 - INT32_MAX, 5.0 - INT32_MIN) * MAP_CELL_SIZE));
    path_point points[4];
    int32_t count;
    EXPECT_EQ(map_find_path(&t.area, 1, 0, 0, c[0], c[1], points, 4, &count, 1), 1);
}

TEST(map_mark_disc, marks_and_clears_the_cells_of_a_disc)
{
    test_area t(10, 10, 3);
    auto marked = [&] {
        int n = 0;
        for (int32_t y = 0; y < 10; ++y)
            for (int32_t x = 0; x < 10; ++x)
                n += (pmap_get_cell(t.area.map, x, y) & PMAP_OCCUPIED) ? 1 : 0;
        return n;
    };
    map_mark_disc(t.area.map, 5, 5, 0.15f, 1);
    EXPECT_EQ(marked(), 1);
    map_mark_disc(t.area.map, 5, 5, 0.3f, 1);  // squared distances 0, 1, 2
    EXPECT_EQ(marked(), 9);
    EXPECT_EQ(pmap_get_cell(t.area.map, 4, 4), 3 | PMAP_OCCUPIED);
    map_mark_disc(t.area.map, 0, 0, 0.3f, 1);  // clipped at the corner
    EXPECT_EQ(marked(), 13);
    map_mark_disc(t.area.map, 5, 5, 100.0f, 0);  // at most the whole table
    map_mark_disc(t.area.map, 0, 0, 0.3f, 0);
    EXPECT_EQ(marked(), 0);
    EXPECT_EQ(pmap_get_cell(t.area.map, 4, 4), 3);
}

}  // namespace
