// Room meshes: a generated box room compiles to one node per face with
// one polygon per face after remeshing, shared edges and bounds.
#include "tests/graphics/models/model_fixture.h"

namespace {

// Kept at namespace scope because the hook's lambda captures nothing. The count is not reset
// between tests, so a test must compare it with the value it read beforehand.
int comment_walks = 0;
// Starts at -1, a value that differs from the 1 expected after a load.
int last_allow_camera = -1;

// Counts the comment walks the loader asks for.
class room_mesh_test : public model_test {
protected:
    // The hook goes in after the base class is set up and comes out before the base class is torn
    // down, so it does not stay set for tests of other fixtures.
    void SetUp() override
    {
        model_test::SetUp();
        model_comment_reader = [](clump_element*, const vec3*, int allow_camera) {
            ++comment_walks;
            last_allow_camera = allow_camera;
        };
    }
    void TearDown() override
    {
        model_comment_reader = nullptr;
        model_test::TearDown();
    }
};

TEST_F(room_mesh_test, box_room_has_one_node_and_one_polygon_per_face)
{
    // The last argument makes the faces point inwards, as a room is seen from inside; the robot's
    // boxes pass false.
    vrx_write_room("boxroom.vrx", box_object("boxroom", v3(0, 0, 0), v3(4, 2, 6), true));
    vec3 low, high;
    int comments = comment_walks;
    vec3 origin{0, 0, 0};
    room_mesh* rm = room_mesh_get(&low, &high, "boxroom", &origin);
    const mesh& m = rm->body;

    EXPECT_EQ(comment_walks, comments + 1);
    EXPECT_EQ(last_allow_camera, 1);
    ASSERT_EQ(m.node_count(), 6);
    EXPECT_EQ(m.root, &m.nodes[0]);
    // The faces share their corners: 8 vertices and not 6 * 4 = 24.
    EXPECT_EQ(m.vertex_count(), 8);
    for (const bsp_node& node : m.nodes) {
        // Exactly one polygon over both lists. The choice below depends on this: if the first list
        // is empty, the second must have an element 0.
        ASSERT_EQ(node.polygons_along.size() + node.polygons_against.size(), 1u);
        const mesh_polygon& p =
            node.polygons_along.empty() ? node.polygons_against[0] : node.polygons_along[0];
        EXPECT_EQ(p.vertex_count(), 4);
        // Remeshing joins the drawn polygons only; for collision each face keeps its two
        // triangles.
        EXPECT_EQ(node.collide_along.count + node.collide_against.count, 2);
        // Inward faces: every other vertex of the room lies on the side the polygon faces.
        vec3 facing =
            node.polygons_along.empty() ? v3(-node.normal.x, -node.normal.y, -node.normal.z) : node.normal;
        for (const mesh_vertex& v : m.vertices)
            EXPECT_GE(vdot(facing, v.position) - vdot(facing, p.vertices[0]->position), -1e-4f);
    }

    // Twelve edges, each walked once in each direction by its two faces.
    ASSERT_EQ(m.edge_count(), 12);
    for (const mesh_edge& e : m.edges) {
        EXPECT_NE(e.polygon_ab, nullptr);
        EXPECT_NE(e.polygon_ba, nullptr);
        EXPECT_NE(e.polygon_ab, e.polygon_ba);
    }
    for (const bsp_node& node : m.nodes)
        for (auto* list : {&node.polygons_along, &node.polygons_against})
            for (const mesh_polygon& p : *list)
                for (int k = 0; k < p.vertex_count(); ++k) {
                    // Entry k describes the side from vertex k to the next one, with the last
                    // wrapping round to vertex 0. Direction 0 means the polygon walks the edge
                    // from a to b, and any other value from b to a.
                    const edge_use& use = p.edge_uses[k];
                    mesh_vertex* from = p.vertices[k];
                    mesh_vertex* to = p.vertices[(k + 1) % p.vertex_count()];
                    EXPECT_EQ(use.direction == 0 ? use.edge->a : use.edge->b, from);
                    EXPECT_EQ(use.direction == 0 ? use.edge->b : use.edge->a, to);
                    // Edges hold the addresses of the polygons inside the nodes' lists, so those
                    // lists must not be reallocated once the edges are linked.
                    EXPECT_EQ(use.direction == 0 ? use.edge->polygon_ab : use.edge->polygon_ba, &p);
                }

    EXPECT_FLOAT_EQ(m.sphere_centre.x, 2);
    EXPECT_FLOAT_EQ(m.sphere_centre.y, 1);
    EXPECT_FLOAT_EQ(m.sphere_centre.z, 3);
    // Half the room is 2, 1 and 3 along the axes, so the sphere through the corners has the radius
    // sqrt(14).
    EXPECT_NEAR(m.sphere_radius, std::sqrt(4.0f + 1.0f + 9.0f), 1e-5f);
    EXPECT_FLOAT_EQ(m.box_half.x, 2);
    EXPECT_FLOAT_EQ(m.box_half.y, 1);
    EXPECT_FLOAT_EQ(m.box_half.z, 3);
    EXPECT_FLOAT_EQ(low.x, 0);
    EXPECT_FLOAT_EQ(high.z, 6);
}

TEST_F(room_mesh_test, diagonal_collision_edges_of_a_face_are_neighbours)
{
    vrx_write_room("boxroom.vrx", box_object("boxroom", v3(0, 0, 0), v3(4, 2, 6), true));
    vec3 low, high, origin{0, 0, 0};
    const mesh& m = room_mesh_get(&low, &high, "boxroom", &origin)->body;
    for (const bsp_node& node : m.nodes) {
        int linked = 0;
        for (const collide_tri_set* set : {&node.collide_along, &node.collide_against})
            for (const collide_tri& t : set->tris)
                for (const collide_tri_edge& e : t.edges)
                    if (e.neighbour) {
                        ++linked;
                        EXPECT_EQ(e.neighbour->neighbour, &e);
                    }
        // The two triangles of a face share one diagonal, counted once from each side. The four
        // outer edges have no neighbour, not even the triangle of the adjoining face.
        EXPECT_EQ(linked, 2);
    }
}

TEST_F(room_mesh_test, collision_triangles_have_their_inside_on_the_negative_side)
{
    vrx_write_room("boxroom.vrx", box_object("boxroom", v3(0, 0, 0), v3(4, 2, 6), true));
    vec3 low, high, origin{0, 0, 0};
    const mesh& m = room_mesh_get(&low, &high, "boxroom", &origin)->body;
    for (const bsp_node& node : m.nodes)
        for (const collide_tri_set* set : {&node.collide_along, &node.collide_against})
            for (const collide_tri& t : set->tris) {
                // The mean of the three corners lies inside the triangle, so it must be on the
                // inner side of all three edges. The edges hold two coordinates for each point.
                float cx = (t.edges[0].start[0] + t.edges[1].start[0] + t.edges[2].start[0]) / 3;
                float cy = (t.edges[0].start[1] + t.edges[1].start[1] + t.edges[2].start[1]) / 3;
                for (const collide_tri_edge& e : t.edges)
                    EXPECT_LT(e.dir[1] * cx - e.dir[0] * cy - e.offset, 0);
            }
}

TEST_F(room_mesh_test, textured_polygons_map_their_vertices_to_their_texture_coordinates)
{
    palette_colours palette{};
    for (int i = 0; i < 256; ++i)
        palette[i] = {static_cast<uint8_t>(i), 0, 0};
    pal_write("roomlvlm.pal", palette);
    txl_write("roomlvl.txl", {{"STONE", 2, std::vector<uint8_t>(16, 7)}}, palette);
    // The textures are read before the room is loaded, so that its material's name, written in
    // lower case, can be matched to STONE at index 0.
    textures_read("roomlvl");
    vrx_object room = box_object("texroom", v3(0, 0, 0), v3(4, 2, 6), true);
    room.materials[0].texture = "stone";
    vrx_write_room("texroom.vrx", room);
    vec3 low, high, origin{0, 0, 0};
    room_mesh* rm = room_mesh_get(&low, &high, "texroom", &origin);
    EXPECT_TRUE(texture_set_has(&rm->textures, 0));
    for (const bsp_node& node : rm->body.nodes)
        for (auto* list : {&node.polygons_along, &node.polygons_against})
            for (const mesh_polygon& p : *list) {
                EXPECT_EQ(p.mat.texture, 0);
                // Neighbouring corners differ in (u, v) as their positions do on the face / 4.
                for (int k = 0; k < p.vertex_count(); ++k) {
                    const vec3& a = p.vertices[k]->position;
                    const vec3& b = p.vertices[(k + 1) % p.vertex_count()]->position;
                    float du = vdot(vec3{b.x - a.x, b.y - a.y, b.z - a.z}, p.texture_u);
                    float dv = vdot(vec3{b.x - a.x, b.y - a.y, b.z - a.z}, p.texture_v);
                    // Squaring and adding du and dv makes the check independent of how the texture
                    // axes lie on the face. A side of length 4 spans 1 in texture coordinates, and
                    // 1 * 4 gives the length back.
                    float along = std::sqrt(du * du + dv * dv) * 4.0f;
                    float length = vec3_length(vec3{b.x - a.x, b.y - a.y, b.z - a.z});
                    EXPECT_NEAR(along, length, 1e-3f);
                }
            }
}

TEST_F(room_mesh_test, rooms_naming_the_same_file_share_the_first_mesh_and_origin)
{
    vrx_write_room("boxroom.vrx", box_object("boxroom", v3(0, 0, 0), v3(4, 2, 6), true));
    vec3 low, high, first{10, 0, 0}, second{-50, 0, 0};
    room_mesh* a = room_mesh_get(&low, &high, "boxroom", &first);
    room_mesh* b = room_mesh_get(&low, &high, "BOXROOM", &second);
    EXPECT_EQ(a, b);
    // Both calls fill low and high, and the second must again give the first origin: 10 to 10 + 4.
    // A mesh of its own at -50 would give -50 to -46.
    EXPECT_FLOAT_EQ(low.x, 10);
    EXPECT_FLOAT_EQ(high.x, 14);
}

TEST_F(room_mesh_test, a_grid_room_merges_each_face_into_one_polygon)
{
    vrx_write_room("gridroom.vrx", grid_room("gridroom", v3(0, 0, 0), v3(8, 8, 8), 4));
    vec3 low, high, origin{0, 0, 0};
    const mesh& m = room_mesh_get(&low, &high, "gridroom", &origin)->body;
    EXPECT_EQ(m.node_count(), 6);
    for (const bsp_node& node : m.nodes) {
        ASSERT_EQ(node.polygons_along.size() + node.polygons_against.size(), 1u);
        const mesh_polygon& p =
            node.polygons_along.empty() ? node.polygons_against[0] : node.polygons_along[0];
        // The outer boundary of a 4 x 4 grid keeps its 16 boundary vertices.
        EXPECT_EQ(p.vertex_count(), 16);
        // The collision set keeps the whole grid, 4 * 4 squares of two triangles.
        EXPECT_EQ(node.collide_along.count + node.collide_against.count, 32);
    }
    // Six faces of 5 * 5 points give 150. Each of the 12 edges was counted twice, so 60 go off; a
    // corner was counted three times and taken off three times, so 8 come back: 98. Points inside
    // a face stay in the mesh although no merged polygon uses them.
    EXPECT_EQ(m.vertex_count(), 6 * 25 - 12 * 5 + 8);
}

}  // namespace
