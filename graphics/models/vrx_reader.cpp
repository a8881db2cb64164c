// The .vrx reader: the statements of the format on the shared ones, and
// the loader by model name.
#include "graphics/models/vrx_reader.h"

#include <cstring>
#include <string>

#include "base/escaped_text.h"
#include "core/exit.h"
#include "graphics/models/clump_statements.h"
#include "graphics/models/vrx_tokenizer.h"
#include "graphics/models/models_state.h"

namespace {

// Turns a model name into a linked list of elements. A load asks the registry first; on a miss it
// opens the file, reads one token ahead and handles statements until modelend, then sets the
// header's links from the finished list. The parser state in models.vrx is shared, and a statement
// must leave the token after it current, because the loop tests that token without advancing it.
void vrx_read_triangle()
{
    auto* t = clump_element_new<clump_triangle>(clump_kind::triangle);
    for (int& index : t->indices)
        index = clump_next_int();
    // File indices count from 1, so 0 is refused along with negative values.
    if (t->indices[0] < 1 || t->indices[1] < 1 || t->indices[2] < 1)
        model_parse_error("Triangle with bad indicies.\n");
    clump_level_current().triangles.push_back(t);
    clump_triangle_material(t);
    clump_token_next();
}

}  // namespace

clump_header* vrx_read(const char* name)
{
    clump_header* header = clump_read_begin(name);
    while (models.vrx.token != VRX_MODELEND) {
        if (models.vrx.token == VRX_TRIANGLE)
            vrx_read_triangle();
        else if (!clump_common_statement(models.vrx.token)) {
            if (models.vrx.binary)
                model_parse_error("Clump subcommand error in binary file.");
            model_parse_error_word("Clump subcommand not supported", clump_unsupported_word());
        }
    }
    clump_read_end();
    return header;
}

void clump_header_finish(clump_header* header)
{
    clump_element* e = header->next;
    while (e && e->kind != clump_kind::clump_begin)
        e = e->next;
    if (!e)
        model_parse_error("Clumpbegin not found.\n");
    header->first_clump_begin = e;
    for (e = header; e; e = e->next)
        if (e->kind == clump_kind::plane && (clump_as<clump_plane>(e)->flags & PLANE_ROOT)) {
            header->root_plane = clump_as<clump_plane>(e);
            break;
        }
}

std::string model_file_name(const char* name, const char* extension)
{
    std::string result = name;
    if (!std::strchr(name, '.'))
        result += extension;
    // Eight characters, a dot and three more make 12: "lamp" becomes "lamp.vrx" and passes with 8.
    if (result.size() > 12)
        graceful_exitf("ERROR: filename \"%s\" is longer than 8.3", escaped_text(result).c_str());
    return result;
}

clump_header* clump_file_load(const char* name, int* already_loaded)
{
    vrx_set_message_name(name);
    *already_loaded = 0;
    clump_read_reset();
    if (clump_header* known = clump_registry_find(name)) {
        *already_loaded = 1;
        return known;
    }
    std::string file = model_file_name(name, ".vrx");
    // Declared before the open, so a fatal error unwinding from a later step still closes the
    // file; after the normal vrx_close, its second close finds a null file.
    const vrx_closer closer;
    vrx_open(file.c_str());
    clump_token_next();
    clump_header* header = vrx_read(name);
    clump_header_finish(header);
    vrx_close();
    return header;
}
