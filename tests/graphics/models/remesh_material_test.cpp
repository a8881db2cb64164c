// Coplanar remeshing and materials.
#include "graphics/models/clump_element.h"
#include "graphics/models/height_field_deform.h"
#include "graphics/models/models_state.h"
#include "tests/graphics/models/model_fixture.h"

namespace {

// Each shape is written as a room file, loaded and remeshed, and then judged by the vertex counts
// of the polygons left: {4} for a merged square, {3, 3} for two triangles kept apart.
class remesh_test : public model_test {
protected:
    // Polygon vertex counts of the single face list of a flat room.
    std::vector<int> polygons_of(const vrx_object& room)
    {
        // The name serves as both file name and lookup key. Rooms of one name share the first mesh
        // loaded, so a changed shape needs a new name or the old mesh would be measured again.
        vrx_write_room(room.name + ".vrx", room);
        vec3 low, high, origin{0, 0, 0};
        const mesh& m = room_mesh_get(&low, &high, room.name.c_str(), &origin)->body;
        std::vector<int> counts;
        // A polygon lies in one of two lists, depending on whether it faces along or against the
        // node's normal, so both are counted.
        for (const bsp_node& node : m.nodes)
            for (auto* list : {&node.polygons_along, &node.polygons_against})
                for (const mesh_polygon& p : *list)
                    counts.push_back(p.vertex_count());
        return counts;
    }

    // Only the name is set. A new vrx_object already has one material, which the tests change
    // through materials[0].
    vrx_object flat(const std::string& name)
    {
        vrx_object o;
        o.name = name;
        return o;
    }
};

TEST_F(remesh_test, opaque_triangles_of_one_class_merge_translucent_ones_do_not)
{
    vrx_object quad = flat("quad");
    add_quad(quad, v3(0, 0, 0), v3(1, 0, 0), v3(1, 1, 0), v3(0, 1, 0), v3(0, 0, 1));
    EXPECT_EQ(polygons_of(quad), (std::vector<int>{4}));

    vrx_object glass = quad;
    glass.name = "glass";
    // The geometry is that of the quad above; the opacity alone keeps the two triangles apart.
    glass.materials[0].opacity = 0.5f;
    EXPECT_EQ(polygons_of(glass), (std::vector<int>{3, 3}));

    vrx_object two = quad;
    two.name = "twocol";
    two.materials.push_back(vrx_material{});
    // Only the second triangle takes the new material, so the two halves of the square differ in
    // their diffuse value and the diagonal stays.
    two.materials[1].diffuse = 0.5f;
    two.triangles[1].material = 1;
    EXPECT_EQ(polygons_of(two), (std::vector<int>{3, 3}));
}

// All four triangles meet at vertex 4. Each spoke is shared by two of them and drops out of the
// outline, so the centre is left on no edge and the four sides of the square remain.
TEST_F(remesh_test, a_fan_around_a_centre_vertex_becomes_its_outline)
{
    vrx_object fan = flat("fan");
    fan.vertices = {{v3(0, 0, 0)}, {v3(1, 0, 0)}, {v3(1, 1, 0)}, {v3(0, 1, 0)}, {v3(0.5f, 0.5f, 0)}};
    fan.triangles = {{{4, 0, 1}}, {{4, 1, 2}}, {{4, 2, 3}}, {{4, 3, 0}}};
    EXPECT_EQ(polygons_of(fan), (std::vector<int>{4}));
}

// Both triangles lie in the plane z = 0 and share vertex 2 but no edge. Merging needs a common
// edge, so the result is two polygons.
TEST_F(remesh_test, triangles_touching_at_a_corner_stay_apart)
{
    vrx_object corner = flat("corner");
    corner.vertices = {{v3(0, 0, 0)}, {v3(1, 0, 0)}, {v3(1, 1, 0)}, {v3(2, 1, 0)}, {v3(2, 2, 0)}};
    corner.triangles = {{{0, 1, 2}}, {{2, 3, 4}}};
    EXPECT_EQ(polygons_of(corner), (std::vector<int>{3, 3}));
}

TEST_F(remesh_test, triangles_whose_mappings_differ_stay_apart)
{
    palette_colours palette{};
    pal_write("maplvlm.pal", palette);
    txl_write("maplvl.txl", {{"ROCK", 0, {1}}}, palette);
    textures_read("maplvl");
    vrx_object o = flat("mapped");
    o.materials[0].texture = "ROCK";
    // The first four vertices follow one mapping, u = x / 4 and v = y / 4. Vertices 4 and 5 repeat
    // the positions of 0 and 2 with u larger by 0.001.
    o.vertices = {{v3(0, 0, 0), 0, 0},     {v3(1, 0, 0), 0.25f, 0},  {v3(1, 1, 0), 0.25f, 0.25f},
                  {v3(0, 1, 0), 0, 0.25f}, {v3(0, 0, 0), 0.001f, 0}, {v3(1, 1, 0), 0.251f, 0.25f}};
    o.triangles = {{{0, 1, 2}}, {{0, 2, 3}}};
    EXPECT_EQ(polygons_of(o), (std::vector<int>{4}));
    o.name = "mapped2";
    // The second triangle has the same three positions as before, but its u no longer fits the
    // first triangle's mapping, so even a difference of 0.001 prevents the merge.
    o.triangles = {{{0, 1, 2}}, {{4, 5, 3}}};
    EXPECT_EQ(polygons_of(o), (std::vector<int>{3, 3}));
}

// Builds an untextured record with colour 12 and diffuse 0.5; the rows vary only what is passed
// in.
clump_triangle triangle(float opacity, float ambient, int flags, int collide)
{
    clump_triangle t{};
    t.textured = 0;
    t.colour = 12;
    t.opacity = opacity;
    t.ambient = ambient;
    t.diffuse = 0.5f;
    t.flags = flags;
    t.collide = static_cast<uint8_t>(collide);
    return t;
}

TEST(material_test, built_from_a_triangle_record)
{
    struct row {
        clump_triangle t;
        float opacity;
        int flags;
    } rows[] = {
        {triangle(0.995f, 0.2f, TRIANGLE_INITIAL, 0), 1.0f, MATERIAL_DRAWN},
        {triangle(0.99f, 0.2f, TRIANGLE_INITIAL, 1), 0.99f, MATERIAL_DRAWN | MATERIAL_COLLIDABLE},
        {triangle(0.5f, -1.0f, TRIANGLE_VERTEX_LIGHTING | TRIANGLE_REFRACTION, 0), 0.5f,
         MATERIAL_SMOOTH | MATERIAL_REFRACTION},
    };
    for (const row& r : rows) {
        material m;
        material_from_triangle(&m, &r.t);
        EXPECT_FLOAT_EQ(m.opacity, r.opacity);
        EXPECT_EQ(m.flags, r.flags);
        // A material has a texture or a colour, and -1 marks the one it lacks: here the texture,
        // in the textured case below the colour.
        EXPECT_EQ(m.texture, -1);
        EXPECT_EQ(m.colour, 12);
    }
    clump_triangle textured = triangle(1, 0, TRIANGLE_COLOUR_KEY, 0);
    textured.textured = 1;
    textured.texture_index = 7;
    material m;
    material_from_triangle(&m, &textured);
    EXPECT_EQ(m.texture, 7);
    EXPECT_EQ(m.colour, -1);
    // Drawn although TRIANGLE_INITIAL was not set, so that flag is not what makes a material
    // drawn.
    EXPECT_EQ(m.flags, MATERIAL_DRAWN | MATERIAL_TEXTURED | MATERIAL_COLOUR_KEY);
}

// The two materials first differ in collide alone and count as equal; changing diffuse from 0.5 to
// 0.6 is enough to make them unequal.
TEST(material_test, equality_ignores_only_the_collidable_flag)
{
    material a, b;
    clump_triangle t = triangle(1, 0.2f, 0, 0);
    material_from_triangle(&a, &t);
    t.collide = 1;
    material_from_triangle(&b, &t);
    EXPECT_EQ(material_equal(&a, &b), 1);
    b.diffuse = 0.6f;
    EXPECT_EQ(material_equal(&a, &b), 0);
}

TEST_F(remesh_test, the_current_material_shows_the_animation_frame)
{
    palette_colours palette{};
    pal_write("matlvlm.pal", palette);
    txl_write("matlvl.txl", {{"A", 0, {1}}, {"B", 0, {2}}}, palette);
    textures_read("matlvl");
    tan_write("matlvl.tan", {{{"A", "B"}, 1.0f}});
    tan_load("matlvl");
    // Moves the sequence A, B on to its second frame, so a material that names texture 0 must be
    // shown with texture 1.
    tan_animate(1.0f);
    material m{0, -1, 1.0f, 0.1f, 0.9f, 0, 0, MATERIAL_DRAWN | MATERIAL_TEXTURED | MATERIAL_SMOOTH};
    material_state_begin_span_pass();
    material_set_current(&m);
    // The frame is looked up when the material becomes current; m itself keeps texture 0.
    EXPECT_EQ(models.current_material.texture, 1);
    EXPECT_EQ(models.current_material.textured, -1);
    // The plain call leaves smooth at 0 although the material has the flag; only the full call
    // below turns it on. Set switches read as -1, not 1.
    EXPECT_EQ(models.current_material.smooth, 0);
    material_set_current_full(&m);
    EXPECT_EQ(models.current_material.smooth, -1);
    EXPECT_EQ(models.current_material.colour, -1);
}

// Returns u itself, so the expected heights can be worked out by hand.
float ramp(const void*, float u, float) { return u; }

TEST_F(remesh_test, a_height_field_raises_each_vertex_by_the_wave)
{
    model source{}, body{};
    source.vertices.resize(2);
    source.vertices[0].rest = v3(0, 1, 0);
    source.vertices[1].rest = v3(2, 1, 0);
    body.vertices.resize(2);
    model_instance from{}, to{};
    from.mdl = &source;
    to.mdl = &body;
    mat34 half = mat34_identity;
    // Halves x before the wave is sampled, so the vertices at x = 0 and x = 2 are looked up at u =
    // 0 and u = 1.
    half.m[0][0] = 0.5f;
    model_apply_height_field(&from, half, ramp, nullptr, 2.0f, 0.5f, &to);
    EXPECT_FLOAT_EQ(body.vertices[0].rest.y, 1.5f);
    // The height is the rest y plus 2 times the wave plus 0.5: 1 + 2 * 1 + 0.5 = 3.5 here, and 1 +
    // 0 + 0.5 = 1.5 for the first vertex.
    EXPECT_FLOAT_EQ(body.vertices[1].rest.y, 3.5f);
    // Vertices are paired by index, so source and destination must have equal counts; 3 against 2
    // is fatal.
    body.vertices.resize(3);
    EXPECT_FATAL(model_apply_height_field(&from, half, ramp, nullptr, 2.0f, 0.5f, &to),
                 "ERROR: height field src and dest different");
}

}  // namespace
