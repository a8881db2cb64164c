// The keyword table, the text tokenizer over the line buffer, opening and
// closing a model file, and the model readers' error messages.
#include "graphics/models/vrx_tokenizer.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <strings.h>

#include "base/escaped_text.h"
#include "core/exit.h"
#include "core/reading.h"
#include "core/resource.h"
#include "graphics/models/vrx_binary.h"
#include "graphics/models/models_state.h"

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
    char* p = models.vrx.cursor;
    if (!p)
        return nullptr;
    while (*p && is_delimiter(*p))
        ++p;
    if (!*p) {
        models.vrx.cursor = nullptr;
        return nullptr;
    }
    char* start = p;
    while (*p && !is_delimiter(*p))
        ++p;
    if (*p) {
        *p = '\0';
        models.vrx.cursor = p + 1;
    } else {
        models.vrx.cursor = nullptr;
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

void vrx_set_message_name(const char* name) { models.vrx.message_name = name; }

const char* vrx_keyword(int token)
{
    return token >= 0 && token < VRX_TOKEN_NONE ? keywords[token] : nullptr;
}

void vrx_open(const char* file_name, bool binary)
{
    vrx_close();  // a file left open by a fatal error
    models.vrx.line_number = 0;
    models.vrx.binary = binary;
    models.vrx.file = zopen(file_name, binary ? "rb" : "r");
    // No line of the model is read yet: no line of it is named.
    if (!models.vrx.file)
        graceful_exit(("ERROR\nNot found:  " + reading_quote(file_name) + "\n").c_str());
    if (!binary)
        models.vrx.reading = std::make_unique<file_reading>(file_name);
    models.vrx.line[0] = '\0';
    models.vrx.cursor = nullptr;
    models.vrx.token = VRX_TOKEN_NEW_LINE;
    models.vrx.word = nullptr;
    models.vrx.line_number = 0;
    models.vrx.eof = 0;
}

void vrx_close()
{
    models.vrx.reading.reset();
    if (models.vrx.file)
        zclose(models.vrx.file);
    models.vrx.file = nullptr;
    models.vrx.binary = false;
}

int clump_token_next()
{
    if (models.vrx.binary)
        return vrx_binary_token();
    models.vrx.word = nullptr;
    if (models.vrx.token != VRX_TOKEN_NEW_LINE)
        models.vrx.word = next_word();
    while (!models.vrx.word) {
        std::string& text = models.vrx.text;
        if (!models.vrx.file || !zgetline(models.vrx.file, text)) {
            if (models.vrx.reading)
                models.vrx.reading->at(0);  // what is refused now is the whole file's
            models.vrx.token = VRX_TOKEN_END;
            models.vrx.eof = 1;
            models.vrx.cursor = nullptr;
            return models.vrx.token;
        }
        ++models.vrx.line_number;
        if (models.vrx.reading)
            models.vrx.reading->at(models.vrx.line_number);
        reading_refuse_nul(text);
        const std::size_t first = text.find_first_not_of("\t\n\v\f\r ");
        if (first != std::string::npos && text[first] == comment_char) {
            // A comment line is kept as a word with its line end, cut to
            // the buffer; the rest of it is comment too.
            const std::size_t kept = std::min(text.size(), std::size_t{VRX_LINE_SIZE - 2});
            text.copy(models.vrx.comment, kept);
            models.vrx.comment[kept] = '\n';
            models.vrx.comment[kept + 1] = '\0';
            models.vrx.line[0] = '\0';
            models.vrx.cursor = nullptr;
            models.vrx.word = models.vrx.comment;
            models.vrx.token = VRX_TOKEN_NEW_LINE;
            return models.vrx.token;
        }
        const std::size_t hash = text.find(comment_char);
        if (hash != std::string::npos)
            text.resize(hash);
        reading_refuse_longer(text, VRX_LINE_SIZE - 1);
        text.copy(models.vrx.line, text.size());
        models.vrx.line[text.size()] = '\0';
        models.vrx.cursor = models.vrx.line;
        models.vrx.word = next_word();
    }
    models.vrx.token = classify(models.vrx.word);
    return models.vrx.token;
}

void model_parse_error(const char* message)
{
    model_parse_error_at(message, models.vrx.line_number, models.vrx.message_name.c_str());
}

void model_parse_error_at(const char* message, int line_number, const char* file_name)
{
    // The message names the line itself: the model's reading place would
    // say it twice.
    models.vrx.reading.reset();
    graceful_exit(("ERROR\n" + std::string(message) + " (line " + std::to_string(line_number) + " of " +
                   escaped_text(file_name) + ")\n")
                      .c_str());
}

void model_parse_error_word(const char* message, const char* word)
{
    // The word is quoted cut, so the line it stands on is never cut off.
    const std::string text = std::string(message) + "  " + reading_quote(word);
    model_parse_error_at(text.c_str(), models.vrx.line_number, models.vrx.message_name.c_str());
}
