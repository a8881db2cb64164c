// Typed getters and value accessors of attribute scopes, their error
// reports, and the writer.
#include <charconv>
#include <cstdio>
#include <string>

#include "base/escaped_text.h"
#include "core/exit.h"
#include "core/oat_internal.h"
#include "core/whole.h"

// Reads typed values out of attribute scopes. The getters by path look a field up with oat_resolve
// and, where they want a given kind, check it in one shared helper, so that a default stands in
// for an absent field but not for one of the wrong kind. The accessors that take a value check its
// kind themselves. Failed checks here end in oat_error, which gathers the places involved and
// exits. The text, vector, record and list pointers handed out point into the value itself, so
// they last no longer than it does.
const char* const oat_kind_names[6] = {"NONE", "String", "Vector", "Real", "Boolean", "OAT_Record"};

namespace {

// Shared by all lookups of an absent list, so a caller must not add entries to it: they would show
// up in every later absent list.
oat_list empty_list = {0, {}};

[[noreturn]] void wrong_type(const char* path, oat_kind wanted, const oat_value* value)
{
    char message[256];
    // The path is cut at 200 characters so that the kind name at the end still fits in the buffer.
    std::snprintf(message, sizeof message, "ERROR: expecting field \"%.200s\" to have type %s",
                  escaped_text(path).c_str(), oat_kind_names[wanted]);
    oat_error(message, nullptr, value);
}

// The value at the path checked for its kind; null when absent and not required.
oat_value* typed(oat_scope* scope, const char* path, oat_kind kind, int required)
{
    oat_value* value = oat_resolve(scope, path, required).value;
    // A present field of another kind is fatal even when the field is optional.
    if (value && value->kind != kind)
        wrong_type(path, kind, value);
    return value;
}

void expect_kind(const oat_value* value, oat_kind kind)
{
    if (value->kind != kind) {
        char message[256];
        // A kind past the end of the name table is shown as NONE instead of indexing outside it.
        std::snprintf(message, sizeof message, "ERROR: tried to read %s as %s",
                      oat_kind_names[value->kind <= OAT_RECORD ? value->kind : 0], oat_kind_names[kind]);
        oat_error(message, nullptr, value);
    }
}

// The whole part of the Real value of the field at path, refused at the
// value's place when it lies outside low..high (checked as a double: no
// float reaches the cast unless its whole part fits).
int whole_number(const char* path, const oat_value* value, int low, int high)
{
    int whole = 0;
    // With a range of 0 to 3, a value of 3.9 passes and gives 3, while 4.0 is refused.
    if (!whole_within(value->real, low, high, &whole)) {
        // The number as short as it reads back the same.
        char number[32];
        *std::to_chars(number, number + sizeof number - 1, value->real).ptr = '\0';
        // to_chars writes no terminator, so one byte of the array was held back for it.
        char message[320];
        std::snprintf(message, sizeof message, "ERROR: field \"%.200s\" must lie from %d to %d, not %s",
                      escaped_text(path).c_str(), low, high, number);
        oat_error(message, nullptr, value);
    }
    return whole;
}

// Fields are indented one tab deeper than the closing brace: at level 0 they get one tab and the
// brace none, at level 1 two and one. They come out in list order, newest first.
void write_scope(FILE* out, const oat_scope* scope, int level)
{
    std::fputs("{\n", out);
    for (const oat_field* f = scope->fields; f; f = f->next) {
        for (int i = 0; i <= level; ++i)
            std::fputc('\t', out);
        // Anonymous fields go out as a bare "?", without the number that tells them apart in the
        // scope.
        std::fprintf(out, "%s ", f->name[0] == '?' ? "?" : f->name);
        const oat_value* v = f->value;
        switch (v->kind) {
        case OAT_STRING: std::fputs(v->text, out); break;
        case OAT_VECTOR: std::fprintf(out, "%f %f %f", v->vector.x, v->vector.y, v->vector.z); break;
        case OAT_REAL: std::fprintf(out, "%f", v->real); break;
        case OAT_BOOLEAN: std::fputs(v->boolean ? "true" : "false", out); break;
        // The nested call has already ended its line after the "}", so the newline below is
        // skipped.
        case OAT_RECORD: write_scope(out, &v->record, level + 1); continue;
        default: break;
        }
        std::fputc('\n', out);
    }
    for (int i = 0; i < level; ++i)
        std::fputc('\t', out);
    std::fputs("}\n", out);
}

}  // namespace

void oat_fatal(const char* message) { graceful_exit(message); }

void oat_error(const char* message, const oat_scope* scope, const oat_value* value)
{
    std::string where;
    // Places are joined by newlines, with none before the first.
    const auto name = [&](const char* file, int line) { where += (where.empty() ? "" : "\n") + where_text(file, line); };
    if (scope && scope->file[0])
        name(scope->file, scope->line);
    if (scope && scope->base_file[0])
        name(scope->base_file, scope->base_line);
    // A negative line marks a value made while no file was being read, which has no place to name.
    if (value && value->line >= 0)
        name(value->file, value->line);
    graceful_exit_at(message, where);
}

int oat_get_bool(oat_scope* scope, const char* path, int default_value)
{
    const oat_value* v = typed(scope, path, OAT_BOOLEAN, 0);
    return v ? v->boolean : default_value;
}

// The result is used without a null test: this relies on oat_resolve not returning when a required
// field is missing.
int oat_need_bool(oat_scope* scope, const char* path) { return typed(scope, path, OAT_BOOLEAN, 1)->boolean; }

float oat_get_real(oat_scope* scope, const char* path, float default_value)
{
    const oat_value* v = typed(scope, path, OAT_REAL, 0);
    return v ? v->real : default_value;
}

float oat_need_real(oat_scope* scope, const char* path) { return typed(scope, path, OAT_REAL, 1)->real; }

int oat_get_int(oat_scope* scope, const char* path, int default_value, int low, int high)
{
    const oat_value* v = typed(scope, path, OAT_REAL, 0);
    // Only a value from the scope is held to the range; the default is returned as it is, so -1
    // can mean "absent" beside a range of 0 to 10.
    return v ? whole_number(path, v, low, high) : default_value;
}

int oat_need_int(oat_scope* scope, const char* path, int low, int high)
{
    return whole_number(path, typed(scope, path, OAT_REAL, 1), low, high);
}

const char* oat_get_string(oat_scope* scope, const char* path, const char* default_value)
{
    // A null default turns the lookup into a required one, so null is not returned for an absent
    // field.
    const oat_value* v = typed(scope, path, OAT_STRING, default_value == nullptr);
    return v ? v->text : default_value;
}

const vec3* oat_get_vector(oat_scope* scope, const char* path, const vec3* default_value)
{
    const oat_value* v = typed(scope, path, OAT_VECTOR, default_value == nullptr);
    return v ? &v->vector : default_value;
}

oat_scope* oat_need_record(oat_scope* scope, const char* path)
{
    return &typed(scope, path, OAT_RECORD, 1)->record;
}

oat_list* oat_get_list(oat_scope* scope, const char* path)
{
    oat_value* v = typed(scope, path, OAT_RECORD, 0);
    return v ? oat_value_list(v) : &empty_list;
}

oat_list* oat_need_list(oat_scope* scope, const char* path)
{
    return oat_value_list(typed(scope, path, OAT_RECORD, 1));
}

oat_kind oat_field_kind(oat_scope* scope, const char* path)
{
    const oat_value* v = oat_resolve(scope, path, 0).value;
    return v ? v->kind : OAT_NONE;
}

oat_value* oat_need_value(oat_scope* scope, const char* path) { return oat_resolve(scope, path, 1).value; }

oat_kind oat_value_kind(const oat_value* value) { return value->kind; }

const char* oat_value_string(oat_value* value)
{
    expect_kind(value, OAT_STRING);
    return value->text;
}

const vec3* oat_value_vector(oat_value* value)
{
    expect_kind(value, OAT_VECTOR);
    return &value->vector;
}

oat_scope* oat_value_record(oat_value* value)
{
    expect_kind(value, OAT_RECORD);
    return &value->record;
}

oat_list* oat_value_list(oat_value* value)
{
    expect_kind(value, OAT_RECORD);
    if (!value->list) {
        // Built once and kept: later changes to the record do not show.
        auto* list = new oat_list{0, {}};
        // Entries borrow the names and values of the record's fields, so the list must not be used
        // once those are freed.
        for (oat_field* f = value->record.fields; f; f = f->next)
            list->entries.push_back({f->name, f->value});
        list->count = static_cast<int>(list->entries.size());
        value->list = list;
    }
    return value->list;
}

int oat_value_bool(oat_value* value)
{
    expect_kind(value, OAT_BOOLEAN);
    return value->boolean;
}

float oat_value_real(oat_value* value)
{
    expect_kind(value, OAT_REAL);
    return value->real;
}

void oat_write(FILE* out, const oat_scope* scope) { write_scope(out, scope, 0); }
