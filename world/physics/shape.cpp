// Collision shapes: the text form.
#include "world/physics/shape.h"

#include <cctype>
#include <cstring>
#include <string>

#include "base/escaped_text.h"
#include "core/exit.h"
#include "world/text_numbers.h"

namespace {

using number_reader = void (*)(collision_shape* shape, const char* numbers);

void read_sphere(collision_shape* shape, const char* numbers)
{
    float f[4];
    int got;
    scan_floats(numbers, f, 4, &got);
    if (got != 4)
        graceful_exit("ERROR: bad sphere string");
    shape_init_sphere(shape, {f[0], f[1], f[2]}, f[3]);
}

void read_triangle(collision_shape* shape, const char* numbers)
{
    float f[9];
    int got;
    scan_floats(numbers, f, 9, &got);
    if (got != 9)
        graceful_exit("ERROR: bad triangle string");
    shape_init_triangle(shape, {f[0], f[1], f[2]}, {f[3], f[4], f[5]}, {f[6], f[7], f[8]}, 0);
}

void read_quad(collision_shape* shape, const char* numbers)
{
    float f[12];
    int got;
    scan_floats(numbers, f, 12, &got);
    if (got != 12)
        graceful_exit("ERROR: bad quad string");
    shape_init_quad(shape, {f[0], f[1], f[2]}, {f[3], f[4], f[5]}, {f[6], f[7], f[8]}, {f[9], f[10], f[11]},
                    0);
}

struct shape_type_entry {
    const char* name;
    number_reader read;
};

// Searched in this order, exact and case-sensitive.
constexpr shape_type_entry shape_type_table[] = {
    {"SPHERE", read_sphere},
    {"TRIANGLE", read_triangle},
    {"QUAD", read_quad},
};

}  // namespace

void shape_parse(collision_shape* shape, const char* text)
{
    const char* p = text;
    while (*p && std::isspace(static_cast<unsigned char>(*p)))
        ++p;
    const char* word = p;
    while (*p && *p != '(' && !std::isspace(static_cast<unsigned char>(*p)))
        ++p;
    std::string kind(word, static_cast<size_t>(p - word));
    if (kind.empty())
        graceful_exitf("ERROR: bad shape type: %s", escaped_text(text).c_str());
    const char* open = std::strchr(p, '(');
    if (!open)
        graceful_exit("ERROR: expecting '(' in shape def");
    const char* close = std::strchr(open + 1, ')');
    if (!close)
        graceful_exit("ERROR: expecting ')' in shape def");
    std::string numbers(open + 1, static_cast<size_t>(close - open - 1));
    for (const shape_type_entry& entry : shape_type_table) {
        if (kind == entry.name) {
            entry.read(shape, numbers.c_str());
            return;
        }
    }
    graceful_exitf("ERROR: unknown shape type: %s", escaped_text(kind).c_str());
}
