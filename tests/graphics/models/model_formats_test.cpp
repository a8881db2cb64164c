// The other model formats and the writer: the reader chosen by extension,
// the .rwx and .mnt readers, the binary form and the element-list writer,
// whose output must read back to the same records.
#include <fstream>
#include <limits>
#include <sstream>
#include <vector>

#include "graphics/models/clump_element.h"
#include "graphics/models/clump_file_read.h"
#include "graphics/models/clump_writer.h"
#include "graphics/video/vidsys.h"
#include "tests/graphics/models/clump_binary_sink.h"
#include "tests/graphics/models/clump_compare.h"
#include "tests/graphics/models/model_fixture.h"

namespace {

// Bare names without directory or extension: demo_model_text adds both to find the source, and the
// tests add a prefix or extension for the copies they write.
const char* const demo_models[] = {"CRATE", "CRITTER", "LIFT", "HALL", "POOL", "SHAFT"};

// Opens the file in binary mode so that its line ends reach the test unchanged. A file that cannot
// be opened gives an empty string instead of an error here, so the failure shows only once the
// caller loads the text.
std::string demo_model_text(const std::string& name)
{
    std::ifstream in(std::string(VURDA_SOURCE_DIR) + "/fuzz/vrx/corpus/" + name + ".vrx", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// One object: a triangle in a plane list and the root plane.
const char* const small_model = "objectbegin part 0 0 0 1\r\n"
                                "vertex 0 0 0\r\nvertex 1 0 0\r\nvertex 0 1 0\r\n"
                                "triangle 1 2 3 0\r\n"
                                "plane 0 0 1 0 0 0 0 0 0 1 root\r\n"
                                "objectend\r\n"
                                "clumpbegin\r\nobject part\r\nclumpend\r\n";

// Both helpers write a file, empty the object table and read the file again. Lists loaded earlier
// are still compared after that, so emptying the table must leave their records alive.
class model_formats_test : public model_test {
protected:
    // Reads a file written through the writer; the object table is
    // emptied first, so that its objects are found in its own list.
    clump_header* read_back(const clump_element* list, const std::string& name)
    {
        // An EXPECT does not stop the test: after a failed write the load below still runs. The
        // writer and the loader get the same name without an extension, so they must agree on the
        // file it stands for.
        EXPECT_EQ(clump_write(list, name.c_str()), 0);
        clump_registry_clear();
        int already = -1;
        return clump_file_load(name.c_str(), &already);
    }

    // Goes straight to clump_file_read, which takes the full file name and picks the reader from
    // its extension, whereas read_back passes a bare name to clump_file_load.
    clump_header* read_file(const std::string& file_name, const std::string& bytes)
    {
        asset_file_write(file_name, bytes);
        clump_registry_clear();
        return clump_file_read(file_name.c_str());
    }
};

TEST_F(model_formats_test, the_extension_chooses_the_reader)
{
    int already = 0;
    asset_file_write("DEMO.vrx", std::string(small_model) + "modelend\r\n");
    clump_registry_clear();
    clump_header* expected = clump_file_load("DEMO", &already);
    // The binary case is made from the records of the text, so it holds the same model and can be
    // compared with the same expected list.
    const std::string binary = clump_binary_bytes(expected);
    // The older formats' triangles have no plane list link.
    std::string older = small_model;
    // 16 is the length of "triangle 1 2 3 0". Dropping the final 0, the link, must still give the
    // same record, because a link of 0 means that no triangle follows in the plane's list.
    older.replace(older.find("triangle 1 2 3 0"), 16, "Triangle 1 2 3");
    const std::string rwx = "ModelBegin\r\n" + older + "ModelEnd\r\n";
    const std::string mnt = older;  // ends at the end of the file
    struct {
        const char* file;
        std::string bytes;
    } cases[] = {
        {"ONE.vrx", std::string(small_model) + "modelend\r\n"},
        {"TWO.BV", binary},
        {"THREE.Rwx", rwx},
        {"FOUR.mnt", mnt},
    };
    // The file names mix upper and lower case in their extensions, so the choice of reader has to
    // ignore case.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        clump_header* h = read_file(c.file, c.bytes);
        EXPECT_STREQ(h->file_name, c.file);
        expect_same_records(expected, h);
        EXPECT_EQ(h->first_clump_begin->kind, clump_kind::clump_begin);
        EXPECT_EQ(h->root_plane, clump_records<clump_plane>(h, clump_kind::plane).at(0));
    }
    // An unknown extension, none at all, one that merely begins with a known one, and one cut
    // short: the match must cover the whole extension. The test writes none of these files, so the
    // refusal rests on the name alone.
    for (const char* name : {"FIVE.obj", "SIX", "SEVEN.vrxx", "EIGHT.b"})
        EXPECT_FATAL(clump_file_read(name), "Unsupported extension type.");
}

TEST_F(model_formats_test, demo_models_written_read_back_to_the_same_records)
{
    for (const char* name : demo_models) {
        SCOPED_TRACE(name);
        asset_file_write(std::string(name) + ".vrx", demo_model_text(name));
        int already = -1;
        clump_header* h = clump_file_load(name, &already);
        // Without triangles the comparison below could pass on nearly empty lists, so the test
        // stops here if none were read.
        ASSERT_GT(clump_records<clump_triangle>(h, clump_kind::triangle).size(), 0u);
        // The W prefix keeps the copy apart from the source file.
        clump_header* again = read_back(h, std::string("W") + name);
        expect_same_records(h, again);
        // The two lists have their own plane records, so the pointers cannot be equal; what can be
        // compared is whether a root plane was found.
        EXPECT_EQ(again->root_plane != nullptr, h->root_plane != nullptr);
    }
}

// Four triangles get their material in different ways: by texture name, by colour, by a colour
// inside a material block, and by a texture name followed by NULL. Their last numbers 2, 3, 4 and
// 0 chain them in one plane list.
TEST_F(model_formats_test, the_writer_states_each_triangle_material)
{
    palette_colours palette{};
    palette[5] = {255, 0, 0};
    palette[9] = {0, 255, 0};
    // The palette's file name is the name given to textures_read with an m added: matlv goes with
    // matlvm.pal.
    pal_write("matlvm.pal", palette);
    txl_write("matlv.txl", {{"ROCK", 0, {5}}, {"MOSS", 0, {9}}}, palette);
    // Textures and palette must be in place before the model is read, because the triangle records
    // hold indices: MOSS, second in the texture file, becomes 1, and the colour 0 1 0 becomes 9,
    // the green entry set above.
    textures_read("matlv");
    vidsys_set_palette(&textures.palette[0][0], 0);
    clump_header* h = read_file("MAT.vrx", "objectbegin part 0 0 0 1\r\n"
                                           "vertex 0 0 0\r\nvertex 1 0 0\r\nvertex 0 1 0\r\n"
                                           "texture moss\r\ntriangle 1 2 3 2\r\n"
                                           "opacity 0.5\r\ncolor 0 1 0\r\ntriangle 1 2 3 3\r\n"
                                           "togglerefraction\r\nmaterialbegin\r\ncolor 1 0 0\r\n"
                                           "triangle 1 2 3 4\r\nmaterialend\r\n"
                                           "texture rock\r\ntexture NULL\r\ntriangle 3 2 1 0\r\n"
                                           "plane 0 0 1 0 0 0 0 0 0 1 root\r\nobjectend\r\n"
                                           "clumpbegin\r\nclumpend\r\nmodelend\r\n");
    auto t = clump_records<clump_triangle>(h, clump_kind::triangle);
    ASSERT_EQ(t.size(), 4u);
    EXPECT_EQ(t[0]->texture_index, 1);
    EXPECT_EQ(t[1]->colour, 9);
    // Red is entry 5. The colour set inside the material block replaces the green that was current
    // before it.
    EXPECT_EQ(t[2]->colour, 5);
    EXPECT_TRUE(t[3]->textured);  // a texture name, then none: still textured
    EXPECT_EQ(t[3]->texture_index, 0);
    expect_same_records(h, read_back(h, "MATW"));
}

// Each text model is turned into binary bytes and read again through the .bv reader; the B prefix
// keeps the copy's name apart from the source.
TEST_F(model_formats_test, binary_files_read_to_the_records_of_the_text)
{
    for (const char* name : demo_models) {
        SCOPED_TRACE(name);
        asset_file_write(std::string(name) + ".vrx", demo_model_text(name));
        int already = -1;
        clump_header* h = clump_file_load(name, &already);
        clump_header* binary = read_file(std::string("B") + name + ".bv", clump_binary_bytes(h));
        expect_same_records(h, binary);
    }
}

// Each case damages one good file in one place, so that the reader's refusal can be put down to
// that damage. All cases must end in the same message and exit code 1.
TEST_F(model_formats_test, a_damaged_binary_file_is_refused)
{
    asset_file_write("DEMO.vrx", std::string(small_model) + "modelend\r\n");
    int already = 0;
    const std::string good = clump_binary_bytes(clump_file_load("DEMO", &already));
    // The object's name, after the token and the length.
    const std::string name = binary_text(VRX_TOKEN_NONE, "part");
    // Finds the name by its encoded form, token and length included, so the cases can count byte
    // positions from name_at.
    const size_t name_at = good.find(name);
    ASSERT_NE(name_at, std::string::npos);
    // Swaps only the length. Token and length take 4 bytes each, so the name's own bytes start at
    // name_at + 8 and follow unchanged.
    auto with_name_length = [&](int length) {
        return good.substr(0, name_at) + binary_int(VRX_TOKEN_NONE) + binary_int(length) +
               good.substr(name_at + 8);
    };
    const size_t rest = good.size() - (name_at + 8);
    // The length used below is rest + 1. Keeping rest under 259 keeps that length under 260, the
    // one used for the overlong line, so the two cases stay distinct.
    ASSERT_LT(rest, 259u);
    std::string not_a_number = good;
    // The first float after the name is the centre's x.
    not_a_number.replace(name_at + name.size(), 4, binary_float(std::numeric_limits<float>::quiet_NaN()));
    struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"cut inside a float", good.substr(0, name_at + name.size() + 2)},
        {"cut before modelend", good.substr(0, good.size() - 4)},
        {"a name longer than a line", with_name_length(260) + std::string(300, 'x')},
        {"a name longer than the file", with_name_length(static_cast<int>(rest) + 1)},
        {"a negative length", with_name_length(-4)},
        {"a token that is none", binary_int(77) + good.substr(4)},
        {"a number that is none", not_a_number},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        asset_file_write("BAD.bv", c.bytes);
        clump_registry_clear();
        // The reader ends the program on an error, so run_to_exit catches the exit and hands back
        // its code and message.
        trapped_exit e = run_to_exit([] { clump_file_read("BAD.bv"); });
        EXPECT_EQ(e.code, 1);
        // rfind with position 0 tests for a prefix. The line number after it differs with the
        // place of the damage, so only the text before and after it is compared.
        EXPECT_EQ(e.message.rfind("ERROR\nClump subcommand error in binary file. (line ", 0), 0u)
            << e.message;
        EXPECT_NE(e.message.find("of BAD.bv)\n"), std::string::npos);
    }
}

// The prototype's four vertices come first in the list and the clump's own three follow, seven in
// all. The quad gives two triangles and the clump one more.
TEST_F(model_formats_test, rwx_quads_prototypes_colours_and_textures)
{
    clump_header* h =
        read_file("SHAPES.rwx", "ModelBegin\r\nClumpBegin\r\n"
                                "ProtoBegin square\r\n"
                                "Vertex 0 0 0\r\nVertex 1 0 0\r\nVertex 1 1 0\r\nVertex 0 1 0\r\n"
                                "Color 0 0 0\r\nQuad 1 2 3 4\r\nProtoEnd\r\n"
                                "Hints Closed\r\nTexture NULL\r\n"
                                "ProtoInstance SQUARE\r\n"
                                "Vertex 0 0 1\r\nVertex 1 0 1\r\nVertex 1 1 1\r\n"
                                "Triangle 3 2 1\r\n"
                                "ClumpEnd\r\nModelEnd\r\n");
    auto v = clump_records<clump_vertex>(h, clump_kind::vertex);
    auto t = clump_records<clump_triangle>(h, clump_kind::triangle);
    ASSERT_EQ(v.size(), 7u);
    ASSERT_EQ(t.size(), 3u);
    // Quad 1 2 3 4 is split from its first corner into 1 2 3 and 1 3 4, written here as indices
    // from 0.
    const int quad[2][3] = {{0, 1, 2}, {0, 2, 3}};
    for (int i = 0; i < 2; ++i)
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(t[i]->vertices[k], v[quad[i][k]]);
    // Vertex 3 of the clump is the seventh in the file: the prototype's four are skipped, so index
    // 4 + 2 = 6.
    EXPECT_EQ(t[2]->vertices[0], v[6]);  // counted within the clump
    EXPECT_EQ(t[2]->next_in_plane, nullptr);

    auto proto = clump_records<clump_object_begin>(h, clump_kind::object_begin);
    ASSERT_EQ(proto.size(), 1u);
    // The instance asks for SQUARE and still finds this prototype, so names match whatever the
    // case.
    EXPECT_STREQ(proto[0]->name, "square");
    EXPECT_EQ(clump_records<clump_element>(h, clump_kind::object_end).size(), 1u);
    auto instance = clump_records<clump_object_ref>(h, clump_kind::object_ref);
    ASSERT_EQ(instance.size(), 1u);
    EXPECT_EQ(instance[0]->object, proto[0]);
    // The prototype states no plane, so there is no root plane to pass on.
    EXPECT_EQ(instance[0]->root_plane, nullptr);

    auto colours = clump_records<clump_colour>(h, clump_kind::colour);
    ASSERT_EQ(colours.size(), 1u);
    // Compared with the colour record's own index and not with a number, as the test sets up no
    // palette of its own.
    EXPECT_EQ(t[0]->colour, colours[0]->index);
    EXPECT_FALSE(t[0]->textured);
    auto textures = clump_records<clump_texture>(h, clump_kind::texture);
    ASSERT_EQ(textures.size(), 1u);
    EXPECT_STREQ(textures[0]->name, "NULL");
    auto words = clump_records<clump_word>(h, clump_kind::word);
    // The Hints line is kept as two word records, one for the keyword and one for its argument.
    ASSERT_EQ(words.size(), 2u);
    EXPECT_STREQ(words[0]->text, "Hints");
    EXPECT_STREQ(words[1]->text, "Closed");
}

TEST_F(model_formats_test, what_the_older_formats_refuse)
{
    // These are five lines, so the line added next is the sixth, the number the messages must
    // give.
    const std::string start = "ModelBegin\r\nClumpBegin\r\nVertex 0 0 0\r\nVertex 1 0 0\r\nVertex 1 1 0\r\n";
    asset_file_write("TAG.rwx", start + "Triangle 1 2 3 Tag 7\r\nClumpEnd\r\nModelEnd\r\n");
    EXPECT_FATAL(clump_file_read("TAG.rwx"), "ERROR\nTags currently not supported.\n (line 6 of TAG.rwx)\n");
    // Vertices are counted from 1, so 0 names no vertex.
    asset_file_write("QUAD.rwx", start + "Quad 1 2 3 0\r\nClumpEnd\r\nModelEnd\r\n");
    EXPECT_FATAL(clump_file_read("QUAD.rwx"), "ERROR\nTriangle with bad indicies.\n (line 6 of QUAD.rwx)\n");
    // Only the .mnt variant may end without modelend.
    asset_file_write("OPEN.rwx", start + "ClumpEnd\r\n");
    EXPECT_FATAL(clump_file_read("OPEN.rwx"),
                 "ERROR\nClump subcommand not supported  end of file (line 6 of OPEN.rwx)\n");
    // Here the end of the file stands in for modelend, but the clump is still open and that is
    // refused.
    asset_file_write("OPEN.mnt", start + "Triangle 1 2 3\r\n");
    EXPECT_FATAL(clump_file_read("OPEN.mnt"),
                 "ERROR\nObject or clump not closed before modelend.\n (line 6 of OPEN.mnt)\n");
}

}  // namespace
