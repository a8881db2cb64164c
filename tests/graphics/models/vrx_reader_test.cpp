// The .vrx reader: records, material stack, links, and agreement with
// the writer.
#include <fstream>
#include <string>
#include <vector>

#include "graphics/models/clump_element.h"
#include "graphics/models/clump_writer.h"
#include "tests/graphics/models/model_fixture.h"

namespace {

// Feeds model text to the loader and checks the records it makes. The text is either spelled out,
// to pin down single rules of the format, or produced by the model writer, to show that both sides
// agree.
class vrx_reader_test : public model_test {
protected:
    // Saves the text as a .vrx file and loads it. The flag starts at -1, so the loader must set it
    // to 0 for a new model. Use a fresh name for each text within a test: a name that is already
    // loaded gives back the earlier model, whatever its case.
    clump_header* read(const std::string& name, const std::string& text)
    {
        asset_file_write(name + ".vrx", text);
        int already = -1;
        clump_header* h = clump_file_load(name.c_str(), &already);
        EXPECT_EQ(already, 0);
        return h;
    }
};

TEST_F(vrx_reader_test, vertices_comments_and_materials_read_as_the_format_says)
{
    // The two triangles share three vertices but stand inside and after a material block, so one
    // file shows both the changed and the restored material. The second object differs from the
    // first only in the case of its name, which makes the later reference ambiguous on purpose.
    clump_header* h = read("reader1", "  ## NOCOLLIDE\r\n"
                                      "objectbegin Box 0 0 0 1 fusetarget FuseSource\r\n"
                                      "vertex 0 0 0 uv 3.5 0.5 # a comment after the numbers\r\n"
                                      "vertex 1 0 0 uv 3.2 -0.5\r\n"
                                      "vertex 0 1 0 uv 4.7 0.5\r\n"
                                      "opacity 1.0\r\n"
                                      "materialbegin\r\n"
                                      "opacity -2\r\n"
                                      "surface 0.25 0.5 0.75\r\n"
                                      "lightsampling vertex\r\n"
                                      "togglerefraction\r\n"
                                      "bumpmap NULL\r\n"
                                      "triangle 1 2 3 0\r\n"
                                      "materialend\r\n"
                                      "triangle 3 2 1 0\r\n"
                                      "plane 0 0 1 0 0 0 0 0 2 1 ROOT\r\n"
                                      "objectend\r\n"
                                      "objectbegin box 0 0 0 1\r\nobjectend\r\n"
                                      "clumpbegin\r\nobject BOX\r\nclumpend\r\nmodelend\r\n");
    auto words = clump_records<clump_word>(h, clump_kind::word);
    ASSERT_EQ(words.size(), 1u);
    EXPECT_STREQ(words[0]->text, "  ## NOCOLLIDE\n");  // its line end as one LF
    auto objects = clump_records<clump_object_begin>(h, clump_kind::object_begin);
    ASSERT_EQ(objects.size(), 2u);
    EXPECT_EQ(objects[0]->fuse_flags, FUSE_SOURCE | FUSE_TARGET);
    auto refs = clump_records<clump_object_ref>(h, clump_kind::object_ref);
    ASSERT_EQ(refs.size(), 1u);
    EXPECT_EQ(refs[0]->object, objects[0]);  // the first of two equal names

    // All three vertices take the same whole-number shift: u 3.5, 3.2, 4.7 less 3 gives 0.5, 0.2,
    // 1.7, and v 0.5, -0.5, 0.5 plus 1 gives 1.5, 0.5, 1.5. Wrapping each vertex by itself would
    // turn 1.7 into 0.7 and change the mapping across the triangle.
    auto v = clump_records<clump_vertex>(h, clump_kind::vertex);
    ASSERT_EQ(v.size(), 3u);
    EXPECT_FLOAT_EQ(v[0]->u, 0.5f);  // u shifted by floor(3.2), v by floor(-0.5)
    EXPECT_FLOAT_EQ(v[0]->v, 1.5f);
    EXPECT_NEAR(v[1]->u, 0.2f, 1e-5f);
    EXPECT_FLOAT_EQ(v[1]->v, 0.5f);
    EXPECT_FLOAT_EQ(v[0]->position.z, 0);
    EXPECT_NEAR(v[2]->u, 1.7f, 1e-5f);
    EXPECT_FLOAT_EQ(v[2]->v, 1.5f);

    auto t = clump_records<clump_triangle>(h, clump_kind::triangle);
    ASSERT_EQ(t.size(), 2u);
    // Vertex numbers in the file count from 1, so "1 2 3" starts at v[0] and "3 2 1" at v[2].
    EXPECT_EQ(t[0]->vertices[0], v[0]);
    EXPECT_EQ(t[1]->vertices[0], v[2]);
    // The file says -2, which is held at 0. At the other end, the outer 1.0 reads as 0.9999 below.
    EXPECT_FLOAT_EQ(t[0]->opacity, 0);
    EXPECT_FLOAT_EQ(t[0]->ambient, 0.25f);
    EXPECT_FLOAT_EQ(t[0]->diffuse, 0.5f);
    EXPECT_EQ(t[0]->flags, TRIANGLE_INITIAL | TRIANGLE_VERTEX_LIGHTING | TRIANGLE_REFRACTION);
    EXPECT_FLOAT_EQ(t[1]->opacity, 0.9999f);  // back to the outer slot
    EXPECT_FLOAT_EQ(t[1]->diffuse, 1.0f);
    // The end of the material block also undoes the vertex lighting and the refraction switch set
    // inside it.
    EXPECT_EQ(t[1]->flags, TRIANGLE_INITIAL);

    auto planes = clump_records<clump_plane>(h, clump_kind::plane);
    ASSERT_EQ(planes.size(), 1u);
    // The first triangle's right-hand normal is +z, the same as the plane's 0 0 1, so it is listed
    // along the plane. The second runs through the same vertices backwards and is listed against
    // it.
    EXPECT_EQ(h->root_plane, planes[0]);
    EXPECT_EQ(planes[0]->list_against, t[1]);
    EXPECT_EQ(planes[0]->list_along, t[0]);
    EXPECT_EQ(planes[0]->flags, PLANE_ROOT | PLANE_NO_FIRST_CHILD | PLANE_NO_SECOND_CHILD);
    EXPECT_EQ(refs[0]->root_plane, planes[0]);
    // The file has no "specular" line: the record comes from the third number of "surface".
    EXPECT_EQ(clump_records<clump_value>(h, clump_kind::specular).size(), 1u);
    EXPECT_EQ(clump_records<clump_light_sampling>(h, clump_kind::light_sampling)[0]->vertex, 1);

    // Starts at 0 so that the 1 below must come from the loader. The upper-case name must find the
    // model loaded as "reader1" and return the same header.
    int already = 0;
    EXPECT_EQ(clump_file_load("READER1", &already), h);
    EXPECT_EQ(already, 1);

    // Written back, the comment line ends in CR LF as every line does.
    ASSERT_EQ(clump_write(h, "WRITTEN1"), 0);
    // Binary mode keeps the CR on platforms that translate line ends. std::getline removes only
    // the LF, so a correct line still ends in CR.
    std::ifstream in("WRITTEN1.vrx", std::ios::binary);
    std::string first;
    std::getline(in, first);
    EXPECT_EQ(first, "  ## NOCOLLIDE\r");
}

TEST_F(vrx_reader_test, what_the_writer_writes_reads_back)
{
    palette_colours palette{};
    pal_write("wrlvlm.pal", palette);
    txl_write("wrlvl.txl", {{"SKIN", 0, {3}}}, palette);
    // The texture list has to be in place before the model is read, because the material's "SKIN"
    // is checked below as index 0 of that list.
    textures_read("wrlvl");
    vrx_object a;
    a.name = "torso";
    a.fuse_source = true;
    a.vertices = {{v3(0, 0, 0), 0.1f, 0.2f}, {v3(1, 0, 0), 0.3f, 0.4f}, {v3(0, 1, 0), 0.5f, 0.6f}};
    a.triangles = {{{0, 1, 2}, 0}};
    a.materials[0] = vrx_material{"SKIN", v3(1, 1, 1), 0.3f, 0.6f, 0.5f, true, ""};
    vrx_object b = box_object("head", v3(0, 0, 0), v3(1, 1, 1), false);
    vrx_model m;
    m.objects = {a, b};
    m.root = vrx_part{0, translation(1, 2, 3), {vrx_part{1, rotation_y(0.5f), {}}}};
    clump_header* h = read("written", vrx_model_text(m));

    auto objects = clump_records<clump_object_begin>(h, clump_kind::object_begin);
    ASSERT_EQ(objects.size(), 2u);
    EXPECT_STREQ(objects[0]->name, "torso");
    EXPECT_EQ(objects[0]->fuse_flags, FUSE_SOURCE);
    auto v = clump_records<clump_vertex>(h, clump_kind::vertex);
    // Records come in file order, so the torso's three vertices are first and the head's follow.
    ASSERT_EQ(v.size(), 3u + b.vertices.size());
    for (int i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(v[i]->position.x, a.vertices[i].position.x);
        EXPECT_FLOAT_EQ(v[i]->position.y, a.vertices[i].position.y);
        EXPECT_FLOAT_EQ(v[i]->u, a.vertices[i].u);
        EXPECT_FLOAT_EQ(v[i]->v, a.vertices[i].v);
    }
    auto t = clump_records<clump_triangle>(h, clump_kind::triangle);
    ASSERT_EQ(t.size(), 1u + b.triangles.size());
    EXPECT_EQ(t[0]->vertices[1], v[1]);
    EXPECT_EQ(t[0]->textured, 1);
    EXPECT_EQ(t[0]->texture_index, 0);
    EXPECT_FLOAT_EQ(t[0]->opacity, 0.5f);
    EXPECT_FLOAT_EQ(t[0]->ambient, 0.3f);
    EXPECT_FLOAT_EQ(t[0]->diffuse, 0.6f);
    EXPECT_TRUE(t[0]->flags & TRIANGLE_VERTEX_LIGHTING);
    // Every triangle of the head lies in the list of its plane.
    auto planes = clump_records<clump_plane>(h, clump_kind::plane);
    // The torso's single triangle needs one plane and the box one for each of its six faces.
    ASSERT_EQ(planes.size(), 1u + 6u);
    int listed = 0;
    for (clump_plane* p : planes)
        for (clump_triangle* list : {p->list_along, p->list_against})
            for (clump_triangle* x = list; x; x = x->next_in_plane)
                ++listed;
    // One torso triangle and the box's twelve. A triangle missing from its plane's lists, or
    // linked twice, would change the total.
    EXPECT_EQ(listed, 13);
    auto transforms = clump_records<clump_transform>(h, clump_kind::transform);
    ASSERT_EQ(transforms.size(), 2u);
    // Parents come before children, and each matrix is relative to its parent: the head's is the
    // bare rotation, without the torso's translation.
    expect_matrix_near(transforms[0]->matrix, translation(1, 2, 3));
    expect_matrix_near(transforms[1]->matrix, rotation_y(0.5f));
}

TEST_F(vrx_reader_test, written_lighting_terms_and_stack_steps_read_back)
{
    vrx_object cube = box_object("cube", v3(0, 0, 0), v3(1, 1, 1), false);
    vrx_model m;
    m.objects = {cube};
    m.root = vrx_part{0, translation(1, 2, 3), {}, {}};
    // A reference into the model's own copy of the cube, so the later change to separate_terms
    // reaches the text written from m. Changing cube itself would have no effect.
    vrx_material& plate = m.objects[0].materials[0];
    // 0.25, 0.5 and 0.75 are exact in binary, so the text searches below can rely on their short
    // spelling.
    plate = vrx_material{"", v3(1, 1, 1), 0.25f, 0.5f, 1.0f, false, "", 0.75f, false};
    // By default the terms share one "surface" line.
    EXPECT_NE(vrx_model_text(m).find("\r\nsurface 0.25 0.5 0.75\r\n"), std::string::npos);

    plate.separate_terms = true;
    m.root.steps = {{"scale", v3(2, 3, 4)}, {"rotate", v3(0.5f, 0, 0)}, {"translate", v3(5, 6, 7)}};
    const std::string text = vrx_model_text(m);
    EXPECT_EQ(text.find("surface"), std::string::npos);
    EXPECT_NE(text.find("\r\nambient 0.25\r\ndiffuse 0.5\r\nspecular 0.75\r\n"), std::string::npos);
    clump_header* h = read("terms", text);

    const std::pair<clump_kind, float> terms[] = {
        {clump_kind::ambient, 0.25f}, {clump_kind::diffuse, 0.5f}, {clump_kind::specular, 0.75f}};
    for (const auto& [kind, value] : terms) {
        auto records = clump_records<clump_value>(h, kind);
        // The cube has one material, so each term must be written once and not again for every
        // triangle.
        ASSERT_EQ(records.size(), 1u);
        EXPECT_FLOAT_EQ(records[0]->value, value);
    }
    auto t = clump_records<clump_triangle>(h, clump_kind::triangle);
    ASSERT_FALSE(t.empty());
    EXPECT_FLOAT_EQ(t[0]->ambient, 0.25f);
    EXPECT_FLOAT_EQ(t[0]->diffuse, 0.5f);

    // The steps follow the part's transform, in order.
    const std::pair<clump_kind, vec3> steps[] = {
        {clump_kind::scale, v3(2, 3, 4)}, {clump_kind::rotate, v3(0.5f, 0, 0)}, {clump_kind::translate, v3(5, 6, 7)}};
    // The steps are found by walking on from the transform record, so an extra, missing or swapped
    // record fails at the kind check. That check must stop the test before the cast to
    // clump_vector, which is valid only for records of these kinds.
    clump_element* e = clump_records<clump_transform>(h, clump_kind::transform).at(0);
    for (const auto& [kind, value] : steps) {
        e = e->next;
        ASSERT_EQ(e->kind, kind);
        EXPECT_FLOAT_EQ(static_cast<clump_vector*>(e)->value.x, value.x);
        EXPECT_FLOAT_EQ(static_cast<clump_vector*>(e)->value.y, value.y);
        EXPECT_FLOAT_EQ(static_cast<clump_vector*>(e)->value.z, value.z);
    }
    // The part's content begins straight after the last step, so no further step was written or
    // read.
    EXPECT_EQ(e->next->kind, clump_kind::clump_begin);
}

}  // namespace
