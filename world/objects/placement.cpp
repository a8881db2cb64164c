// OBJECT placement strings and lines; spawning an object from a line.
#include "world/objects/placement.h"

#include <cctype>
#include <cmath>
#include <cstring>
#include <string>
#include <string_view>
#include <strings.h>

#include "base/escaped_text.h"
#include "core/exit.h"
#include "core/oat.h"
#include "core/reading.h"
#include "world/objects/activation.h"
#include "world/objects/object_naming.h"
#include "world/objects/object_types.h"
#include "world/text_numbers.h"
#include "core/maths.h"
#include "world/world.h"

namespace {

// Passes over leading blanks and the word OBJECT (either case) with the
// blanks after it.
const char* skip_object_word(const char* text)
{
    while (*text && text_is_blank(*text))
        ++text;
    if (strncasecmp(text, "OBJECT", 6) == 0)
        text += 6;
    while (*text && text_is_blank(*text))
        ++text;
    return text;
}

// Reads the 15 numbers (and the file name when wanted); returns the text
// after them.
const char* read_numbers(object_placement* p, const char* text, std::string* name)
{
    const char* numbers = skip_object_word(text);
    float f[15];
    int got;
    const char* rest = scan_floats(numbers, f, 15, &got);
    if (got == 15 && name)
        rest = scan_word(rest, name);
    if (got < 15 || (name && name->empty())) {
        // The line after the word OBJECT, without its line end.
        std::string_view quoted(numbers);
        while (!quoted.empty() && text_is_blank(quoted.back()))
            quoted.remove_suffix(1);
        refuse_where("ERROR: bad OBJECT string \"" + reading_quote(quoted) + "\"", current_object_where());
    }
    p->position = {f[0], f[1], f[2]};
    p->velocity = {f[3], f[4], f[5]};
    p->angles = {std::fmod(f[6], TWO_PI), std::fmod(f[7], TWO_PI), std::fmod(f[8], TWO_PI)};
    p->angular_velocity = {f[9], f[10], f[11]};
    p->scale = {f[12], f[13], f[14]};
    placement_matrix(&p->transform, p);
    return rest;
}

// Reads one part of a group into out, up to a blank (name) or the closing
// brace (value); the text ending first is fatal, with the file and line
// of the object being created when it has them.
const char* read_group_part(const char* p, std::string& out, bool value)
{
    out.clear();
    while (*p && (value ? *p != '}' : !text_is_blank(*p))) {
        out.push_back(*p++);
        if (out.size() > EXTRA_ATTRIBUTE_MAX) {
            const std::string message =
                "ERROR: extra attribute longer than " + std::to_string(EXTRA_ATTRIBUTE_MAX) + " chars";
            refuse_where(message, current_object_where());
        }
    }
    if (!*p)
        refuse_where("ERROR: bad extra attributes", current_object_where());
    return p;
}

// Groups {NAME value}, one after another, from the first opening brace.
// The attribute reader takes them at the line of the object being made: a
// group it refuses (a name or path too long, a path through a field that
// holds no record) names that line, as a line of an attribute file would.
void apply_extra_attributes(oat_scope* scope, const char* text)
{
    const object_source source = world.current_object_source;
    const oat_position position(source.file ? source.file : oat_state.oat_current_file,
                                source.file ? source.line : oat_state.oat_current_line);
    const char* p = std::strchr(text, '{');
    std::string name, value;
    while (p && *p == '{') {
        ++p;
        while (*p && text_is_blank(*p))
            ++p;
        p = read_group_part(p, name, false);
        while (*p && text_is_blank(*p))
            ++p;
        p = read_group_part(p, value, true);
        oat_set_text(scope, name.c_str(), value.c_str());
        ++p;  // the closing brace
        while (*p && text_is_blank(*p))
            ++p;
    }
}

}  // namespace

void parse_object_string(object_placement* placement, const char* text)
{
    read_numbers(placement, text, nullptr);
}

void parse_object_value(object_placement* placement, oat_value* value)
{
    const current_object_naming naming(nullptr, {value->file, value->line});
    parse_object_string(placement, oat_value_string(value));
}

void parse_object_objstr(object_placement* placement, oat_scope* attributes, const char* text)
{
    apply_extra_attributes(attributes, read_numbers(placement, text, nullptr));
}

void parse_object_line(object_placement* placement, oat_scope* scope, const char* text)
{
    std::string name;
    const char* rest = read_numbers(placement, text, &name);
    oat_init(scope);
    oat_load(scope, name.c_str());
    apply_extra_attributes(scope, rest);
}

void placement_matrix(mat34* out, const object_placement* placement)
{
    *out = mat34_identity;
    mat34_translate(*out, placement->position);
}

void placement_transform(object_placement* out, const object_placement* in, const mat34& m)
{
    object_placement p = *in;
    mat34_transform_point(p.position, in->position, m);
    mat34_rotate_vector(p.velocity, in->velocity, m);
    placement_matrix(&p.transform, &p);
    *out = p;
}

object_base* object_spawn(const char* line, const vec3& offset)
{
    const object_source source = world.current_object_source;
    const current_object_naming naming(line, source);
    // The line is being read while the object is made: a refusal with no
    // place of its own (a class file not found) names it.
    const file_reading reading(source.file ? source.file : "", source.line);
    object_placement placement;
    oat_scope scope;
    oat_init(&scope);
    const oat_scope_freed freed(&scope);
    parse_object_line(&placement, &scope, line);
    placement.position = vadd(placement.position, offset);
    placement_matrix(&placement.transform, &placement);
    object_base* object = object_create_by_type(&placement, &scope);
    return object;
}
