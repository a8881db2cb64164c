// The .vrx model file reader: tokenizer, statements, material stack and
// the post-pass that turns 1-based file indices into record links.
#pragma once

#include <string>

#include "graphics/models/clump_element.h"

constexpr int MAX_MATERIAL_STACK = 100;
constexpr int MAX_CLUMP_FILES = 300;
constexpr int MAX_CLUMP_OBJECTS = 1200;
constexpr int MAX_CLUMP_LEVELS = 1200;
constexpr int VRX_LINE_SIZE = 260;
constexpr int VRX_TOKEN_NONE = 40;       // a word that is no keyword
constexpr int VRX_TOKEN_NEW_LINE = 1000;

// Returns the header of the file's element list, read or taken from the
// file registry (already_loaded 1).
clump_header* clump_file_load(const char* name, int* already_loaded);
clump_header* vrx_read(const char* name);
int clump_token_next();
// Empties the file registry and the object table and resets the model arena.
void clump_registry_reset();
// Empties the file registry and the object table only.
void clump_registry_clear();

[[noreturn]] void model_parse_error(const char* message);
[[noreturn]] void model_parse_error_word(const char* message, const char* word);

// The file name with the extension appended when it holds no '.'; fatal
// when the result is longer than 8.3.
std::string model_file_name(const char* name, const char* extension);
