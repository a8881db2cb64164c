// The .vrx model file reader: tokenizer, statements, material stack and
// the post-pass that turns 1-based file indices into record links.
// Tables here are laid out by hand; the formatter leaves this file alone.
// clang-format off
#pragma once

#include <string>

#include "graphics/models/clump_element.h"

constexpr int MAX_MATERIAL_STACK = 100;
constexpr int MAX_CLUMP_FILES = 300;
constexpr int MAX_CLUMP_OBJECTS = 1200;
constexpr int MAX_CLUMP_LEVELS = 1200;
constexpr int VRX_LINE_SIZE = 260;

// The keywords of the model formats: a keyword's token is its index in
// the keyword table.
enum vrx_token : int {
    VRX_OBJECTBEGIN, VRX_OBJECTEND, VRX_OBJECT, VRX_VERTEX, VRX_AMBIENT, VRX_BUMPMAP,
    VRX_CLUMPBEGIN, VRX_CLUMPEND, VRX_COLOR, VRX_DIFFUSE, VRX_GRID, VRX_IDENTITY,
    VRX_MATERIALBEGIN, VRX_MATERIALEND, VRX_OPACITY, VRX_PLANE, VRX_QUAD, VRX_QUADRIC,
    VRX_ROTATE, VRX_SCALE, VRX_SPECULAR, VRX_SURFACE, VRX_TAG, VRX_TEXTURE, VRX_TRANSFORM,
    VRX_TRANSFORMBEGIN, VRX_TRANSFORMEND, VRX_TRANSLATE, VRX_TRIANGLE, VRX_UV,
    VRX_MODELBEGIN, VRX_MODELEND, VRX_HINTS, VRX_GEOMETRYSAMPLING, VRX_LIGHTSAMPLING,
    VRX_TEXTUREMODES, VRX_PROTOBEGIN, VRX_PROTOEND, VRX_PROTOINSTANCE, VRX_TOGGLEREFRACTION,
    VRX_TOKEN_NONE,              // a word that is no keyword
    VRX_TOKEN_END = -1,          // the end of the file
    VRX_TOKEN_NEW_LINE = 1000,   // a comment line; before a read: take a new line
};

// Returns the header of the file's element list, read or taken from the
// file registry (already_loaded 1).
clump_header* clump_file_load(const char* name, int* already_loaded);
// Reads the open file (text, or binary when the tokenizer was opened so)
// up to "modelend" and returns the header of its list.
clump_header* vrx_read(const char* name);
// Stores the first clump begin (fatal when none) and the first root plane
// of the list in its header.
void clump_header_finish(clump_header* header);
int clump_token_next();
// Empties the file registry and the object table and resets the model arena.
void clump_registry_reset();
// Empties the file registry and the object table only.
void clump_registry_clear();

[[noreturn]] void model_parse_error(const char* message);
// The same report for a line of another file read on its own (the level
// palette), which the model reader's line and file do not describe.
[[noreturn]] void model_parse_error_at(const char* message, int line_number, const char* file_name);
[[noreturn]] void model_parse_error_word(const char* message, const char* word);

// The file name with the extension appended when it holds no '.'; fatal
// when the result is longer than 8.3.
std::string model_file_name(const char* name, const char* extension);
