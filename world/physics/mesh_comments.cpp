// The "##" comments of model files: collision on and off, reflection
// maps and the level's start point; and the surface of every triangle.
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

#include "base/escaped_text.h"
#include "graphics/models/clump_element.h"
#include "graphics/models/vrx_reader.h"
#include "graphics/textures/textures.h"
#include "world/objects/object_naming.h"
#include "world/physics/surfaces.h"
#include "world/rooms/room.h"
#include "world/world.h"

namespace {

// The settings in force at one point of the element list. A comment changes them and the triangles
// after it copy them, until another comment changes them again.
struct comment_state {
    int collide = 1;
    uint8_t reflection_kind = 0;
    float reflection_value = 1.0f;
    int ref_map_fields = 0;  // fields the last REF_MAP needed; 0 before the first
};

void read_camera(const char* text, const vec3* offset, const std::string& where)
{
    float x;
    float y;
    float z;
    float heading;
    // The skipped first word is the keyword joined to its ## marks; the four numbers are x, y, z
    // and the heading. The position is in the model's coordinates, so the offset moves it into
    // place, and a null offset counts as zero.
    if (std::sscanf(text, "%*s %f %f %f  %f", &x, &y, &z, &heading) != 4)
        refuse_where("ERROR: bad CAMERA comment", where);
    vec3 o = offset ? *offset : vec3{0, 0, 0};
    world.level_start_point.position = {x + o.x, y + o.y, z + o.z};
    world.level_start_point.angles = {0, fmod_positive(heading, TWO_PI), 0};
}

void read_ref_map(const char* text, comment_state& state, const std::string& where)
{
    const std::string bad = "ERROR: bad ##REF_MAP comment \"" + escaped_line(text) + "\"";
    char word[256];
    char mode[256];
    float value = 0;
    // The count is 2 without a number and 3 with one; text after the third field is not looked at.
    // The widths leave room for the terminator in the 256-byte buffers.
    int got = std::sscanf(text + 2, "%255s %255s %f", word, mode, &value);
    if (got < 2)
        refuse_where(bad, where);
    std::string m(mode);
    // The mode is matched in any case, unlike the keyword, which apply_comment compares exactly.
    for (char& c : m)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    int needed;
    if (m == "NONE") {
        state.reflection_kind = 0;
        needed = 2;
    } else if (m == "SPHERE") {
        state.reflection_kind = 1;
        needed = 3;
    } else if (m == "PLANE_XZ") {
        state.reflection_kind = 2;
        needed = 3;
    } else {
        // An unknown mode keeps the current kind but must have as many fields as the previous
        // REF_MAP. After "SPHERE 0.5", an unknown word alone has 2 fields against 3 and is
        // refused, while the same word with 0.8 changes the value. The first REF_MAP of a list has
        // nothing to match, so its own count stands.
        needed = state.ref_map_fields ? state.ref_map_fields : got;
    }
    if (got != needed)
        refuse_where(bad, where);
    state.ref_map_fields = needed;
    // A mode without a number leaves the earlier value in place; NONE changes the kind alone.
    if (needed == 3)
        state.reflection_value = value;
}

void apply_comment(const char* text, const vec3* offset, int allow_camera, comment_state& state,
                   const std::string& where)
{
    char word[256];
    // Text of nothing but spaces after the marks gives EOF, not 1, and is reported without
    // stopping the load.
    if (std::sscanf(text + 2, "%255s", word) != 1) {
        std::printf("warning: blank ## comment!\n");
        return;
    }
    // Once a start room is set, CAMERA is accepted and ignored. Words that match no branch are
    // ignored too.
    if (allow_camera && std::strcmp(word, "CAMERA") == 0) {
        if (!world.start_room)
            read_camera(text, offset, where);
    } else if (std::strcmp(word, "NOCOLLIDE") == 0) {
        state.collide = 0;
    } else if (std::strcmp(word, "COLLIDE") == 0) {
        state.collide = 1;
    } else if (std::strcmp(word, "REF_MAP") == 0) {
        read_ref_map(text, state, where);
    }
}

const char* texture_name_of(const clump_triangle* t)
{
    // The index is checked against the name table before use, so an untextured triangle or a stale
    // index yields an empty name.
    if (t->textured && t->texture_index >= 0 &&
        t->texture_index < static_cast<int>(textures.store.names.size()))
        return textures.store.names[t->texture_index].c_str();
    return "";
}

}  // namespace

// Walks the list once, in order, so position matters: in triangle A, ##NOCOLLIDE, triangle B,
// ##COLLIDE, triangle C, just B loses its collision.
void mesh_apply_comments(clump_element* list, const vec3* offset, int allow_camera)
{
    comment_state state;
    // The model file, named with the line in the refusals of its comments.
    const std::string file = list && list->kind == clump_kind::header
                                 ? model_file_name(clump_as<clump_header>(list)->file_name, ".vrx")
                                 : "";
    for (clump_element* e = list; e; e = e->next) {
        if (e->kind == clump_kind::word) {
            const clump_word* word = clump_as<clump_word>(e);
            const char* text = word->text;
            if (text && text[0] == '#' && text[1] == '#')
                apply_comment(text, offset, allow_camera, state,
                              !file.empty() && word->line > 0 ? source_where({file.c_str(), word->line})
                                                              : "");
        } else if (e->kind == clump_kind::triangle) {
            clump_triangle* t = clump_as<clump_triangle>(e);
            // The surface comes from the triangle's own texture and does not depend on the
            // comments.
            t->surface = surface_for_texture(texture_name_of(t));
            t->collide = static_cast<uint8_t>(state.collide);
            t->reflection_kind = state.reflection_kind;
            t->reflection_param = state.reflection_value;
            t->id_flag = 0;
        }
    }
}
