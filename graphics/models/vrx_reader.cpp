// The .vrx reader: statements of the format, the material stack and the
// file and object registries.
#include "graphics/models/vrx_reader.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <strings.h>
#include <vector>

#include "core/exit.h"
#include "core/memory.h"
#include "core/resource.h"
#include "graphics/models/model_arena.h"
#include "graphics/models/text_scan.h"
#include "graphics/models/vrx_tokenizer.h"
#include "graphics/textures/textures.h"
#include "graphics/video/vidsys.h"

namespace {

// The reader's current material: one slot per open materialbegin.
struct material_slot {
    float ambient;
    float diffuse;
    float specular;
    float opacity;
    int colour;
    int has_texture;         // the file format's texture pixel reference
    int texture_index;
    int bump;
    int colour2;
    int refraction;
    int light_sampling;
    int colour_key;
    uint32_t texture_header;
};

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
std::vector<object_entry> object_table;

// An open object or clump level with the records read at it, in file order.
struct clump_level {
    clump_element* opener;
    std::vector<clump_plane*> planes;
    std::vector<clump_triangle*> triangles;
    std::vector<clump_vertex*> vertices;
};
std::vector<clump_level> levels;

clump_element* list_tail = nullptr;

template <typename T>
T* element_new(clump_kind kind)
{
    T* e = model_arena_new<T>();
    e->kind = kind;
    e->next = nullptr;
    if (list_tail) list_tail->next = e;
    list_tail = e;
    return e;
}

float next_float()
{
    clump_token_next();
    float v = 0;
    if (vrx.word) text_scan_float(vrx.word, &v);
    return v;
}

double next_double()
{
    clump_token_next();
    double v = 0;
    if (vrx.word) text_scan_double(vrx.word, &v);
    return v;
}

int next_int()
{
    clump_token_next();
    int v = 0;
    if (vrx.word) text_scan_int(vrx.word, &v);
    return v;
}

vec3 next_vec3()
{
    vec3 v;
    v.x = next_float();
    v.y = next_float();
    v.z = next_float();
    return v;
}

bool word_is(const char* text) { return vrx.word && strcasecmp(vrx.word, text) == 0; }

material_slot& slot() { return material_stack[material_slot_index]; }

void level_open(clump_element* opener)
{
    // The outermost level of the file and up to 1200 nested ones.
    if (static_cast<int>(levels.size()) > MAX_CLUMP_LEVELS)
        model_parse_error("More than 1200 nested object and clump levels.\n");
    levels.push_back(clump_level{opener, {}, {}, {}});
}

template <typename T>
T* link_index(const std::vector<T*>& list, int index)
{
    if (index == 0) return nullptr;
    if (index < 0 || index > static_cast<int>(list.size()))
        model_parse_error("Index beyond the records of its level.\n");
    return list[index - 1];
}

// Turns the file indices of the level being closed into links and moves
// its texture coordinates by whole numbers towards the origin.
void clump_link_level(clump_level& level)
{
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
        if (!p->first_child) p->flags |= PLANE_NO_FIRST_CHILD;
        if (!p->second_child) p->flags |= PLANE_NO_SECOND_CHILD;
    }
    float umin = 1e37f, vmin = 1e37f;
    for (clump_vertex* v : level.vertices) {
        if (v->u < umin) umin = v->u;
        if (v->v < vmin) vmin = v->v;
    }
    float du = std::floor(umin), dv = std::floor(vmin);
    for (clump_vertex* v : level.vertices) {
        v->u -= du;
        v->v -= dv;
    }
}

void level_close(const char* what)
{
    if (levels.size() <= 1) model_parse_error_word("Unmatched", what);
    clump_link_level(levels.back());
    levels.pop_back();
}

clump_plane* find_root_plane(clump_element* from)
{
    for (clump_element* e = from; e; e = e->next)
        if (e->kind == clump_kind::plane && (clump_as<clump_plane>(e)->flags & PLANE_ROOT))
            return clump_as<clump_plane>(e);
    return nullptr;
}

void read_object_begin()
{
    auto* o = element_new<clump_object_begin>(clump_kind::object_begin);
    clump_token_next();
    o->name = model_arena_strdup(vrx.word ? vrx.word : "");
    for (const object_entry& e : object_table)
        if (strcasecmp(e.name, o->name) == 0)
            std::printf("ERROR: the object \"%s\" was loaded twice\n", e.name);
    if (static_cast<int>(object_table.size()) >= MAX_CLUMP_OBJECTS)
        model_parse_error("More than 1200 objects.\n");
    object_table.push_back({o->name, o});
    o->centre = next_vec3();
    o->radius = next_float();
    level_open(o);
    clump_token_next();
    for (int i = 0; i < 2; ++i) {
        if (word_is("FuseSource")) {
            o->fuse_flags |= FUSE_SOURCE;
            clump_token_next();
        } else if (word_is("FuseTarget")) {
            o->fuse_flags |= FUSE_TARGET;
            clump_token_next();
        }
    }
}

void read_object_ref()
{
    auto* r = element_new<clump_object_ref>(clump_kind::object_ref);
    clump_token_next();
    const char* name = vrx.word ? vrx.word : "";
    clump_object_begin* found = nullptr;
    for (const object_entry& e : object_table)
        if (strcasecmp(e.name, name) == 0) {
            found = e.record;
            break;
        }
    if (!found) model_parse_error_word("Object pointer not found: ", name);
    r->name = model_arena_strdup(name);
    r->object = found;
    r->matrix_block = static_cast<mat34*>(model_arena_alloc(sizeof(mat34)));
    // The object's root plane: the first plane flagged Root after its
    // object-begin record; a quadric met first gives none.
    for (clump_element* e = found->next;; e = e->next) {
        if (!e || e->kind == clump_kind::object_end) model_parse_error("BSP root not found.\n");
        if (e->kind == clump_kind::quadric) break;
        if (e->kind == clump_kind::plane && (clump_as<clump_plane>(e)->flags & PLANE_ROOT)) {
            r->root_plane = clump_as<clump_plane>(e);
            break;
        }
    }
    clump_token_next();
}

void read_vertex()
{
    auto* v = element_new<clump_vertex>(clump_kind::vertex);
    v->position = next_vec3();
    clump_token_next();
    if (vrx.token == 29) {   // "uv"
        v->u = next_float();
        v->v = next_float();
        clump_token_next();
    } else {
        v->u = v->v = 0.5f;
    }
    levels.back().vertices.push_back(v);
}

void read_triangle()
{
    auto* t = element_new<clump_triangle>(clump_kind::triangle);
    for (int k = 0; k < 4; ++k) t->indices[k] = next_int();
    if (t->indices[0] < 1 || t->indices[1] < 1 || t->indices[2] < 1)
        model_parse_error("Triangle with bad indicies.\n");
    levels.back().triangles.push_back(t);
    const material_slot& m = slot();
    // A colour index of -1 (left by a texture name) reads as a texture in
    // the file format's colour-or-texture word, like a texture reference.
    t->textured = m.has_texture || static_cast<unsigned>(m.colour) >= 256u;
    t->colour = m.colour;
    t->texture_header = m.texture_header;
    t->flags = TRIANGLE_INITIAL;
    if (m.colour_key) t->flags |= TRIANGLE_COLOUR_KEY;
    t->texture_index = m.texture_index;
    t->bump = m.bump;
    t->opacity = m.opacity;
    t->ambient = m.ambient;
    t->diffuse = m.diffuse;
    if (m.refraction) t->flags |= TRIANGLE_REFRACTION;
    if (m.light_sampling == 1) t->flags |= TRIANGLE_VERTEX_LIGHTING;
    clump_token_next();
}

void read_plane()
{
    auto* p = element_new<clump_plane>(clump_kind::plane);
    p->normal = next_vec3();
    p->point = next_vec3();
    for (int k = 0; k < 4; ++k) p->indices[k] = next_int();
    p->flags = 0;
    levels.back().planes.push_back(p);
    clump_token_next();
    if (word_is("root")) {
        p->flags |= PLANE_ROOT;
        clump_token_next();
    }
}

void read_value(clump_kind kind, float value)
{
    element_new<clump_value>(kind)->value = value;
}

void read_texture()
{
    clump_token_next();
    material_slot& m = slot();
    if (word_is("NULL")) {
        m.has_texture = 0;
        m.colour_key = 0;
    } else {
        const char* name = vrx.word ? vrx.word : "";
        int index = texture_find_nocase(name);
        if (index < 0) {
            std::printf("Warning: Texture not found (%s)\n", name);
            index = 0;
        }
        m.has_texture = 1;
        m.texture_index = index;
        bool known = index < level_textures.count;
        m.texture_header = known ? level_textures.headers[index] : 0;
        m.colour_key = known ? level_textures.has_key[index] : 0;
        m.colour = m.colour2 = -1;
    }
    clump_token_next();
}

void read_color()
{
    vec3 c = next_vec3();
    const float rgb[3] = {c.x, c.y, c.z};
    int index = vidsys_vector_to_palette_index(rgb) & 0xFF;
    material_slot& m = slot();
    m.colour = m.colour2 = index;
    m.has_texture = 0;
    m.colour_key = 0;
    clump_token_next();
}

void read_opacity()
{
    float x = next_float();
    if (x < 0) x = 0;
    if (x > 0.9999f) x = 0.9999f;
    slot().opacity = x;
    clump_token_next();
}

void read_material_begin()
{
    if (material_slot_index + 1 >= MAX_MATERIAL_STACK)
        model_parse_error("More than 100 nested materialbegin.\n");
    material_stack[material_slot_index + 1] = material_stack[material_slot_index];
    ++material_slot_index;
    clump_token_next();
}

void read_material_end()
{
    if (material_slot_index == 0) model_parse_error("Materialend without materialbegin.\n");
    --material_slot_index;
    clump_token_next();
}

void read_transform()
{
    auto* t = element_new<clump_transform>(clump_kind::transform);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 3; ++c) t->matrix.m[r][c] = next_float();
    clump_token_next();
}

void read_quadric()
{
    auto* q = element_new<clump_quadric>(clump_kind::quadric);
    q->word = 64;
    for (double& c : q->coefficients) c = next_double();
    q->opacity = slot().opacity;
    q->colour = slot().colour;
    q->colour2 = slot().colour2;
    clump_token_next();
}

void read_simple(clump_kind kind)
{
    element_new<clump_element>(kind);
    clump_token_next();
}

void read_vector(clump_kind kind)
{
    element_new<clump_vector>(kind)->value = next_vec3();
    clump_token_next();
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

}  // namespace

clump_header* vrx_read(const char* name)
{
    material_slot_start();
    list_tail = nullptr;
    auto* header = element_new<clump_header>(clump_kind::header);
    header->file_name = model_arena_strdup(name);
    if (static_cast<int>(file_registry.size()) >= MAX_CLUMP_FILES)
        model_parse_error("More than 300 model files.\n");
    file_registry.push_back({name, header});
    levels.clear();
    level_open(header);

    while (vrx.token != 31) {
        switch (vrx.token) {
        case 0: read_object_begin(); break;
        case 1:
            element_new<clump_element>(clump_kind::object_end);
            clump_token_next();
            level_close("objectend");
            break;
        case 2: read_object_ref(); break;
        case 3: read_vertex(); break;
        case 4: {   // ambient
            float x = next_float();
            slot().ambient = x;
            read_value(clump_kind::ambient, x);
            clump_token_next();
            break;
        }
        case 5:     // bumpmap
            clump_token_next();
            if (word_is("NULL")) {
                slot().bump = 0;
                clump_token_next();
            }
            break;
        case 6: {
            auto* c = element_new<clump_element>(clump_kind::clump_begin);
            level_open(c);
            clump_token_next();
            break;
        }
        case 7:
            element_new<clump_element>(clump_kind::clump_end);
            clump_token_next();
            level_close("clumpend");
            break;
        case 8: read_color(); break;
        case 9: {   // diffuse
            float x = next_float();
            slot().diffuse = x;
            read_value(clump_kind::diffuse, x);
            clump_token_next();
            break;
        }
        case 10: {
            auto* g = element_new<clump_grid>(clump_kind::grid);
            for (float& v : g->values) v = next_float();
            clump_token_next();
            break;
        }
        case 11: read_simple(clump_kind::identity); break;
        case 12: read_material_begin(); break;
        case 13: read_material_end(); break;
        case 14: read_opacity(); break;
        case 15: read_plane(); break;
        case 17: read_quadric(); break;
        case 18: read_vector(clump_kind::rotate); break;
        case 19: read_vector(clump_kind::scale); break;
        case 20: {  // specular
            float x = next_float();
            slot().specular = x;
            read_value(clump_kind::specular, x);
            clump_token_next();
            break;
        }
        case 21: {  // surface a d s
            float a = next_float(), d = next_float(), s = next_float();
            slot().ambient = a;
            slot().diffuse = d;
            slot().specular = s;
            read_value(clump_kind::ambient, a);
            read_value(clump_kind::diffuse, d);
            read_value(clump_kind::specular, s);
            clump_token_next();
            break;
        }
        case 23: read_texture(); break;
        case 24: read_transform(); break;
        case 25: read_simple(clump_kind::transform_begin); break;
        case 26: read_simple(clump_kind::transform_end); break;
        case 27: read_vector(clump_kind::translate); break;
        case 28: read_triangle(); break;
        case 34: {  // lightsampling
            clump_token_next();
            int vertex = word_is("VERTEX") ? 1 : 0;
            element_new<clump_light_sampling>(clump_kind::light_sampling)->vertex = vertex;
            slot().light_sampling = vertex;
            clump_token_next();
            break;
        }
        case 39:
            slot().refraction = !slot().refraction;
            clump_token_next();
            break;
        case VRX_TOKEN_NEW_LINE: {   // a comment line
            element_new<clump_word>(clump_kind::word)->text = model_arena_strdup(vrx.word);
            clump_token_next();
            break;
        }
        default:
            model_parse_error_word("Clump subcommand not supported", vrx.word ? vrx.word : "");
        }
    }
    // Records of a level that never closed would keep their file indices
    // in place of links.
    if (levels.size() > 1) model_parse_error("Object or clump not closed before modelend.\n");
    element_new<clump_element>(clump_kind::end);
    levels.clear();
    return header;
}

std::string model_file_name(const char* name, const char* extension)
{
    std::string result = name;
    if (!std::strchr(name, '.')) result += extension;
    if (result.size() > 12)
        graceful_exitf("ERROR: filename \"%s\" is longer than 8.3", result.c_str());
    return result;
}

clump_header* clump_file_load(const char* name, int* already_loaded)
{
    vrx_set_message_name(name);
    *already_loaded = 0;
    levels.clear();
    material_slot_index = 0;
    for (const file_entry& f : file_registry)
        if (strcasecmp(f.name.c_str(), name) == 0) {
            *already_loaded = 1;
            return f.header;
        }
    std::string file = model_file_name(name, ".vrx");
    vrx_open(file.c_str());
    clump_token_next();
    clump_header* header = vrx_read(name);
    clump_element* e = header->next;
    while (e && e->kind != clump_kind::clump_begin) e = e->next;
    if (!e) model_parse_error("Clumpbegin not found.\n");
    header->first_clump_begin = e;
    header->root_plane = find_root_plane(header);
    vrx_close();
    return header;
}

void clump_registry_clear()
{
    file_registry.clear();
    object_table.clear();
}

void clump_registry_reset()
{
    clump_registry_clear();
    model_arena_reset();
}
