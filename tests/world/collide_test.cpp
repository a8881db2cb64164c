// Contacts of spheres with room meshes and collision triangles, the ray
// cast through rooms, and surface files.
#include <cmath>
#include <cstdio>
#include <cstring>

#include <gtest/gtest.h>

#include "core/resource.h"
#include "graphics/models/model.h"
#include "graphics/models/model_arena.h"
#include "graphics/models/vrx_reader.h"
#include "graphics/textures/textures.h"
#include "tests/support/exit_trap.h"
#include "tests/support/test_resources.h"
#include "tests/world/world_fixture.h"
#include "world/physics/collide_mesh.h"
#include "core/collision/collide_tris.h"
#include "world/physics/physics.h"
#include "world/physics/shape.h"
#include "world/physics/surfaces.h"
#include "world/rooms/room.h"

namespace {

constexpr float NO_HIT = 1e37f;

// The right triangle (0, 0), (4, 0), (0, 4) of one plane.
collide_tri make_tri()
{
    collide_tri_set set;
    collide_tris_alloc(&set, 1);
    const float v[3][2] = {{0, 0}, {4, 0}, {0, 4}};
    collide_tri_build(&set, v, 0, nullptr, 1);
    return set.tris[0];
}

TEST(collide_tri_circle, face_edge_and_corner_points)
{
    struct circle_case {
        const char* what;
        float q[2];
        float r;
        int linked_edge;  // -1 none; else the edge given a neighbour
        bool hit;
        float point[2];
    };
    const circle_case cases[] = {
        {"inside", {1, 1}, 0.5f, -1, true, {1, 1}},
        {"beside the bottom edge", {2, -0.3f}, 0.5f, -1, true, {2, 0}},
        {"too far from the edge", {2, -0.6f}, 0.5f, -1, false, {0, 0}},
        {"beside a linked edge", {2, -0.3f}, 0.5f, 0, false, {0, 0}},
        {"inside next to a linked edge", {2, 0.3f}, 0.5f, 0, true, {2, 0.3f}},
        {"at the right-angle corner", {-0.3f, -0.3f}, 0.5f, -1, true, {0, 0}},
        {"corner with one linked edge", {-0.3f, -0.3f}, 0.5f, 0, true, {0, 0}},
        {"corner out of reach", {-0.4f, -0.4f}, 0.5f, -1, false, {0, 0}},
    };
    for (const circle_case& c : cases) {
        collide_tri tri = make_tri();
        collide_tri_edge other{};
        if (c.linked_edge >= 0) {
            // Find the stored edge along y = 0 (the build may reorder corners).
            for (collide_tri_edge& e : tri.edges)
                if (std::fabs(e.start[1]) < 1e-6f && std::fabs(e.dir[1]) < 1e-6f)
                    e.neighbour = &other;
        }
        float p[2] = {0, 0};
        bool hit = collide_tri_circle(p, &tri, c.q, c.r);
        EXPECT_EQ(hit, c.hit) << c.what;
        if (hit && c.hit) {
            EXPECT_NEAR(p[0], c.point[0], 1e-5) << c.what;
            EXPECT_NEAR(p[1], c.point[1], 1e-5) << c.what;
        }
    }
}

TEST(collide_tri_circle, a_corner_between_two_linked_edges_gives_nothing)
{
    collide_tri tri = make_tri();
    collide_tri_edge other{};
    for (collide_tri_edge& e : tri.edges)
        e.neighbour = &other;
    float p[2];
    const float q[2] = {-0.3f, -0.3f};
    EXPECT_FALSE(collide_tri_circle(p, &tri, q, 0.5f));
}

TEST(collide_tri_circle, an_edge_of_no_length_bounds_nothing)
{
    collide_tri_set set;
    collide_tris_alloc(&set, 1);
    const float v[3][2] = {{0, 0}, {4, 0}, {4, 0}};
    collide_tri_build(&set, v, 0, nullptr, 1);
    float p[2] = {0, 0};
    const float q[2] = {2, -0.3f};
    collide_tri_circle(p, &set.tris[0], q, 0.5f);
    EXPECT_FALSE(std::isnan(p[0]));
    EXPECT_FALSE(std::isnan(p[1]));
}

class collide : public world_test {
protected:
    void SetUp() override
    {
        world_test::SetUp();
        model_arena_init(model_arena_capacity(0));
        clump_registry_clear();
        model_cache_reset();
    }

    void TearDown() override
    {
        world_test::TearDown();
        model_cache_free_all();
        clump_registry_clear();
        model_arena_free();
    }

    room* load(const char* name, vec3 origin)
    {
        room* r = add_room(name, {0, 0, 0}, {0, 0, 0});
        room_load_geometry(r, origin);
        return r;
    }

    // A room with the given box whose mesh is a 2 x 1 x 2 box (ROOMX.VRX)
    // standing at the origin given.
    room* hall_with_block(vec3 low, vec3 high, vec3 block)
    {
        room* r = add_room("HALL", low, high);
        vec3 lo;
        vec3 hi;
        r->mesh = room_mesh_get(&lo, &hi, "ROOMX", &block);
        return r;
    }

    contact_list touch(room* r, vec3 centre, float radius)
    {
        collision_shape s;
        shape_init_sphere(&s, centre, radius);
        contact_list list{};
        phys_collide_room(&list, &s, r);
        return list;
    }
};

TEST_F(collide, a_sphere_on_the_floor_touches_its_face_only)
{
    room* r = load("ROOMA", {0, 0, 0});
    // Over the floor's diagonal, off its ends: one face contact, no edge.
    contact_list list = touch(r, {0.1f, 0.4f, 0}, 0.5f);
    ASSERT_EQ(list.count, 1);
    const contact& c = list.contacts[0];
    EXPECT_NEAR(c.normal.y, 1, 1e-6);
    EXPECT_NEAR(c.depth, 0.1f, 1e-5);
    EXPECT_NEAR(c.point.y, 0, 1e-5);
    ASSERT_NE(c.surface, nullptr);
    EXPECT_EQ(c.surface, surface_by_name("DEFAULT"));
    EXPECT_EQ(c.active, 1);
    // Exactly its radius above the floor: no contact.
    EXPECT_EQ(touch(r, {0.1f, 0.5f, 0}, 0.5f).count, 0);
}

TEST_F(collide, a_sphere_in_a_corner_touches_three_walls)
{
    room* r = load("ROOMA", {0, 0, 0});
    // Off the floor's diagonal, which runs through the corner: a point on
    // it would be inside both of its triangles.
    contact_list list = touch(r, {-9.7f, 0.3f, -9.6f}, 0.5f);
    ASSERT_EQ(list.count, 3);
    vec3 sum{0, 0, 0};
    for (int i = 0; i < list.count; ++i) {
        sum.x += list.contacts[i].normal.x;
        sum.y += list.contacts[i].normal.y;
        sum.z += list.contacts[i].normal.z;
    }
    EXPECT_NEAR(sum.x, 1, 1e-5);
    EXPECT_NEAR(sum.y, 1, 1e-5);
    EXPECT_NEAR(sum.z, 1, 1e-5);
}

TEST_F(collide, a_full_contact_list_takes_nothing_more)
{
    room* r = load("ROOMA", {0, 0, 0});
    collision_shape s;
    shape_init_sphere(&s, {-9.7f, 0.3f, -9.7f}, 0.5f);
    contact_list list{};
    list.count = MAX_CONTACTS - 1;
    phys_collide_room(&list, &s, r);
    EXPECT_EQ(list.count, MAX_CONTACTS);
}

TEST_F(collide, line_of_sight_walks_at_most_four_rooms)
{
    // Five rooms of 10 along x; a block stands in the fourth or the fifth.
    for (int block_room : {3, 4}) {
        room* rooms[5];
        for (int i = 0; i < 5; ++i) {
            vec3 low{i * 10.0f, 0, -5};
            vec3 high{i * 10.0f + 10, 10, 5};
            rooms[i] = i == block_room ? hall_with_block(low, high, {i * 10.0f + 5, 0, 0})
                                       : add_room("EMPTY", low, high);
        }
        for (int i = 0; i < 4; ++i) {
            rooms[i]->links[SIDE_E] = rooms[i + 1];
            rooms[i + 1]->links[SIDE_W] = rooms[i];
        }
        float t = line_of_sight({1, 0.5f, 0}, {1, 0, 0});
        if (block_room == 3) {
            // The ray meets the block's far wall, facing it, at x = 36.
            EXPECT_NEAR(t, 35, 1e-3);
        } else {
            EXPECT_EQ(t, NO_HIT);
        }
        for (room* r : rooms)
            r->mesh = nullptr;
        room_list_free();
    }
    EXPECT_EQ(line_of_sight({1000, 0, 0}, {1, 0, 0}), NO_HIT);
}

TEST_F(collide, surfaces_fall_back_to_default)
{
    surface_type* rock = surface_for_texture("rock");
    ASSERT_NE(rock, nullptr);
    EXPECT_FLOAT_EQ(rock->static_friction, 0.9f);
    EXPECT_EQ(surface_for_texture("MARBLE"), surface_by_name("DEFAULT"));
    EXPECT_EQ(surface_for_texture(""), surface_by_name("DEFAULT"));
    surface_type* lava = surface_by_name("lava");
    EXPECT_FLOAT_EQ(lava->health, 0.5f);
    EXPECT_STREQ(lava->death_movie, "DIELAVA");
    EXPECT_EQ(lava->sound, -1);  // sound is off
    EXPECT_EQ(lava->collide, 1);
}

// Surface files written for one case, read from the test's own folder.
class surface_files : public world_test {
protected:
    void write(const char* name, const std::string& text)
    {
        FILE* f = std::fopen(name, "wb");
        std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
    }
    void SetUp() override
    {
        world_test::SetUp();
        resources_from_folders({".", std::string(VURDA_TEST_DATA_DIR) + "/data"});
    }
};

TEST_F(surface_files, a_blank_line_ends_the_file_and_later_names_win)
{
    write("LEVELX.SAT", "#  comment\r\nDEFAULT 1 1 TRUE 0 NULL 1 NULL\r\nMUD 0.3 0.2 false 0 NULL 1 NULL\r\n"
                        "MUD 0.4 0.2 TRUE 0 NULL 1 NULL\r\n   \r\nLATE 1 1 TRUE 0 NULL 1 NULL\r\n");
    write("LEVELX.TSM", "DIRT MUD\r\n");
    surfaces_load("LEVELX");
    EXPECT_FLOAT_EQ(surface_by_name("MUD")->static_friction, 0.4f);
    EXPECT_EQ(surface_for_texture("DIRT"), surface_by_name("MUD"));
    exit_trap trap;
    EXPECT_FATAL(surface_by_name("LATE"), "ERROR: cant find surface type \"LATE\"");
}

TEST_F(surface_files, bad_lines_are_fatal)
{
    struct bad_case {
        std::string sat;
        std::string tsm;
        std::string message;
    };
    const bad_case cases[] = {
        // The file and line of the damage, a comment counted.
        {"# surfaces\r\nDEFAULT 1 1 TRUE 0 NULL 1\r\n", "",
         "ERROR: bad surface definition "
         "[name,statf,kinf,collide,healthp,soundname,soundvol]\nfile LEVELY.sat line 2"},
        {"DEFAULT -1 1 TRUE 0 NULL 1 NULL\r\n", "",
         "ERROR: friction coefficients must be non-negative\nfile LEVELY.sat line 1"},
        {"DEFAULT 1 1 TRUE 0 NULL 1 NULL\r\n", "# the map\r\nDIRT DEFAULT\r\nROCK\r\n",
         "ERROR: bad texture to surface mapping\nfile LEVELY.tsm line 3"},
        {"DEFAULT 1 1 TRUE 0 NULL 1 NULL\r\n", "ROCK GLASS\r\n",
         "ERROR: surface \"GLASS\" not found\nfile LEVELY.tsm line 1"},
        // Every line is read whole: a comment to its end, each line at
        // the number an editor shows, a longer line than 255 characters
        // refused at its own line.
        {"# " + std::string(400, 'X') + "\r\nDEFAULT 1 1 TRUE 0 NULL 1\r\n", "",
         "ERROR: bad surface definition "
         "[name,statf,kinf,collide,healthp,soundname,soundvol]\nfile LEVELY.sat line 2"},
        {"DEFAULT 1 1 TRUE 0 NULL 1 NULL\r\n", "# the map\r\nDIRT" + std::string(300, ' ') + "DEFAULT\r\n",
         "ERROR: a line longer than 255 characters\nfile LEVELY.tsm line 2"},
        {"DEFAULT 1 1 TRUE 0 NULL 1 NU" + std::string(1, '\0') + "LL\r\n", "",
         "ERROR: a NUL byte in the line \"DEFAULT 1 1 TRUE 0 NULL 1 NU\\x00LL\"\nfile LEVELY.sat line 1"},
        // A NUL byte before a line's first character makes no blank line
        // of it: the surface file does not end there (its later surfaces
        // would be missed by the map), nor the map (its later mappings
        // dropped), and a line of a NUL alone is refused too.
        {"DEFAULT 1 1 TRUE 0 NULL 1 NULL\r\n" + std::string(1, '\0') + "GRASS 1 1 TRUE 0 NULL 1 NULL\r\n",
         "ROCK GRASS\r\n",
         "ERROR: a NUL byte in the line \"\\x00GRASS 1 1 TRUE 0 NULL 1 NULL\"\nfile LEVELY.sat line 2"},
        {"DEFAULT 1 1 TRUE 0 NULL 1 NULL\r\n", "ROCK DEFAULT\r\n" + std::string(1, '\0') + "ICE DEFAULT\r\n",
         "ERROR: a NUL byte in the line \"\\x00ICE DEFAULT\"\nfile LEVELY.tsm line 2"},
        {"DEFAULT 1 1 TRUE 0 NULL 1 NULL\r\n", "# the map\r\n" + std::string(1, '\0') + "\r\nICE DEFAULT\r\n",
         "ERROR: a NUL byte in the line \"\\x00\"\nfile LEVELY.tsm line 2"},
    };
    exit_trap trap;
    for (const bad_case& c : cases) {
        write("LEVELY.SAT", c.sat);
        write("LEVELY.TSM", c.tsm);
        EXPECT_FATAL(surfaces_load("LEVELY"), c.message);
    }
    write("LEVELY.SAT", "STONE 1 1 TRUE 0 NULL 1 NULL\r\n");
    write("LEVELY.TSM", "");
    surfaces_load("LEVELY");
    // The surface file that lacks it, which has no line to blame.
    EXPECT_FATAL(surface_for_texture("ROCK"), "ERROR: no DEFAULT surface defined\nfile LEVELY.sat");
    // The longest line the format takes is one line: the next is read.
    std::string longest = "STONE 1 1 TRUE 0 NULL 1 NULL";
    longest += std::string(255 - longest.size(), ' ');
    write("LEVELY.SAT", longest + "\r\nDEFAULT 2 1 TRUE 0 NULL 1 NULL\r\n");
    surfaces_load("LEVELY");
    EXPECT_FLOAT_EQ(surface_for_texture("ROCK")->static_friction, 2.0f);
}

}  // namespace
