// Collision shapes: the text form.
#include "world/physics/shape.h"

#include <cctype>
#include <cstring>
#include <string>

#include "base/escaped_text.h"
#include "world/objects/object_naming.h"
#include "world/text_numbers.h"

namespace {

// False when the numbers are not all there.
using number_reader = bool (*)(collision_shape* shape, const char* numbers);

// Centre first, then radius: 0, 1, 0, 0.5 make a sphere of radius 0.5 at (0, 1, 0). The shape is
// left alone when a number is lacking.
bool read_sphere(collision_shape* shape, const char* numbers)
{
    float f[4];
    int got;
    scan_floats(numbers, f, 4, &got);
    if (got != 4)
        return false;
    shape_init_sphere(shape, {f[0], f[1], f[2]}, f[3]);
    return true;
}

bool read_triangle(collision_shape* shape, const char* numbers)
{
    float f[9];
    int got;
    scan_floats(numbers, f, 9, &got);
    if (got != 9)
        return false;
    // The corner order decides which side is solid, as sphere_hit_triangle takes its normal from
    // it. Edge flags of 0 leave all three edges able to give contacts.
    shape_init_triangle(shape, {f[0], f[1], f[2]}, {f[3], f[4], f[5]}, {f[6], f[7], f[8]}, 0);
    return true;
}

bool read_quad(collision_shape* shape, const char* numbers)
{
    float f[12];
    int got;
    scan_floats(numbers, f, 12, &got);
    if (got != 12)
        return false;
    // The corners must run round the outline, because sphere_hit_quad splits the quad along the
    // first and third.
    shape_init_quad(shape, {f[0], f[1], f[2]}, {f[3], f[4], f[5]}, {f[6], f[7], f[8]}, {f[9], f[10], f[11]},
                    0);
    return true;
}

struct shape_type_entry {
    const char* name;
    number_reader read;
    const char* refusal;  // the numbers are not all there
};

// Searched in this order, exact and case-sensitive.
constexpr shape_type_entry shape_type_table[] = {
    {"SPHERE", read_sphere, "ERROR: bad sphere string"},
    {"TRIANGLE", read_triangle, "ERROR: bad triangle string"},
    {"QUAD", read_quad, "ERROR: bad quad string"},
};

}  // namespace

void shape_parse(collision_shape* shape, const char* text, const std::string& where)
{
    // Must not return: the code after a refusal goes on to use the refused value, such as open + 1
    // after a failed search.
    const auto refuse = [&where](const std::string& message) { refuse_where(message, where); };
    const char* p = text;
    // The cast matters because isspace is undefined for negative char values.
    while (*p && std::isspace(static_cast<unsigned char>(*p)))
        ++p;
    const char* word = p;
    // Stopping at "(" as well as at blanks lets "SPHERE(" and "SPHERE (" both give the kind
    // "SPHERE".
    while (*p && *p != '(' && !std::isspace(static_cast<unsigned char>(*p)))
        ++p;
    std::string kind(word, static_cast<size_t>(p - word));
    if (kind.empty())
        refuse("ERROR: bad shape type: " + escaped_text(text));
    const char* open = std::strchr(p, '(');
    if (!open)
        refuse("ERROR: expecting '(' in shape def");
    const char* close = std::strchr(open + 1, ')');
    if (!close)
        refuse("ERROR: expecting ')' in shape def");
    std::string numbers(open + 1, static_cast<size_t>(close - open - 1));
    for (const shape_type_entry& entry : shape_type_table) {
        if (kind == entry.name) {
            if (!entry.read(shape, numbers.c_str()))
                refuse(entry.refusal);
            return;
        }
    }
    refuse("ERROR: unknown shape type: " + escaped_text(kind));
}
