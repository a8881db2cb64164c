// Reading the words of a .bv file: tokens, texts with their length, finite
// floats and doubles, integers; a file cut inside a word is an error.
#include "graphics/models/vrx_binary.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#include "core/resource.h"
#include "graphics/models/vrx_reader.h"
#include "graphics/models/vrx_tokenizer.h"
#include "graphics/models/models_state.h"

namespace {

[[noreturn]] void binary_error() { model_parse_error("Clump subcommand error in binary file."); }

// Reads n bytes; false at the end of the file, fatal when it ends inside them.
bool read_bytes(void* out, int n)
{
    int got = models.vrx.file ? zread(out, 1, n, models.vrx.file) : -1;
    if (got == n)
        return true;
    if (got <= 0)
        return false;
    binary_error();
}

uint64_t read_le(int n)
{
    unsigned char b[8];
    if (!read_bytes(b, n))
        binary_error();
    uint64_t v = 0;
    for (int i = n - 1; i >= 0; --i)
        v = v << 8 | b[i];
    return v;
}

// A length and that many bytes into a buffer of VRX_LINE_SIZE bytes.
void read_text(char* out)
{
    int32_t length = static_cast<int32_t>(read_le(4));
    if (length < 0 || length > VRX_LINE_SIZE - 1)
        binary_error();
    if (length > 0 && !read_bytes(out, length))
        binary_error();
    out[length] = '\0';
}

}  // namespace

int vrx_binary_token()
{
    models.vrx.word = nullptr;
    unsigned char b[4];
    if (!read_bytes(b, 4)) {
        models.vrx.token = VRX_TOKEN_END;
        models.vrx.eof = 1;
        return models.vrx.token;
    }
    ++models.vrx.line_number;
    int32_t token = static_cast<int32_t>(uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 |
                                         uint32_t(b[3]) << 24);
    if (token == VRX_TOKEN_NONE) {
        read_text(models.vrx.line);
        models.vrx.word = models.vrx.line;
    } else if (token == VRX_TOKEN_NEW_LINE) {
        read_text(models.vrx.comment);
        models.vrx.word = models.vrx.comment;
    } else {
        // Any other value that is no keyword is left to the reader, which
        // refuses it as a statement.
        models.vrx.word = vrx_keyword(token);
    }
    models.vrx.token = token;
    return models.vrx.token;
}

float vrx_binary_float()
{
    uint32_t bits = static_cast<uint32_t>(read_le(4));
    float v;
    std::memcpy(&v, &bits, sizeof v);
    if (!std::isfinite(v))
        binary_error();
    return v;
}

double vrx_binary_double()
{
    uint64_t bits = read_le(8);
    double v;
    std::memcpy(&v, &bits, sizeof v);
    if (!std::isfinite(v))
        binary_error();
    return v;
}

int vrx_binary_int() { return static_cast<int32_t>(read_le(4)); }
