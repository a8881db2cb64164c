#include "graphics/models/vrx_tokenizer.h"

#include <cstdio>
#include <cstring>
#include <strings.h>

#include "core/exit.h"
#include "core/resource.h"
#include "graphics/models/vrx_binary.h"

vrx_tokenizer vrx;

namespace {

const char* const keywords[VRX_TOKEN_NONE] = {
    "objectbegin",   "objectend",
    "object",        "vertex",
    "ambient",       "bumpmap",
    "clumpbegin",    "clumpend",
    "color",         "diffuse",
    "grid",          "identity",
    "materialbegin", "materialend",
    "opacity",       "plane",
    "quad",          "quadric",
    "rotate",        "scale",
    "specular",      "surface",
    "tag",           "texture",
    "transform",     "transformbegin",
    "transformend",  "translate",
    "triangle",      "uv",
    "modelbegin",    "modelend",
    "hints",         "geometrysampling",
    "lightsampling", "texturemodes",
    "protobegin",    "protoend",
    "protoinstance", "togglerefraction",
};

constexpr char comment_char = '#';

bool is_delimiter(char c)
{
    return c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r' || c == ' ';
}

// The next word of the line buffer, continuing where the last call stopped.
const char* next_word()
{
    char* p = vrx.cursor;
    if (!p)
        return nullptr;
    while (*p && is_delimiter(*p))
        ++p;
    if (!*p) {
        vrx.cursor = nullptr;
        return nullptr;
    }
    char* start = p;
    while (*p && !is_delimiter(*p))
        ++p;
    if (*p) {
        *p = '\0';
        vrx.cursor = p + 1;
    } else {
        vrx.cursor = nullptr;
    }
    return start;
}

int classify(const char* word)
{
    for (int i = 0; i < VRX_TOKEN_NONE; ++i)
        if (strcasecmp(word, keywords[i]) == 0)
            return i;
    return VRX_TOKEN_NONE;
}

}  // namespace

void vrx_set_message_name(const char* name) { vrx.message_name = name; }

const char* vrx_keyword(int token)
{
    return token >= 0 && token < VRX_TOKEN_NONE ? keywords[token] : nullptr;
}

void vrx_open(const char* file_name, bool binary)
{
    vrx_close();  // a file left open by a fatal error
    vrx.line_number = 0;
    vrx.binary = binary;
    vrx.file = zopen(file_name, binary ? "rb" : "r");
    if (!vrx.file)
        model_parse_error_word("Not found:", file_name);
    vrx.line[0] = '\0';
    vrx.cursor = nullptr;
    vrx.token = VRX_TOKEN_NEW_LINE;
    vrx.word = nullptr;
    vrx.line_number = 0;
    vrx.eof = 0;
}

void vrx_close()
{
    if (vrx.file)
        zclose(vrx.file);
    vrx.file = nullptr;
    vrx.binary = false;
}

int clump_token_next()
{
    if (vrx.binary)
        return vrx_binary_token();
    vrx.word = nullptr;
    if (vrx.token != VRX_TOKEN_NEW_LINE)
        vrx.word = next_word();
    while (!vrx.word) {
        if (!vrx.file || !zgets(vrx.line, VRX_LINE_SIZE, vrx.file)) {
            vrx.token = VRX_TOKEN_END;
            vrx.eof = 1;
            vrx.cursor = nullptr;
            return vrx.token;
        }
        ++vrx.line_number;
        const char* p = vrx.line;
        while (*p && is_delimiter(*p))
            ++p;
        if (*p == comment_char) {
            std::strcpy(vrx.comment, vrx.line);
            vrx.line[0] = '\0';
            vrx.cursor = nullptr;
            vrx.word = vrx.comment;
            vrx.token = VRX_TOKEN_NEW_LINE;
            return vrx.token;
        }
        if (char* hash = std::strchr(vrx.line, comment_char))
            *hash = '\0';
        vrx.cursor = vrx.line;
        vrx.word = next_word();
    }
    vrx.token = classify(vrx.word);
    return vrx.token;
}

void model_parse_error(const char* message)
{
    graceful_exitf("ERROR\n%s (line %d of %s)\n", message, vrx.line_number, vrx.message_name.c_str());
}

void model_parse_error_word(const char* message, const char* word)
{
    graceful_exitf("ERROR\n%s  %s (line %d of %s)\n", message, word, vrx.line_number,
                   vrx.message_name.c_str());
}
