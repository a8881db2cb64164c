// The .rwx and .mnt statement loop: triangles, quads, colours, textures and
// prototypes; the statements shared with .vrx go to the common reader.
#include "graphics/models/rwx_reader.h"

#include "graphics/models/clump_statements.h"
#include "graphics/models/vrx_reader.h"
#include "graphics/models/vrx_tokenizer.h"
#include "graphics/models/models_state.h"

namespace {

// Reads a token stream into a list of elements, one statement per turn of the loop in rwx_read.
// The loop picks a handler by the current token in models.vrx, and the handler takes its operands
// and leaves the first token after them as the current one. A handler that failed to advance would
// be called again on the same token. Names are copied into the model arena before the reader moves
// on.
clump_triangle* triangle_new(int a, int b, int c)
{
    auto* t = clump_element_new<clump_triangle>(clump_kind::triangle);
    t->indices[0] = a;
    t->indices[1] = b;
    t->indices[2] = c;
    // Vertex indices count from 1, so 0 and negative numbers are refused here; the upper end is
    // not checked at this point.
    if (a < 1 || b < 1 || c < 1)
        model_parse_error("Triangle with bad indicies.\n");
    clump_level_current().triangles.push_back(t);
    clump_triangle_material(t);
    return t;
}

void rwx_read_triangle()
{
    // Separate declarations are evaluated from left to right; as arguments of one call the three
    // reads would have no fixed order.
    int a = clump_next_int(), b = clump_next_int(), c = clump_next_int();
    triangle_new(a, b, c);
    clump_token_next();
}

// Both halves start at the first corner and keep the winding: 1 2 3 4 gives (1, 2, 3) and (1, 3,
// 4).
void read_quad()
{
    int a = clump_next_int(), b = clump_next_int(), c = clump_next_int(), d = clump_next_int();
    triangle_new(a, b, c);
    triangle_new(a, c, d);
    clump_token_next();
}

void rwx_read_color()
{
    auto* record = clump_element_new<clump_colour>(clump_kind::colour);
    record->rgb = clump_next_vec3();
    record->index = clump_set_colour(record->rgb);
    clump_token_next();
}

void rwx_read_texture()
{
    auto* record = clump_element_new<clump_texture>(clump_kind::texture);
    clump_token_next();
    record->name = model_arena_strdup(clump_current_word());
    clump_set_texture(record->name);
    clump_token_next();
}

void read_proto_begin()
{
    clump_level_open(clump_object_begin_new());
    clump_token_next();
}

void read_proto_instance()
{
    auto* r = clump_element_new<clump_object_ref>(clump_kind::object_ref);
    clump_token_next();
    const char* name = clump_current_word();
    // The lookup happens while reading, so a prototype has to be defined before its first
    // instance.
    r->object = clump_object_find(name);
    if (!r->object)
        model_parse_error_word("Object pointer not found: ", name);
    r->name = model_arena_strdup(name);
    r->matrix_block = static_cast<mat34*>(model_arena_alloc(sizeof(mat34)));
    clump_token_next();
}

// Takes one word only. An operand that is no keyword comes back through the loop and gets a record
// of its own.
void read_word()
{
    clump_word* word = clump_element_new<clump_word>(clump_kind::word);
    word->text = model_arena_strdup(clump_current_word());
    word->line = models.vrx.line_number;
    clump_token_next();
}

}  // namespace

clump_header* rwx_read(const char* name, rwx_variant variant)
{
    clump_header* header = clump_read_begin(name);
    while (models.vrx.token != VRX_MODELEND) {
        // In a .rwx file the end token is no way out of the loop and falls to the default case.
        if (models.vrx.token == VRX_TOKEN_END && variant == rwx_variant::mnt)
            break;
        switch (models.vrx.token) {
        case VRX_TRIANGLE: rwx_read_triangle(); break;
        case VRX_QUAD: read_quad(); break;
        case VRX_COLOR: rwx_read_color(); break;
        case VRX_TEXTURE: rwx_read_texture(); break;
        // No break is needed because the error is fatal; a call that returned would run into the
        // protobegin case.
        case VRX_TAG: model_parse_error("Tags currently not supported.\n");
        case VRX_PROTOBEGIN: read_proto_begin(); break;
        case VRX_PROTOEND:
            clump_element_new<clump_element>(clump_kind::object_end);
            clump_token_next();
            clump_level_close("protoend");
            break;
        case VRX_PROTOINSTANCE: read_proto_instance(); break;
        case VRX_MODELBEGIN: clump_token_next(); break;
        case VRX_HINTS:
        case VRX_GEOMETRYSAMPLING:
        case VRX_TEXTUREMODES:
        case VRX_TOKEN_NONE: read_word(); break;
        default:
            if (!clump_common_statement(models.vrx.token))
                model_parse_error_word("Clump subcommand not supported", clump_unsupported_word());
        }
    }
    clump_read_end();
    return header;
}
