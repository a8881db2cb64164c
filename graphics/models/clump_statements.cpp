// The state and statements that the model file readers share.
#include "graphics/models/clump_statements.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <strings.h>

#include "base/escaped_text.h"
#include "graphics/models/text_scan.h"
#include "graphics/models/vrx_binary.h"
#include "graphics/models/vrx_reader.h"
#include "graphics/models/vrx_tokenizer.h"
#include "graphics/models/models_state.h"
#include "graphics/textures/textures.h"
#include "graphics/video/vidsys.h"

namespace {

// Turns the statements common to the model formats into records appended to one list, while a
// stack of material slots holds the settings that later triangles and quadrics copy. A statement
// reader starts with its keyword as the current token and, once its arguments are read, moves to
// the token after them. Vertices, triangles and planes are also collected per nesting level,
// because the file links them by index; closing a level turns those indices into pointers. A read
// runs from clump_read_begin to clump_read_end, whereas the file and object registries outlast it.
material_slot material_stack[MAX_MATERIAL_STACK];
int material_slot_index = 0;

struct file_entry {
    std::string name;
    clump_header* header;
};
std::vector<file_entry> file_registry;

struct object_entry {
    const char* name;
    clump_object_begin* record;
};
// Names point at the strings of the records themselves, so an entry must not outlive the model
// arena's contents.
std::vector<object_entry> object_table;

// The first level belongs to the file header; objects and clumps open further ones. Indices count
// only within their own level.
std::vector<clump_level> levels;

clump_element* list_tail = nullptr;

template <typename T> T* link_index(const std::vector<T*>& list, int index)
{
    // File indices count from 1 and 0 means no link: in a list of four records, 3 gives list[2],
    // while 5 or -1 is fatal.
    if (index == 0)
        return nullptr;
    if (index < 0 || index > static_cast<int>(list.size()))
        model_parse_error("Index beyond the records of its level.\n");
    return list[index - 1];
}

// Turns the file indices of the level being closed into links and moves
// its texture coordinates by whole numbers towards the origin.
void clump_link_level(clump_level& level)
{
    // Linking waits for the end of the level because an index may name a record that comes later
    // in it.
    for (clump_triangle* t : level.triangles) {
        for (int k = 0; k < 3; ++k)
            t->vertices[k] = link_index(level.vertices, t->indices[k]);
        t->next_in_plane = link_index(level.triangles, t->indices[3]);
    }
    for (clump_plane* p : level.planes) {
        p->first_child = link_index(level.planes, p->indices[0]);
        p->second_child = link_index(level.planes, p->indices[1]);
        p->list_against = link_index(level.triangles, p->indices[2]);
        p->list_along = link_index(level.triangles, p->indices[3]);
        if (!p->first_child)
            p->flags |= PLANE_NO_FIRST_CHILD;
        if (!p->second_child)
            p->flags |= PLANE_NO_SECOND_CHILD;
    }
    float umin = 1e37f, vmin = 1e37f;
    for (clump_vertex* v : level.vertices) {
        if (v->u < umin)
            umin = v->u;
        if (v->v < vmin)
            vmin = v->v;
    }
    // Subtracting the floor of the smallest value keeps the fractions and the spacing: u values
    // 2.25 and 3.5 become 0.25 and 1.5, and -0.75 alone becomes 0.25. With no vertices the huge
    // start value is never applied.
    float du = std::floor(umin), dv = std::floor(vmin);
    for (clump_vertex* v : level.vertices) {
        v->u -= du;
        v->v -= dv;
    }
}

void material_slot_start()
{
    material_slot& m = material_stack[0];
    // Specular, the colour indices and the texture header are kept from
    // the previous file.
    m.ambient = 0;
    m.diffuse = 1.0f;
    m.opacity = 0.9999f;
    m.has_texture = 0;
    m.texture_index = 0;
    m.bump = 0;
    m.refraction = 0;
    m.light_sampling = 0;
    m.colour_key = 0;
    material_slot_index = 0;
}

void read_object_ref()
{
    auto* r = clump_element_new<clump_object_ref>(clump_kind::object_ref);
    clump_token_next();
    const char* name = clump_current_word();
    // The table holds only objects already begun, so a definition must precede its references; it
    // may come from an earlier file that is still registered.
    clump_object_begin* found = clump_object_find(name);
    if (!found)
        model_parse_error_word("Object pointer not found: ", name);
    r->name = model_arena_strdup(name);
    r->object = found;
    // Each reference has its own matrix, filled at evaluation, so one object can stand in several
    // places.
    r->matrix_block = static_cast<mat34*>(model_arena_alloc(sizeof(mat34)));
    // The object's root plane: the first plane flagged Root after its
    // object-begin record; a quadric met first gives none.
    for (clump_element* e = found->next;; e = e->next) {
        if (!e || e->kind == clump_kind::object_end)
            model_parse_error("BSP root not found.\n");
        if (e->kind == clump_kind::quadric)
            break;
        if (e->kind == clump_kind::plane && (clump_as<clump_plane>(e)->flags & PLANE_ROOT)) {
            r->root_plane = clump_as<clump_plane>(e);
            break;
        }
    }
    clump_token_next();
}

void read_vertex()
{
    auto* v = clump_element_new<clump_vertex>(clump_kind::vertex);
    v->position = clump_next_vec3();
    clump_token_next();
    // The texture coordinates are optional. The token after the position decides, and when it is
    // another statement it stays current for the caller.
    if (models.vrx.token == VRX_UV) {
        v->u = clump_next_float();
        v->v = clump_next_float();
        clump_token_next();
    } else {
        v->u = v->v = 0.5f;
    }
    levels.back().vertices.push_back(v);
}

void read_plane()
{
    auto* p = clump_element_new<clump_plane>(clump_kind::plane);
    p->normal = clump_next_vec3();
    p->point = clump_next_vec3();
    // In file order: first child, second child, triangles against the normal, triangles along it.
    // They stay plain numbers until the level closes.
    for (int& index : p->indices)
        index = clump_next_int();
    p->flags = 0;
    levels.back().planes.push_back(p);
    clump_token_next();
    if (clump_word_is("root")) {
        p->flags |= PLANE_ROOT;
        clump_token_next();
    }
}

// A value statement: a record, and the same value in the current slot.
void read_value(clump_kind kind, float material_slot::*field)
{
    float x = clump_next_float();
    clump_material().*field = x;
    clump_element_new<clump_value>(kind)->value = x;
    clump_token_next();
}

void read_surface()
{
    // The declarators are evaluated left to right, which fixes the file order as ambient, diffuse,
    // specular.
    float a = clump_next_float(), d = clump_next_float(), s = clump_next_float();
    material_slot& m = clump_material();
    m.ambient = a;
    m.diffuse = d;
    m.specular = s;
    clump_element_new<clump_value>(clump_kind::ambient)->value = a;
    clump_element_new<clump_value>(clump_kind::diffuse)->value = d;
    clump_element_new<clump_value>(clump_kind::specular)->value = s;
    clump_token_next();
}

void read_texture()
{
    clump_token_next();
    clump_set_texture(clump_current_word());
    clump_token_next();
}

void read_color()
{
    clump_set_colour(clump_next_vec3());
    clump_token_next();
}

void read_opacity()
{
    float x = clump_next_float();
    // Opacity is held within 0 to 0.9999, so a fully opaque 1 is stored as 0.9999, the same value
    // a new file starts with.
    if (x < 0)
        x = 0;
    if (x > 0.9999f)
        x = 0.9999f;
    clump_material().opacity = x;
    clump_token_next();
}

void read_bumpmap()
{
    clump_token_next();
    if (clump_word_is("NULL")) {
        clump_material().bump = 0;
        clump_token_next();
    }
}

void read_material_begin()
{
    if (material_slot_index + 1 >= MAX_MATERIAL_STACK)
        model_parse_error("More than 100 nested materialbegin.\n");
    // The inner material starts as a copy of the outer one. Materialend only steps back, which
    // drops whatever was changed in between.
    material_stack[material_slot_index + 1] = material_stack[material_slot_index];
    ++material_slot_index;
    clump_token_next();
}

void read_material_end()
{
    if (material_slot_index == 0)
        model_parse_error("Materialend without materialbegin.\n");
    --material_slot_index;
    clump_token_next();
}

void read_light_sampling()
{
    clump_token_next();
    // Any word other than VERTEX, in either case of letters, switches vertex sampling off.
    int vertex = clump_word_is("VERTEX") ? 1 : 0;
    clump_element_new<clump_light_sampling>(clump_kind::light_sampling)->vertex = vertex;
    clump_material().light_sampling = vertex;
    clump_token_next();
}

void read_transform()
{
    auto* t = clump_element_new<clump_transform>(clump_kind::transform);
    // Twelve numbers, row by row with three to a row.
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 3; ++c)
            t->matrix.m[r][c] = clump_next_float();
    clump_token_next();
}

void read_quadric()
{
    auto* q = clump_element_new<clump_quadric>(clump_kind::quadric);
    q->word = 64;
    for (double& c : q->coefficients)
        c = clump_next_double();
    // Copied now, so later material statements leave this quadric unchanged.
    q->opacity = clump_material().opacity;
    q->colour = clump_material().colour;
    q->colour2 = clump_material().colour2;
    clump_token_next();
}

void read_grid()
{
    auto* g = clump_element_new<clump_grid>(clump_kind::grid);
    for (float& v : g->values)
        v = clump_next_float();
    clump_token_next();
}

void read_simple(clump_kind kind)
{
    clump_element_new<clump_element>(kind);
    clump_token_next();
}

void read_vector(clump_kind kind)
{
    clump_element_new<clump_vector>(kind)->value = clump_next_vec3();
    clump_token_next();
}

void read_level_end(clump_kind kind, const char* what)
{
    clump_element_new<clump_element>(kind);
    clump_token_next();
    clump_level_close(what);
}

void read_object_begin()
{
    clump_object_begin* o = clump_object_begin_new();
    o->centre = clump_next_vec3();
    o->radius = clump_next_float();
    clump_level_open(o);
    clump_token_next();
    // Two passes accept both fuse words in either order, or just one; a word that is neither stays
    // current as the next statement.
    for (int i = 0; i < 2; ++i) {
        if (clump_word_is("FuseSource")) {
            o->fuse_flags |= FUSE_SOURCE;
            clump_token_next();
        } else if (clump_word_is("FuseTarget")) {
            o->fuse_flags |= FUSE_TARGET;
            clump_token_next();
        }
    }
}

}  // namespace

// The reference stays with its slot, so fetch it again after a materialbegin or materialend.
material_slot& clump_material() { return material_stack[material_slot_index]; }

// Valid only between clump_read_begin and clump_read_end; outside them there is no level to
// return.
clump_level& clump_level_current() { return levels.back(); }

clump_element* clump_append(clump_element* e, clump_kind kind)
{
    e->kind = kind;
    e->next = nullptr;
    // The first record of a file has no predecessor, as clump_read_begin clears the tail.
    if (list_tail)
        list_tail->next = e;
    list_tail = e;
    return e;
}

float clump_next_float()
{
    // Binary numbers are read directly and leave the current token alone; in text the number
    // becomes the current token. Either way the caller must call clump_token_next after its last
    // number. A missing text word reads as 0. The double and int versions work alike.
    if (models.vrx.binary)
        return vrx_binary_float();
    clump_token_next();
    float v = 0;
    if (models.vrx.word)
        text_scan_float(models.vrx.word, &v);
    return v;
}

double clump_next_double()
{
    if (models.vrx.binary)
        return vrx_binary_double();
    clump_token_next();
    double v = 0;
    if (models.vrx.word)
        text_scan_double(models.vrx.word, &v);
    return v;
}

int clump_next_int()
{
    if (models.vrx.binary)
        return vrx_binary_int();
    clump_token_next();
    int v = 0;
    if (models.vrx.word)
        text_scan_int(models.vrx.word, &v);
    return v;
}

vec3 clump_next_vec3()
{
    vec3 v;
    // Separate statements keep the reading order x, y, z, which function arguments would not
    // guarantee.
    v.x = clump_next_float();
    v.y = clump_next_float();
    v.z = clump_next_float();
    return v;
}

bool clump_word_is(const char* text) { return models.vrx.word && strcasecmp(models.vrx.word, text) == 0; }

const char* clump_current_word() { return models.vrx.word ? models.vrx.word : ""; }

const char* clump_unsupported_word()
{
    return models.vrx.token == VRX_TOKEN_END ? "end of file" : clump_current_word();
}

clump_header* clump_read_begin(const char* name)
{
    material_slot_start();
    // Without this the new header would be chained to the end of the previous file's list.
    list_tail = nullptr;
    auto* header = clump_element_new<clump_header>(clump_kind::header);
    header->file_name = model_arena_strdup(name);
    if (static_cast<int>(file_registry.size()) >= MAX_CLUMP_FILES)
        model_parse_error("More than 300 model files.\n");
    // Registered before its contents are read, so clump_registry_find can already return a header
    // whose list is still growing.
    file_registry.push_back({name, header});
    levels.clear();
    clump_level_open(header);
    return header;
}

void clump_read_end()
{
    // Records of a level that never closed would keep their file indices
    // in place of links.
    if (levels.size() > 1)
        model_parse_error("Object or clump not closed before modelend.\n");
    clump_element_new<clump_element>(clump_kind::end);
    levels.clear();
}

void clump_level_open(clump_element* opener)
{
    // The outermost level of the file and up to 1200 nested ones.
    if (static_cast<int>(levels.size()) > MAX_CLUMP_LEVELS)
        model_parse_error("More than 1200 nested object and clump levels.\n");
    levels.push_back(clump_level{opener, {}, {}, {}});
}

void clump_level_close(const char* what)
{
    // The one level that always remains is the file's own, which no end statement may close.
    if (levels.size() <= 1)
        model_parse_error_word("Unmatched", what);
    clump_link_level(levels.back());
    // Only the index lists go; the links just made point at the records, not into these vectors.
    levels.pop_back();
}

clump_object_begin* clump_object_find(const char* name)
{
    // The first match wins, so of two objects with the same name the earlier one is used.
    for (const object_entry& e : object_table)
        if (strcasecmp(e.name, name) == 0)
            return e.record;
    return nullptr;
}

clump_object_begin* clump_object_begin_new()
{
    auto* o = clump_element_new<clump_object_begin>(clump_kind::object_begin);
    clump_token_next();
    o->name = model_arena_strdup(clump_current_word());
    // A repeated name is only reported. The new object is still entered, but clump_object_find
    // keeps returning the older one.
    for (const object_entry& e : object_table)
        if (strcasecmp(e.name, o->name) == 0)
            std::printf("ERROR: the object \"%s\" was loaded twice\n", escaped_text(e.name).c_str());
    if (static_cast<int>(object_table.size()) >= MAX_CLUMP_OBJECTS)
        model_parse_error("More than 1200 objects.\n");
    object_table.push_back({o->name, o});
    return o;
}

void clump_set_texture(const char* name)
{
    material_slot& m = clump_material();
    // The colour is left alone here: after a texture name it is still -1, which
    // clump_triangle_material treats as textured until a colour statement sets a real index.
    if (strcasecmp(name, "NULL") == 0) {
        m.has_texture = 0;
        m.colour_key = 0;
        return;
    }
    int index = texture_find_nocase(name);
    if (index < 0) {
        std::printf("Warning: Texture not found (%s)\n", escaped_text(name).c_str());
        // An unknown name falls back to texture 0 and still counts as textured.
        index = 0;
    }
    m.has_texture = 1;
    m.texture_index = index;
    // False only when the fallback index 0 meets an empty store; the header and colour key are
    // then 0 instead of being read past its end.
    bool known = index < textures.store.count;
    m.texture_header = known ? textures.store.headers[index] : 0;
    m.colour_key = known ? textures.store.has_key[index] : 0;
    m.colour = m.colour2 = -1;
}

int clump_set_colour(vec3 rgb)
{
    const float c[3] = {rgb.x, rgb.y, rgb.z};
    // The mask keeps the index within 0 to 255, the range that clump_triangle_material takes for a
    // plain colour.
    int index = vidsys_vector_to_palette_index(c) & 0xFF;
    material_slot& m = clump_material();
    m.colour = m.colour2 = index;
    // Colour and texture replace each other, so the later statement wins.
    m.has_texture = 0;
    m.colour_key = 0;
    return index;
}

void clump_triangle_material(clump_triangle* t)
{
    // The triangle gets its own copy of the current slot, so material changes affect only
    // triangles made after them.
    const material_slot& m = clump_material();
    // A colour index of -1 (left by a texture name) reads as a texture in
    // the file format's colour-or-texture word, like a texture reference.
    t->textured = m.has_texture || static_cast<unsigned>(m.colour) >= 256u;
    t->colour = m.colour;
    t->texture_header = m.texture_header;
    // Assigned before the optional bits are added below; setting it later would erase them.
    t->flags = TRIANGLE_INITIAL;
    if (m.colour_key)
        t->flags |= TRIANGLE_COLOUR_KEY;
    t->texture_index = m.texture_index;
    t->bump = m.bump;
    t->opacity = m.opacity;
    t->ambient = m.ambient;
    t->diffuse = m.diffuse;
    if (m.refraction)
        t->flags |= TRIANGLE_REFRACTION;
    if (m.light_sampling == 1)
        t->flags |= TRIANGLE_VERTEX_LIGHTING;
}

bool clump_common_statement(int token)
{
    // True means that the statement was handled. An unknown token returns false and stays current,
    // so the calling reader can try its own keywords.
    switch (token) {
    case VRX_OBJECTBEGIN: read_object_begin(); break;
    case VRX_OBJECTEND: read_level_end(clump_kind::object_end, "objectend"); break;
    case VRX_OBJECT: read_object_ref(); break;
    case VRX_VERTEX: read_vertex(); break;
    case VRX_AMBIENT: read_value(clump_kind::ambient, &material_slot::ambient); break;
    case VRX_BUMPMAP: read_bumpmap(); break;
    case VRX_CLUMPBEGIN:
        // The begin record is made first, as it becomes the opener of the new level.
        clump_level_open(clump_element_new<clump_element>(clump_kind::clump_begin));
        clump_token_next();
        break;
    case VRX_CLUMPEND: read_level_end(clump_kind::clump_end, "clumpend"); break;
    case VRX_COLOR: read_color(); break;
    case VRX_DIFFUSE: read_value(clump_kind::diffuse, &material_slot::diffuse); break;
    case VRX_GRID: read_grid(); break;
    case VRX_IDENTITY: read_simple(clump_kind::identity); break;
    case VRX_MATERIALBEGIN: read_material_begin(); break;
    case VRX_MATERIALEND: read_material_end(); break;
    case VRX_OPACITY: read_opacity(); break;
    case VRX_PLANE: read_plane(); break;
    case VRX_QUADRIC: read_quadric(); break;
    case VRX_ROTATE: read_vector(clump_kind::rotate); break;
    case VRX_SCALE: read_vector(clump_kind::scale); break;
    case VRX_SPECULAR: read_value(clump_kind::specular, &material_slot::specular); break;
    case VRX_SURFACE: read_surface(); break;
    case VRX_TEXTURE: read_texture(); break;
    case VRX_TRANSFORM: read_transform(); break;
    // These two only save and restore the matrix at evaluation. They open no level, so vertex
    // numbering runs on through them.
    case VRX_TRANSFORMBEGIN: read_simple(clump_kind::transform_begin); break;
    case VRX_TRANSFORMEND: read_simple(clump_kind::transform_end); break;
    case VRX_TRANSLATE: read_vector(clump_kind::translate); break;
    case VRX_LIGHTSAMPLING: read_light_sampling(); break;
    case VRX_TOGGLEREFRACTION:
        // The switch lives in the current slot, so a materialend brings back the outer setting.
        clump_material().refraction = !clump_material().refraction;
        clump_token_next();
        break;
    case VRX_TOKEN_NEW_LINE: {  // a comment line
        clump_word* comment = clump_element_new<clump_word>(clump_kind::word);
        comment->text = model_arena_strdup(clump_current_word());
        // Taken before the next token is fetched, which may advance the line count.
        comment->line = models.vrx.line_number;
        clump_token_next();
        break;
    }
    default: return false;
    }
    return true;
}

// The registries live here with the levels they index.
void clump_registry_clear()
{
    // Drops the entries only; the records stay in the model arena.
    file_registry.clear();
    object_table.clear();
}

void clump_registry_reset()
{
    // Both registries hold pointers into the arena, so they are emptied together with it.
    clump_registry_clear();
    model_arena_reset();
}

clump_header* clump_registry_find(const char* name)
{
    // Compares with the name given to clump_read_begin, ignoring case.
    for (const file_entry& f : file_registry)
        if (strcasecmp(f.name.c_str(), name) == 0)
            return f.header;
    return nullptr;
}

void clump_read_reset()
{
    // Clears what an unfinished read may have left behind; registered files and objects are kept.
    levels.clear();
    material_slot_index = 0;
}
