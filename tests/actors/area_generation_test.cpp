// Area generation on small rooms made here (a flat floor with walls, a
// step down, a low ceiling, two rooms), and the map manager's index:
// areas loaded, regenerated when stale, and the index's errors.
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "actors/actors_state.h"
#include "actors/pathfind/generate.h"
#include "actors/pathfind/mapman.h"
#include "graphics/video/vidsys.h"
#include "graphics/video/vidsys_state.h"
#include "platform/common/vidman.h"
#include "tests/actors/actors_fixture.h"
#include "tests/support/exit_trap.h"
#include "tests/support/fake_platform/fake_platform.h"
#include "tools/writers/asset_writers.h"
#include "world/physics/room_physics.h"
#include "world/rooms/room.h"
#include "world/world.h"

namespace {

enum open_side : unsigned { OPEN_NONE = 0, OPEN_E = 1, OPEN_W = 2 };

struct quad {
    vec3 p0, p1, p2, p3, facing;
};

class area_generation : public actors_test {
protected:
    void SetUp() override
    {
        actors_test::SetUp();
        actors_state.mapman_progress_shown = 0;
    }

    void TearDown() override
    {
        mapman_free_areas();
        for (mapman_area* a : generated_)
            mapman_area_free(a);
        actors_test::TearDown();
    }

    // A box room seen from inside, without the walls of its open sides,
    // with extra faces (risers, lintels, floor pieces) on its box planes.
    room* make_room(const char* name, vec3 low, vec3 high, unsigned open, const std::vector<quad>& extra = {},
                    bool whole_floor = true)
    {
        vrx_object o;
        o.name = name;
        auto add = [&](vec3 a, vec3 b, vec3 c, vec3 d, vec3 facing) { vrx_add_quad(o, a, b, c, d, facing); };
        const vec3 l = low, h = high;
        if (whole_floor)
            add({l.x, l.y, l.z}, {h.x, l.y, l.z}, {h.x, l.y, h.z}, {l.x, l.y, h.z}, {0, 1, 0});
        add({l.x, h.y, l.z}, {h.x, h.y, l.z}, {h.x, h.y, h.z}, {l.x, h.y, h.z}, {0, -1, 0});
        add({l.x, l.y, l.z}, {h.x, l.y, l.z}, {h.x, h.y, l.z}, {l.x, h.y, l.z}, {0, 0, 1});
        add({l.x, l.y, h.z}, {h.x, l.y, h.z}, {h.x, h.y, h.z}, {l.x, h.y, h.z}, {0, 0, -1});
        if (!(open & OPEN_E))
            add({h.x, l.y, l.z}, {h.x, h.y, l.z}, {h.x, h.y, h.z}, {h.x, l.y, h.z}, {-1, 0, 0});
        if (!(open & OPEN_W))
            add({l.x, l.y, l.z}, {l.x, h.y, l.z}, {l.x, h.y, h.z}, {l.x, l.y, h.z}, {1, 0, 0});
        for (const quad& q : extra)
            add(q.p0, q.p1, q.p2, q.p3, q.facing);
        vrx_write_room(std::string(name) + ".VRX", o);

        room* r = room_alloc();
        std::snprintf(r->name, sizeof r->name, "%s", name);
        r->sound = -1;
        r->physics = new room_physics;
        room_physics_init(r->physics);
        room_load_geometry(r, {0, 0, 0});
        room* last = world.room_list;
        while (last->next)
            last = last->next;
        last->next = r;
        return r;
    }

    static void link_east_west(room* west, room* east)
    {
        west->links[SIDE_E] = east;
        east->links[SIDE_W] = west;
    }

    mapman_area* generate(const char* name, vec3 start, std::vector<room*> rooms)
    {
        mapman_area* a = generate_area(name, &start, int32_t(rooms.size()), rooms.data());
        if (a)
            generated_.push_back(a);
        return a;
    }

    // The cell value k cells east of the origin cell, on its row; 0 past
    // the map's edge.
    static int east_of_origin(const mapman_area* a, int k)
    {
        const int32_t x = a->org_cell[0] + k, y = a->org_cell[1];
        return pmap_inside(a->map, x, y) ? pmap_get_cell(a->map, x, y) : 0;
    }

    std::vector<mapman_area*> generated_;
};

TEST_F(area_generation, a_flat_room_nests_the_larger_planes_inside_the_smaller)
{
    // ROOMA: floor 0, ceiling 10, walls at x and z = +-10.
    mapman_area* a = generate("FLAT", {0, 1, 0}, {room_});
    ASSERT_NE(a, nullptr);
    EXPECT_FLOAT_EQ(a->org_point.y, 0.5f);
    EXPECT_FLOAT_EQ(a->ground_dist, 0.5f);
    EXPECT_EQ(a->num_planes, 7);
    EXPECT_FLOAT_EQ(a->wall_dist[6], 2.0f);
    EXPECT_EQ(a->hole_dilation[6], 10);
    EXPECT_FLOAT_EQ(a->lo_point[0].y, 0.0f);
    EXPECT_FLOAT_EQ(a->hi_point[0].y, 10.0f);
    // Cells k east of the origin lie 10 - 0.15 k from the east wall; a
    // plane reaches a cell farther than its wall distance from the wall.
    struct at {
        int k;
        int value;
    };
    for (const at& c : {at{0, 7}, at{50, 7}, at{57, 4}, at{61, 2}, at{62, 1}, at{63, 1}, at{64, 0}})
        EXPECT_EQ(east_of_origin(a, c.k), c.value) << "k = " << c.k;
    EXPECT_FLOAT_EQ(a->lo_point[0].x, -9.45f);
    EXPECT_FLOAT_EQ(a->hi_point[6].z, 7.95f);
    // Ten empty cells on every side.
    EXPECT_EQ(a->map->width, 63 + 63 + 1 + 20);
    EXPECT_EQ(a->org_cell[0], 73);
    EXPECT_EQ(a->lo_cell[0][0], 10);
    EXPECT_EQ(a->hi_cell[0][1], 136);
    for (int32_t x = 0; x < a->map->width; ++x) {
        EXPECT_EQ(pmap_get_cell(a->map, x, 9), 0);
        EXPECT_EQ(pmap_get_cell(a->map, 9, x), 0);
    }
    EXPECT_EQ(pmap_get_cell(a->map, 10, a->org_cell[1]), 1);
}

TEST_F(area_generation, a_step_down_is_a_hole_widened_by_each_planes_dilation)
{
    room* upper = make_room("STEPA", {100, 0, -4}, {105, 4, 4}, OPEN_E);
    room* lower = make_room("STEPB", {105, -0.3f, -4}, {110, 4, 4}, OPEN_W,
                            {{{105, -0.3f, -4}, {105, 0, -4}, {105, 0, 4}, {105, -0.3f, 4}, {1, 0, 0}}});
    link_east_west(upper, lower);
    mapman_area* a = generate("STEP", {102.5f, 1, 0}, {upper, lower});
    ASSERT_NE(a, nullptr);
    // The cell 17 east (x = 105.05) stands over the lower floor: a hole,
    // widened by 4 cells on plane 0, by 5 on plane 1, ... by 10 on plane 6.
    for (int k = 6; k <= 12; ++k)
        EXPECT_EQ(east_of_origin(a, k), 17 - k - 4) << "k = " << k;
    for (int k = 13; k <= 20; ++k)
        EXPECT_EQ(east_of_origin(a, k), 0) << "k = " << k;
    // The lower room was never reached: its bounds keep the empty value,
    // shifted with the others.
    const uint32_t x0 = uint32_t(256 - a->org_cell[0]);
    EXPECT_EQ(a->room_lo_cell[1][0][0], int32_t(uint32_t(INT32_MAX) - x0));
}

TEST_F(area_generation, a_hole_in_the_floor_is_widened_by_each_planes_dilation)
{
    // The floor of x 500..510, z -5..5 without the rectangle x 505..506, z -1..1.
    const quad floor_pieces[] = {
        {{500, 0, -5}, {510, 0, -5}, {510, 0, -1}, {500, 0, -1}, {0, 1, 0}},
        {{500, 0, 1}, {510, 0, 1}, {510, 0, 5}, {500, 0, 5}, {0, 1, 0}},
        {{500, 0, -1}, {505, 0, -1}, {505, 0, 1}, {500, 0, 1}, {0, 1, 0}},
        {{506, 0, -1}, {510, 0, -1}, {510, 0, 1}, {506, 0, 1}, {0, 1, 0}},
    };
    room* r = make_room("HOLE", {500, 0, -5}, {510, 4, 5}, OPEN_NONE,
                        std::vector<quad>(std::begin(floor_pieces), std::end(floor_pieces)), false);
    mapman_area* a = generate("HOLE", {502, 0.5f, 0}, {r});
    ASSERT_NE(a, nullptr);
    // Cells 21 to 26 east (x 505.15 .. 505.9) stand over the hole; plane 0
    // loses 4 more cells before it, plane 1 five.
    EXPECT_EQ(east_of_origin(a, 15), 2);
    EXPECT_EQ(east_of_origin(a, 16), 1);
    for (int k = 17; k <= 30; ++k)
        EXPECT_EQ(east_of_origin(a, k), 0) << "k = " << k;
    EXPECT_EQ(east_of_origin(a, 31), 1);  // x 506.65, 4 cells past the hole
}

TEST_F(area_generation, a_low_ceiling_stops_the_fill)
{
    room* hall = make_room("LOWA", {200, 0, -4}, {205, 4, 4}, OPEN_E,
                           {{{205, 0.9f, -4}, {205, 4, -4}, {205, 4, 4}, {205, 0.9f, 4}, {-1, 0, 0}}});
    room* crawl = make_room("LOWB", {205, 0, -4}, {210, 0.9f, 4}, OPEN_W);
    link_east_west(hall, crawl);
    mapman_area* a = generate("LOW", {202.5f, 1, 0}, {hall, crawl});
    ASSERT_NE(a, nullptr);
    EXPECT_GT(east_of_origin(a, 10), 0);
    for (int k = 17; k <= 40; ++k)
        EXPECT_EQ(east_of_origin(a, k), 0) << "k = " << k;
}

TEST_F(area_generation, the_fill_crosses_into_listed_rooms_only)
{
    room* west = make_room("TWOA", {300, 0, -4}, {305, 4, 4}, OPEN_E);
    room* east = make_room("TWOB", {305, 0, -4}, {310, 4, 4}, OPEN_W);
    link_east_west(west, east);
    mapman_area* both = generate("TWO", {302.5f, 1, 0}, {west, east});
    ASSERT_NE(both, nullptr);
    EXPECT_EQ(east_of_origin(both, 17), 7);  // x = 305.05, the east room
    EXPECT_EQ(east_of_origin(both, 46), 1);  // 0.6 from the east wall
    // The east room's bounds of plane 0 start at its first column.
    EXPECT_EQ(both->room_lo_cell[1][0][0], both->org_cell[0] + 17);
    EXPECT_FLOAT_EQ(both->room_lo_point[1][0].x, 305.05f);

    mapman_area* one = generate("ONE", {302.5f, 1, 0}, {west});
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(east_of_origin(one, 16), 7);
    EXPECT_EQ(east_of_origin(one, 17), 0);

    // A start point in a room the area does not list: nothing is walkable.
    EXPECT_EQ(generate("NONE", {307.5f, 1, 0}, {west}), nullptr);
}

// ---- The index ------------------------------------------------------------

class area_index : public area_generation {
protected:
    void SetUp() override
    {
        area_generation::SetUp();
        tiny_ = make_room("TINY", {400, 0, -1}, {402, 3, 1}, OPEN_NONE);
    }

    static void write_index(const std::string& text)
    {
        std::ofstream out("LEVEL.idx", std::ios::binary);
        out << text;
    }

    // The log of one run of the manager over LEVEL.idx.
    static std::string run(int regenerate_all = 0)
    {
        testing::internal::CaptureStdout();
        mapman_generate_areas_of("LEVEL", regenerate_all);
        return testing::internal::GetCapturedStdout();
    }

    static bool has(const std::string& log, const std::string& line)
    {
        return log.find(line) != std::string::npos;
    }

    static std::string file_text(const char* path)
    {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }

    room* tiny_ = nullptr;
};

TEST_F(area_index, areas_are_generated_once_then_loaded_from_their_files)
{
    // The start point 0.5 above the floor is where the area's origin lies,
    // so the files written match the line.
    write_index("# areas\r\nsmall 401 0.5 0 : tiny\r\n");
    std::string log = run();
    EXPECT_TRUE(has(log, "mapman_generate_areas: Can't load area 'SMALL', generating")) << log;
    ASSERT_EQ(mapman_area_count(), 1);
    EXPECT_EQ(mapman_areas_loaded(), 1);
    const std::string header = file_text("SMALL.hdr");
    EXPECT_EQ(header.rfind("version: 5\r\narea_name: SMALL\r\n", 0), 0u) << header;
    const std::string cells = file_text("SMALL.map");
    const mapman_area* generated = mapman_area_get(0);
    EXPECT_EQ(cells.size(), generated->map->cells.size());

    log = run();
    EXPECT_TRUE(has(log, "mapman_generate_areas: Loaded area 'SMALL'")) << log;
    ASSERT_EQ(mapman_area_count(), 1);
    const mapman_area* loaded = mapman_area_get(0);
    EXPECT_EQ(loaded->rooms[0], tiny_);
    EXPECT_EQ(std::string(loaded->map->cells.begin(), loaded->map->cells.end()), cells);

    mapman_free_areas();
    EXPECT_EQ(mapman_areas_loaded(), 0);
}

TEST_F(area_index, stale_areas_are_generated_again)
{
    room* second = make_room("TINY2", {402, 0, -1}, {404, 3, 1}, OPEN_NONE);
    (void)second;
    write_index("SMALL 401 0.5 0 : TINY TINY2\r\n");
    run();
    EXPECT_TRUE(has(run(), "Loaded area 'SMALL'"));
    struct stale_case {
        const char* what;
        const char* index;
    };
    const stale_case cases[] = {
        {"rooms in another order", "SMALL 401 0.5 0 : TINY2 TINY\r\n"},
        {"a room fewer", "SMALL 401 0.5 0 : TINY\r\n"},
        // Its origin stays 0.5 above the floor, so this line never matches.
        {"start moved by 0.001 in y", "SMALL 401 0.501 0 : TINY\r\n"},
    };
    for (const stale_case& c : cases) {
        write_index(c.index);
        const std::string log = run();
        EXPECT_TRUE(has(log, "mapman_generate_areas: Area 'SMALL' changed, regenerating")) << c.what << log;
    }
    write_index("SMALL 401 0.5 0 : TINY\r\n");
    run();

    // A version-4 header is refused, and the area written again as version 5.
    std::string header = file_text("SMALL.hdr");
    header.replace(0, 10, "version: 4");
    std::ofstream("SMALL.hdr", std::ios::binary) << header;
    const std::string log = run();
    EXPECT_TRUE(has(log, "mapman_read_area: Refusing to load 'SMALL', outdated version")) << log;
    EXPECT_TRUE(has(log, "Can't load area 'SMALL', generating")) << log;
    EXPECT_EQ(file_text("SMALL.hdr").rfind("version: 5\r\n", 0), 0u);

    // Regenerating everything ignores good files too.
    EXPECT_TRUE(has(run(1), "Can't load area 'SMALL', generating"));
}

TEST_F(area_index, names_of_any_characters_but_separators_name_their_files)
{
    write_index("a-1 401 0.5 0 : TINY\r\nB.2 401 0.5 0 : TINY\r\n");
    std::string log = run();
    EXPECT_TRUE(has(log, "Can't load area 'A-1', generating")) << log;
    EXPECT_EQ(file_text("A-1.hdr").rfind("version: 5\r\narea_name: A-1\r\n", 0), 0u);
    EXPECT_TRUE(std::filesystem::exists("B.2.map"));
    log = run();
    EXPECT_TRUE(has(log, "Loaded area 'A-1'")) << log;
    EXPECT_TRUE(has(log, "Loaded area 'B.2'")) << log;
    ASSERT_EQ(mapman_area_count(), 2);
}

TEST_F(area_index, a_blank_line_ends_the_index)
{
    write_index("ONE 401 1 0 : TINY\r\n\r\nTWO 401 1 0 : TINY\r\n");
    run();
    ASSERT_EQ(mapman_area_count(), 1);
    EXPECT_STREQ(mapman_area_get(0)->name, "ONE");
    EXPECT_FALSE(std::filesystem::exists("TWO.hdr"));
}

TEST_F(area_index, index_errors_are_fatal)
{
    struct index_case {
        std::string index;
        std::string message;
    };
    const index_case cases[] = {
        // Each names the index file and the line, comments counted.
        {"# areas\r\nSMALL 401 1 : TINY\r\n",
         "mapman_generate_areas: Invalid line: 'SMALL 401 1 : TINY'!\nfile LEVEL.idx line 2"},
        // A damaged line is quoted with its unprintable bytes escaped.
        {"SM\x1b[2JALL 401 1 : TINY\r\n",
         "mapman_generate_areas: Invalid line: 'SM\\x1b[2JALL 401 1 : TINY'!\nfile LEVEL.idx line 1"},
        {"SMALL 401 1 0 : TINY, NO\x9bWHERE\r\n",
         "mapman_generate_areas: Unable to find room 'NO\\x9bWHERE'!\nfile LEVEL.idx line 1"},
        {"SMALL 401 1 0 TINY\r\n",
         "mapman_generate_areas: Missing colon, line: 'SMALL 401 1 0 TINY'!\nfile LEVEL.idx line 1"},
        {"SMALL 401 1 0 :\r\n",
         "mapman_generate_areas: No rooms specified, line: 'SMALL 401 1 0 :'!\nfile LEVEL.idx line 1"},
        {"SMALL 401 1 0 : TINY, NOWHERE\r\n",
         "mapman_generate_areas: Unable to find room 'NOWHERE'!\nfile LEVEL.idx line 1"},
        {"SMALL 401 1 0 : TINY,TINY,TINY,TINY,TINY,TINY,TINY,TINY,TINY\r\n",
         "mapman_generate_areas: Increase MAX_ROOM_LIST_SIZE!\nfile LEVEL.idx line 1"},
        {"..\\X 401 1 0 : TINY\r\n", "mapman_generate_areas: Invalid area name '..\\X'!\nfile LEVEL.idx line 1"},
        {"A/B 401 1 0 : TINY\r\n", "mapman_generate_areas: Invalid area name 'A/B'!\nfile LEVEL.idx line 1"},
        {"TOOLONGNAME 401 1 0 : TINY\r\n",
         "mapman_generate_areas: Invalid area name 'TOOLONGNAME'!\nfile LEVEL.idx line 1"},
        {"AWAY 500 1 0 : TINY\r\n",
         "mapman_generate_areas: Empty area, line: 'AWAY 500 1 0 : TINY'!\nfile LEVEL.idx line 1"},
        // Every line is read whole: a comment to its end, each line at the
        // number an editor shows, a line longer than 255 characters
        // refused at its own line.
        {"# " + std::string(600, 'X') + "\r\nSMALL 401 1 : TINY\r\n",
         "mapman_generate_areas: Invalid line: 'SMALL 401 1 : TINY'!\nfile LEVEL.idx line 2"},
        {"# areas\r\nSMALL 401 1 0 : TINY" + std::string(300, ' ') + ", NOWHERE\r\n",
         "ERROR: a line longer than 255 characters\nfile LEVEL.idx line 2"},
        {"SMALL 401 1 0 : TI" + std::string(1, '\0') + "NY\r\n",
         "ERROR: a NUL byte in the line \"SMALL 401 1 0 : TI\\x00NY\"\nfile LEVEL.idx line 1"},
    };
    for (const index_case& c : cases) {
        write_index(c.index);
        testing::internal::CaptureStdout();
        EXPECT_FATAL(mapman_generate_areas_of("LEVEL", AREAS_AS_STORED), c.message);
        testing::internal::GetCapturedStdout();
    }
}

TEST_F(area_index, generation_shows_its_progress_on_the_game_screen)
{
    video_stand_in_reset();
    vidsys_reset();
    vidsys_init_screen(320, 200, 256, 0);
    actors_state.mapman_progress_shown = 1;
    write_index("SHOWN 401 0.5 0 : TINY\r\n");
    run();
    actors_state.mapman_progress_shown = 0;
    ASSERT_EQ(mapman_area_count(), 1);
    int modes_set = 0, flips = 0;
    for (const std::string& call : video_stand_in_state.log) {
        modes_set += call.rfind("set_graphics", 0) == 0 ? 1 : 0;
        flips += call.find("flip") != std::string::npos && call.rfind("set_graphics", 0) != 0 ? 1 : 0;
    }
    EXPECT_EQ(modes_set, 1);
    EXPECT_GT(flips, 7);  // a line per plane at least
    // The progress line is blank again at the end.
    const uint8_t black = uint8_t(vidman_rgb_to_pixel(0, 0, 0));
    for (int x = 0; x < 320; ++x)
        ASSERT_EQ(video_stand_in_state.screen[size_t(x)], black) << x;
    vidman_shutdown();
    vidsys_reset();
}

TEST_F(area_index, the_twenty_fifth_area_is_fatal)
{
    std::string index;
    for (int i = 1; i <= 25; ++i)
        index += "A" + std::to_string(i) + " 401 1 0 : TINY\r\n";
    write_index(index);
    testing::internal::CaptureStdout();
    EXPECT_FATAL(mapman_generate_areas_of("LEVEL", AREAS_AS_STORED),
                 "mapman_generate_areas: Increase MAX_AREA_LIST_SIZE!\nfile LEVEL.idx line 25");
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(mapman_area_count(), 24);
}

TEST_F(area_index, areas_are_found_by_point)
{
    room* second = make_room("FAR", {410, 0, -1}, {412, 3, 1}, OPEN_NONE);
    (void)second;
    write_index("NEAR 401 1 0 : TINY\r\nFAR 411 1 0 : FAR\r\n");
    run();
    ASSERT_EQ(mapman_area_count(), 2);
    mapman_area* near_area = mapman_area_get(0);
    mapman_area* far_area = mapman_area_get(1);
    const vec3 margins{2, 0.4f, 2};
    int32_t cell[2], raw[2], dist2;
    vec3 p{411, 0.5f, 0};
    EXPECT_EQ(mapman_find_area(&p, &margins, 1, cell, nullptr, 1, &dist2, raw), far_area);
    EXPECT_EQ(dist2, 0);
    vec3 q;
    map_cell_to_point(far_area, cell[0], cell[1], &q);
    EXPECT_NEAR(q.x, 411, 0.08);
    // The preferred area is taken when the point qualifies there.
    p = {401, 0.5f, 0};
    EXPECT_EQ(mapman_find_area(&p, &margins, 1, cell, far_area, 1, &dist2, raw), near_area);
    // Too high above the grid.
    p = {401, 1.5f, 0};
    EXPECT_EQ(mapman_find_area(&p, &margins, 1, cell, nullptr, 1, &dist2, raw), nullptr);
}

}  // namespace
