// The element list written back as a model file: the statements that
// read to the same records, with the 1-based indices of the records
// within their object or clump level. Before each triangle and quadric
// the writer states the texture or colour, the opacity and the
// refraction toggle it carries when they differ from what the reader
// would hold; ambient, diffuse and light sampling come from their own
// records. A colour is written as its palette entry in the level palette.
#pragma once

#include "graphics/models/clump_element.h"

// Where the statements go: text, or another form of the same words.
struct clump_write_ops {
    void (*keyword)(void* out, int token);      // a keyword (vrx_token)
    void (*word)(void* out, const char* text);  // a name or a flag word
    void (*real)(void* out, float value);
    void (*real_double)(void* out, double value);
    void (*index)(void* out, int value);
    void (*comment)(void* out, const char* line);  // a whole comment line
    void (*line_end)(void* out);                   // the end of a statement
};

void clump_write_list(const clump_element* list, const clump_write_ops& ops, void* out);

// Writes the list as the text file "<name>.vrx" in the current directory
// with mixed-case keywords. Returns 0, or -1 when the file cannot be
// written.
int clump_write(const clump_element* list, const char* name);
