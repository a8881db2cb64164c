// The writer's text form: one statement a line, mixed-case keywords,
// numbers that read back to the same float.
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "core/resource.h"
#include "graphics/models/clump_writer.h"
#include "graphics/models/vrx_reader.h"

namespace {

// Writes an element list to a .vrx text file. clump_write opens the file and passes text_ops with
// a text_out to clump_write_list, which hands the text_out back to each callback as the untyped
// out pointer. Words and numbers all go through put, which does the spacing, while line_end and
// comment finish lines. The table is indexed by token value, so its order must match the VRX_
// token numbers.
const char* const keyword_names[VRX_TOKEN_NONE] = {
    "ObjectBegin",   "ObjectEnd",
    "Object",        "Vertex",
    "Ambient",       "BumpMap",
    "ClumpBegin",    "ClumpEnd",
    "Color",         "Diffuse",
    "Grid",          "Identity",
    "MaterialBegin", "MaterialEnd",
    "Opacity",       "Plane",
    "Quad",          "Quadric",
    "Rotate",        "Scale",
    "Specular",      "Surface",
    "Tag",           "Texture",
    "Transform",     "TransformBegin",
    "TransformEnd",  "Translate",
    "Triangle",      "UV",
    "ModelBegin",    "ModelEnd",
    "Hints",         "GeometrySampling",
    "LightSampling", "TextureModes",
    "ProtoBegin",    "ProtoEnd",
    "ProtoInstance", "ToggleRefraction",
};

struct text_out {
    FILE* file;
    bool line_start = true;
};

// Puts a space before each word except the first of a line, so no line ends in a blank.
void put(void* out, const char* text)
{
    auto* t = static_cast<text_out*>(out);
    if (!t->line_start)
        std::fputc(' ', t->file);
    std::fputs(text, t->file);
    t->line_start = false;
}

void keyword(void* out, int token)
{
    put(out, token >= 0 && token < VRX_TOKEN_NONE ? keyword_names[token] : "?");
}

void word(void* out, const char* text) { put(out, text); }

void real(void* out, float value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));
    put(out, text);
}

void real_double(void* out, double value)
{
    // Seventeen digits bring any double back exactly; the longest result, such as
    // -1.7976931348623157e+308, has 24 characters and fits.
    char text[32];
    std::snprintf(text, sizeof text, "%.17g", value);
    put(out, text);
}

void index(void* out, int value) { put(out, std::to_string(value).c_str()); }

void line_end(void* out)
{
    auto* t = static_cast<text_out*>(out);
    std::fputs("\r\n", t->file);
    t->line_start = true;
}

// The comment's own line end, as it was read, gives way to the file's.
void comment(void* out, const char* line)
{
    std::string_view text = line;
    // The newline must go first, or the carriage return of a "\r\n" would not be at the end to be
    // found.
    if (text.ends_with('\n'))
        text.remove_suffix(1);
    if (text.ends_with('\r'))
        text.remove_suffix(1);
    auto* t = static_cast<text_out*>(out);
    std::fwrite(text.data(), 1, text.size(), t->file);
    line_end(out);
}

const clump_write_ops text_ops = {
    .keyword = keyword,
    .word = word,
    .real = real,
    .real_double = real_double,
    .index = index,
    .comment = comment,
    .line_end = line_end,
};

}  // namespace

int clump_write(const clump_element* list, const char* name)
{
    const std::string file_name = std::string(name) + ".vrx";
    FILE* file = file_open(file_name.c_str(), "wb");
    if (!file)
        return -1;
    text_out out{file};
    clump_write_list(list, text_ops, &out);
    // Read before the close, after which the stream may no longer be used. The close stands first
    // in the condition below so that it runs even when a write failed.
    const bool failed = std::ferror(file) != 0;
    return file_close(file) != 0 || failed ? -1 : 0;
}
