// What the model file readers share: the element list being built, the
// material stack, the open object and clump levels, the object table and
// the statements that every format reads alike. One file at a time.
#pragma once

#include <cstdint>
#include <vector>

#include "graphics/models/clump_element.h"
#include "graphics/models/model_arena.h"

// The reader's current material: one slot per open materialbegin.
struct material_slot {
    float ambient;
    float diffuse;
    float specular;
    float opacity;
    int colour;
    int has_texture;  // the file format's texture pixel reference
    int texture_index;
    int bump;
    int colour2;
    int refraction;
    int light_sampling;
    int colour_key;
    uint32_t texture_header;
};

// An open object or clump level with the records read at it, in file order.
struct clump_level {
    clump_element* opener;
    std::vector<clump_plane*> planes;
    std::vector<clump_triangle*> triangles;
    std::vector<clump_vertex*> vertices;
};

material_slot& clump_material();
clump_level& clump_level_current();

// Appends a zero-filled record of that kind to the list being read.
clump_element* clump_append(clump_element* e, clump_kind kind);
template <typename T> T* clump_element_new(clump_kind kind)
{
    return static_cast<T*>(clump_append(model_arena_new<T>(), kind));
}

// Arguments: the next word as a number (text), or the next binary value.
// A word that is no number reads as 0.
float clump_next_float();
double clump_next_double();
int clump_next_int();
vec3 clump_next_vec3();
// The current word equals text without regard to case.
bool clump_word_is(const char* text);
// The current word, "" when none.
const char* clump_current_word();
// The word an unsupported statement is reported with: the current word,
// or "end of file" when the file ended before its closing statement.
const char* clump_unsupported_word();

// Starts a file: the bottom material slot, the header record, the file
// registry entry and the outermost level.
clump_header* clump_read_begin(const char* name);
// Checks that every level closed and appends the end record.
void clump_read_end();

void clump_level_open(clump_element* opener);
// Links the indices of the innermost level and closes it.
void clump_level_close(const char* what);

// The first object-table entry of that name without regard to case, else null.
clump_object_begin* clump_object_find(const char* name);
// An object-begin record named by the next word, entered in the object
// table; the caller reads the rest of the statement.
clump_object_begin* clump_object_begin_new();

// "texture" name ("NULL" for none) and "color" on the current slot; the
// colour's palette index is returned.
void clump_set_texture(const char* name);
int clump_set_colour(vec3 rgb);

// The triangle's material from the current slot.
void clump_triangle_material(clump_triangle* t);

// Reads the statement of the current token when it is one that every
// format reads alike, leaving the tokenizer on the token after it.
// Returns false, reading nothing, for any other token.
bool clump_common_statement(int token);

// The file registry's list of that name without regard to case, else null.
clump_header* clump_registry_find(const char* name);
// Before a file: no open level, the bottom material slot current.
void clump_read_reset();
