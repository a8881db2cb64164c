// Every fatal message of the model file reader, the mesh compile, the
// remeshing and the clump hierarchy, each reached by a small file.
// Tables here are laid out by hand; the formatter leaves this file alone.
// clang-format off
#include <cmath>
#include <cstdio>

#include "graphics/models/clump_element.h"
#include "graphics/models/clump_file_read.h"
#include "tests/graphics/models/model_fixture.h"

namespace {

class model_file_errors_test : public model_test {};

// Three rows of the identity followed by a zero translation, twelve numbers in all.
const char* const identity_transform = "transform 1 0 0 0 1 0 0 0 1 0 0 0\r\n";

// One object with a triangle and its root plane.
std::string object(const std::string& name, const std::string& flags = "")
{
    // Indices count from 1 within the object, and 0 means none. The triangle's fourth number is
    // the next triangle on its plane. The plane line holds a normal, a point, two child planes and
    // two face lists, so its last 1 starts a list with triangle 1.
    return "objectbegin " + name + " 0 0 0 1 " + flags + "\r\n"
           "vertex 0 0 0\r\nvertex 1 0 0\r\nvertex 0 1 0\r\n"
           "triangle 1 2 3 0\r\n"
           "plane 0 0 1 0 0 0 0 0 0 1 root\r\n"
           "objectend\r\n";
}

// Used to pass a limit by one or to push the faulty line to a known number.
std::string repeat(const std::string& text, int count)
{
    std::string out;
    for (int i = 0; i < count; ++i) out += text;
    return out;
}

// Gives each copy its own name, counting from 0: prefix "object o" with count 2 yields o0 and o1.
std::string numbered(const std::string& prefix, int count, const std::string& suffix)
{
    std::string out;
    for (int i = 0; i < count; ++i) out += prefix + std::to_string(i) + suffix;
    return out;
}

// Wraps the text as one child level with its own transform. Calls nest: a level given as the
// inside of another becomes its child, which is how the hierarchy cases below are built.
std::string level(const std::string& inside)
{
    return std::string("transformbegin\r\n") + identity_transform + "clumpbegin\r\n" + inside
         + "clumpend\r\ntransformend\r\n";
}

// A face list of `count` triangles in the plane z = 0, from a strip.
std::string strip(const std::string& name, int count)
{
    std::string out = "objectbegin " + name + " 0 0 0 1\r\n";
    // Column i adds vertex 2i + 1 at (i, 0) and vertex 2i + 2 at (i, 1). The bound leaves enough
    // columns for an odd count as well: 81 triangles use vertices up to 83, and 84 are written.
    for (int i = 0; i <= count / 2 + 1; ++i)
        out += "vertex " + std::to_string(i) + " 0 0\r\nvertex " + std::to_string(i) + " 1 0\r\n";
    for (int t = 0; t < count; ++t) {
        int i = t / 2;
        // Each square of the strip gives two triangles: for t = 0 and 1 these are 1 3 2 and 3 4 2.
        // Both turn the same way, so their normals are +z like that of the plane that lists them.
        int a = 2 * i + 1, b = 2 * i + 2, c = 2 * i + 3, d = 2 * i + 4;
        // Chains all triangles into one face list. Triangle t has index t + 1, so its successor is
        // t + 2, and the last one ends the list with 0.
        std::string next = std::to_string(t + 1 < count ? t + 2 : 0);
        if (t % 2 == 0) out += "triangle " + std::to_string(a) + " " + std::to_string(c) + " " + std::to_string(b) + " " + next + "\r\n";
        else out += "triangle " + std::to_string(c) + " " + std::to_string(d) + " " + std::to_string(b) + " " + next + "\r\n";
    }
    out += "plane 0 0 1 0 0 0 0 0 0 1 root\r\nobjectend\r\n";
    return out;
}

// Completes a model around object text: one clump level that places the object by its name, then
// the end of the model. The name must match the one in the body.
std::string room(const std::string& name, const std::string& body)
{
    return body + "clumpbegin\r\nobject " + name + "\r\nclumpend\r\nmodelend\r\n";
}

// The name serves as file name and as model name, so it must keep to the eight characters that the
// reader accepts before the extension.
struct bad_file {
    const char* name;
    std::string text;
    std::string message;
};

// A fatal error leaves the registries as they were; the program would
// have ended there.
void load_model(const char* name)
{
    clump_registry_reset();
    model_instance* instance = model_get_instance(name, 0.05f);
    // Reached only when the load succeeds, as a fatal error does not return here.
    model_instance_free(instance);
}

TEST_F(model_file_errors_test, reader_errors)
{
    const bad_file files[] = {
        {"bad01", "objectbegin o 0 0 0 1\r\nvertex 0 0 0\r\ntriangle 0 1 2 0\r\n",
         "ERROR\nTriangle with bad indicies.\n (line 3 of bad01)\n"},
        {"bad02", "objectbegin o 0 0 0 1\r\nquad\r\n", "ERROR\nClump subcommand not supported  quad (line 2 of bad02)\n"},
        {"bad03", "clumpbegin\r\nclumpend\r\n", "ERROR\nClump subcommand not supported  end of file (line 2 of bad03)\n"},
        {"bad04", "bumpmap other\r\n", "ERROR\nClump subcommand not supported  other (line 1 of bad04)\n"},
        {"bad05", "clumpbegin\r\nobject ghost\r\n", "ERROR\nObject pointer not found:   ghost (line 2 of bad05)\n"},
        {"bad06", "objectbegin o 0 0 0 1\r\nplane 0 0 1 0 0 0 0 0 0 0\r\nobjectend\r\nclumpbegin\r\nobject o\r\n",
         "ERROR\nBSP root not found.\n (line 5 of bad06)\n"},
        {"bad07", "modelend\r\n", "ERROR\nClumpbegin not found.\n (line 1 of bad07)\n"},
        {"bad08", repeat("materialbegin\r\n", 100), "ERROR\nMore than 100 nested materialbegin.\n (line 100 of bad08)\n"},
        {"bad09", "materialbegin\r\nmaterialend\r\nmaterialend\r\n",
         "ERROR\nMaterialend without materialbegin.\n (line 3 of bad09)\n"},
        {"bad10", "objectbegin o 0 0 0 1\r\nvertex 0 0 0\r\nvertex 1 0 0\r\nvertex 0 1 0\r\ntriangle 1 2 4 0\r\nobjectend\r\n",
         "ERROR\nIndex beyond the records of its level.\n (line 6 of bad10)\n"},
        {"bad11", "objectbegin o 0 0 0 1\r\nplane 0 0 1 0 0 0 2 0 0 0 root\r\nobjectend\r\n",
         "ERROR\nIndex beyond the records of its level.\n (line 3 of bad11)\n"},
        {"bad12", numbered("objectbegin o", 1201, " 0 0 0 1\r\nobjectend\r\n"),
         "ERROR\nMore than 1200 objects.\n (line 2401 of bad12)\n"},
        {"bad13", repeat("clumpbegin\r\n", 1201),
         "ERROR\nMore than 1200 nested object and clump levels.\n (line 1201 of bad13)\n"},
        {"bad14", "objectend\r\n", "ERROR\nUnmatched  objectend (line 1 of bad14)\n"},
        {"bad15", "objectbegin o 0 0 0 1\r\nmodelend\r\n",
         "ERROR\nObject or clump not closed before modelend.\n (line 2 of bad15)\n"},
    };
    for (const bad_file& f : files) {
        SCOPED_TRACE(f.name);
        asset_file_write(std::string(f.name) + ".vrx", f.text);
        EXPECT_FATAL(load_model(f.name), f.message);
    }
    // No file of this name is written, so the message names the file without a line.
    EXPECT_FATAL(load_model("nothere"), "ERROR\nNot found:  nothere.vrx\n");
    // Nine characters before the extension, one more than 8.3 allows; the name is refused before
    // the absence of the file matters.
    EXPECT_FATAL(load_model("abcdefghi"), "ERROR: filename \"abcdefghi.vrx\" is longer than 8.3");
}

// Every line is read whole, however long: a comment is a comment to its
// end, the lines are counted as an editor counts them, and a data line
// longer than the format's 259 characters is refused at its own line.
TEST_F(model_file_errors_test, a_long_line_is_one_line)
{
    // Exactly as long as a data line may be, so the reader takes it whole and the error comes from
    // the word itself.
    const std::string word(259, 'w');
    const bad_file files[] = {
        {"LIFT", repeat("# a note\r\n", 31) + "vertex" + std::string(4994, ' ') + "\r\nquad\r\n",
         "ERROR: a line longer than 259 characters\nfile LIFT.vrx line 32"},
        {"LONGC", "# " + std::string(5000, 'c') + "\r\nclumpbegin # " + std::string(400, 'c') + "\r\nquad\r\n",
         "ERROR\nClump subcommand not supported  quad (line 3 of LONGC)\n"},
        // The longest word is quoted cut: the place after it stays whole.
        {"LONGW", repeat("# a note\r\n", 31) + word + "\r\n",
         "ERROR\nClump subcommand not supported  " + word.substr(0, 200) + "... (line 32 of LONGW)\n"},
        // A NUL byte would end the line there; the line is refused whole.
        {"NULV", "clumpbegin\r\nobject o" + std::string(1, '\0') + "x\r\n",
         "ERROR: a NUL byte in the line \"object o\\x00x\"\nfile NULV.vrx line 2"},
    };
    for (const bad_file& f : files) {
        SCOPED_TRACE(f.name);
        asset_file_write(std::string(f.name) + ".vrx", f.text);
        EXPECT_FATAL(load_model(f.name), f.message);
    }
    // The refused file's place ended with its read.
    EXPECT_FATAL(load_model("abcdefghi"), "ERROR: filename \"abcdefghi.vrx\" is longer than 8.3");
}

// A model read as a file of its own extension names it, on its own line.
TEST_F(model_file_errors_test, a_long_line_of_a_file_read_by_its_name)
{
    asset_file_write("LONG.rwx", "modelbegin\r\n" + std::string(300, 'x') + "\r\n");
    // Reads the file directly by its full name, so the message must keep the .rwx extension
    // instead of naming a .vrx file.
    EXPECT_FATAL(clump_file_read("LONG.rwx"), "ERROR: a line longer than 259 characters\nfile LONG.rwx line 2");
}

TEST_F(model_file_errors_test, the_file_registry_holds_300_files)
{
    // Writes one file more than the registry holds, f0 to f300, so the last load fails on the
    // registry and not on a missing file.
    for (int i = 0; i <= 300; ++i)
        asset_file_write("f" + std::to_string(i) + ".vrx", "clumpbegin\r\nclumpend\r\nmodelend\r\n");
    int already = 0;
    for (int i = 0; i < 300; ++i) clump_file_load(("f" + std::to_string(i)).c_str(), &already);
    // The registry ignores case: F7 is the f7 loaded above. It is found even though the registry
    // is full, and takes no new place.
    clump_file_load("F7", &already);
    EXPECT_EQ(already, 1);
    EXPECT_FATAL(clump_file_load("f300", &already), "ERROR\nMore than 300 model files.\n (line 1 of f300)\n");
}

TEST_F(model_file_errors_test, compile_and_hierarchy_errors)
{
    // Twenty-one triangles share the edge from vertex 1 to vertex 2 on the x axis, like pages on a
    // spine, to pass the limit of polygons on one edge.
    std::string fan = "objectbegin fan 0 0 0 1\r\nvertex 0 0 0\r\nvertex 1 0 0\r\n";
    for (int k = 0; k < 21; ++k) {
        // Steps of 0.29 radians reach 5.8 at the last triangle, short of a full turn, so no two of
        // them lie in the same half plane.
        float a = 0.29f * static_cast<float>(k);
        fan += "vertex 0.5 " + std::to_string(std::cos(a)) + " " + std::to_string(std::sin(a)) + "\r\n";
    }
    for (int k = 0; k < 21; ++k) fan += "triangle 1 2 " + std::to_string(k + 3) + " 0\r\n";
    // Each triangle needs a plane of its own, as a triangle off its plane is a different error
    // (bad22). The planes form a chain through one child link, k = 0 naming plane 2 and k = 20
    // naming 0, so all of them are reachable from the root.
    for (int k = 0; k < 21; ++k) {
        float a = 0.29f * static_cast<float>(k);
        // Normal of (0,0,0), (1,0,0), (0.5, cos a, sin a).
        fan += "plane 0 " + std::to_string(-std::sin(a)) + " " + std::to_string(std::cos(a)) + " 0 0 0 0 "
             + std::to_string(k + 1 < 21 ? k + 2 : 0) + " 0 " + std::to_string(k + 1) + (k == 0 ? " root" : "") + "\r\n";
    }
    fan += "objectend\r\n";

    // Each file gets past the reader, and unlike the reader's messages these carry no line. In
    // bad24 two triangles of one plane run along edge 1-2 in the same direction. In bad29 two
    // object lines stand against one object; bad34 has as many lines as objects, so the repeated
    // name itself must be caught. In bad35 the plane is its own child and in bad36 the triangle
    // its own successor, loops that would otherwise never end.
    const bad_file files[] = {
        {"bad20", room("o", strip("o", 81)), "ERROR: MAX_TRIS_BSP2 exceeded for bad20"},
        {"bad21", room("fan", fan), "ERROR: MAX_POLYS_EDGE exceeded for bad21"},
        {"bad22", room("o", "objectbegin o 0 0 0 1\r\nvertex 0 0 0\r\nvertex 1 0 0\r\nvertex 0 1 0\r\n"
                            "triangle 1 2 3 0\r\nplane 1 0 0 0 0 0 0 0 0 1 root\r\nobjectend\r\n"),
         "ERROR: bsp triangle on wrong plane in bad22"},
        {"bad23", room("o", "objectbegin o 0 0 0 1\r\nvertex 0 0 0\r\nvertex 1 0 0\r\nvertex 0 1 0\r\n"
                            "triangle 1 2 3 0\r\nplane 0 0 1 0 0 0 0 0 0 1 root\r\nplane 1 0 0 0 0 0 0 0 0 0\r\nobjectend\r\n"),
         "ERROR: bsp plane not reachable from the root in bad23"},
        {"bad24", room("o", "objectbegin o 0 0 0 1\r\nvertex 0 0 1\r\nvertex 1 0 1\r\nvertex 0 1 1\r\nvertex 0.5 1 1\r\n"
                            "triangle 1 2 3 2\r\ntriangle 1 2 4 0\r\nplane 0 0 1 0 0 1 0 0 0 1 root\r\nobjectend\r\n"),
         "ERROR: geometry problem in remeshing polys on plane 0.000000 0.000000 1.000000, 1.000000"},
        {"bad25", object("a") + object("b") + "clumpbegin\r\nobject a\r\nobject b\r\nclumpend\r\nmodelend\r\n",
         "ERROR: model bad25 has bad heirarchy"},
        {"bad26", object("a") + object("b") + "clumpbegin\r\n" + level("object a\r\n") + level("object b\r\n") + "clumpend\r\nmodelend\r\n",
         "ERROR: multiple roots not yet supported (bad26)"},
        {"bad27", object("a") + object("b") + object("c") + "clumpbegin\r\n" + level("object a\r\n" + level("object b\r\nobject c\r\n")) + "clumpend\r\nmodelend\r\n",
         "ERROR: bad heirarchy"},
        {"bad28", "clumpbegin\r\n" + level("") + "clumpend\r\nmodelend\r\n", "ERROR: model bad28 has bad heirarchy"},
        {"bad29", object("a") + "clumpbegin\r\nobject a\r\nobject a\r\nclumpend\r\nmodelend\r\n",
         "ERROR: more object lines than objects in bad29"},
        {"bad30", numbered("objectbegin o", 51, " 0 0 0 1\r\nvertex 0 0 0\r\nvertex 1 0 0\r\nvertex 0 1 0\r\ntriangle 1 2 3 0\r\nplane 0 0 1 0 0 0 0 0 0 1 root\r\nobjectend\r\n")
                      + "clumpbegin\r\n" + numbered("object o", 51, "\r\n") + "clumpend\r\nmodelend\r\n",
         "ERROR: more than 50 objects on one clump level in bad30"},
        {"bad31", "clumpbegin\r\n" + repeat(level(""), 51) + "clumpend\r\nmodelend\r\n",
         "ERROR: more than 50 child levels on one clump level in bad31"},
        {"bad33", object("a") + "clumpbegin\r\n" + level("object a\r\n" + level("object a\r\n")) + "clumpend\r\nmodelend\r\n",
         "ERROR: more object lines than objects in bad33"},
        {"bad34", object("a") + object("b") + "clumpbegin\r\n" + level("object a\r\n" + level("object a\r\n")) + "clumpend\r\nmodelend\r\n",
         "ERROR: object a is placed twice in bad34"},
        {"bad35", room("o", "objectbegin o 0 0 0 1\r\nvertex 0 0 0\r\nvertex 1 0 0\r\nvertex 0 1 0\r\n"
                            "triangle 1 2 3 0\r\nplane 0 0 1 0 0 0 1 0 0 1 root\r\nobjectend\r\n"),
         "ERROR: bsp plane reached twice in bad35"},
        {"bad36", room("o", "objectbegin o 0 0 0 1\r\nvertex 0 0 0\r\nvertex 1 0 0\r\nvertex 0 1 0\r\n"
                            "triangle 1 2 3 1\r\nplane 0 0 1 0 0 0 0 0 0 1 root\r\nobjectend\r\n"),
         "ERROR: bsp triangle listed twice in bad36"},
        {"bad37", object("a", "FuseSource") + "clumpbegin\r\ntransformend\r\ntransformend\r\nobject a\r\nclumpend\r\nmodelend\r\n",
         "ERROR: unbalanced clump transforms in bad37"},
        {"bad32", object("a", "FuseSource") + "clumpbegin\r\n" + repeat("transformbegin\r\n", 70) + "object a\r\nclumpend\r\nmodelend\r\n",
         "ERROR: clump transforms nested deeper than 64 in bad32"},
    };
    for (const bad_file& f : files) {
        SCOPED_TRACE(f.name);
        asset_file_write(std::string(f.name) + ".vrx", f.text);
        // Starts from an empty clump registry each time, so objects named a or o in one file
        // cannot be taken for those of another.
        EXPECT_FATAL(load_model(f.name), f.message);
    }
}

TEST_F(model_file_errors_test, a_face_list_of_80_triangles_compiles)
{
    // The largest list that compiles; the same strip with 81 triangles is refused as bad20.
    asset_file_write("ok80.vrx", room("o", strip("o", 80)));
    model_instance* instance = model_get_instance("ok80", 0.05f);
    // All triangles lie on the one root plane, so the first node of the only part must hold the
    // whole list.
    EXPECT_EQ(instance->mdl->parts[0].nodes[0].collide_against.count, 80);
    model_instance_free(instance);
}

}  // namespace
