/*
 * Turns a list of model elements into the bytes of a binary model file. The general list writer
 * does the walking and calls one function of the table below for each piece; each function appends
 * to a std::string that travels through the writer as a void pointer. The same small encoders are
 * open to tests that put binary files together by hand.
 */
#include "tests/graphics/models/clump_binary_sink.h"

#include <cstdint>
#include <cstring>

#include "graphics/models/clump_writer.h"
#include "graphics/models/vrx_reader.h"

namespace {

// Takes the bytes out by shifting, lowest first, so the result does not depend on the machine's
// byte order: 0x0102 with n = 4 gives 02 01 00 00.
std::string little_endian(uint64_t bits, int n)
{
    std::string out;
    for (int i = 0; i < n; ++i)
        out += static_cast<char>(bits >> (8 * i) & 0xFF);
    return out;
}

std::string& bytes(void* out) { return *static_cast<std::string*>(out); }

// A comment becomes a text record under the new-line token, while line ends write nothing, as the
// binary form has no lines.
const clump_write_ops binary_ops = {
    .keyword = [](void* out, int token) { bytes(out) += binary_int(token); },
    .word = [](void* out, const char* text) { bytes(out) += binary_text(VRX_TOKEN_NONE, text); },
    .real = [](void* out, float value) { bytes(out) += binary_float(value); },
    .real_double =
        [](void* out, double value) {
            uint64_t bits;
            std::memcpy(&bits, &value, sizeof bits);
            bytes(out) += little_endian(bits, 8);
        },
    .index = [](void* out, int value) { bytes(out) += binary_int(value); },
    .comment = [](void* out, const char* line) { bytes(out) += binary_text(VRX_TOKEN_NEW_LINE, line); },
    .line_end = [](void*) {},
};

}  // namespace

std::string binary_int(int value) { return little_endian(static_cast<uint32_t>(value), 4); }

std::string binary_float(float value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return little_endian(bits, 4);
}

// Writes the token, the length and the characters without a terminator, so "ab" takes 4 + 4 + 2 =
// 10 bytes.
std::string binary_text(int token, const std::string& text)
{
    return binary_int(token) + binary_int(static_cast<int>(text.size())) + text;
}

std::string clump_binary_bytes(const clump_element* list)
{
    std::string out;
    clump_write_list(list, binary_ops, &out);
    return out;
}
