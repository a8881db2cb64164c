// Scopes of attribute fields: setting, finding, resolving paths, copying
// and freeing.
#include <cctype>
#include <cstring>
#include <string>

#include "base/escaped_text.h"
#include "core/memory.h"
#include "core/oat_internal.h"

namespace {

// Keeps a scope's fields in a singly linked list, newest first, searched by exact name. A path
// such as "A:B:C" is walked one record at a time: each part but the last names a record whose own
// scope is searched next, and oat_set_field or oat_resolve then works on the last part. Fields own
// their values, so freeing and copying recurse between scopes and the records inside them.
// oat_set_field upper-cases its path while the lookups compare as given, so a name must already be
// in upper case to find such a field.
oat_field* find_field(oat_scope* scope, const char* name)
{
    for (oat_field* f = scope->fields; f; f = f->next)
        if (std::strcmp(f->name, name) == 0)
            return f;
    return nullptr;
}

oat_field* new_field(oat_scope* scope, const char* name)
{
    auto* field = static_cast<oat_field*>(mem_calloc(1, sizeof(oat_field)));
    field->next = scope->fields;
    scope->fields = field;
    // No length check here: both setters compare the name with OAT_MAX_NAME before they call. The
    // value stays null from mem_calloc until the caller stores one.
    std::strcpy(field->name, name);
    return field;
}

[[noreturn]] void no_scope(const std::string& name, const oat_scope* scope, const oat_value* value)
{
    char message[256];
    std::snprintf(message, sizeof message, "ERROR: no OAT scope \"%.200s\"", escaped_text(name).c_str());
    oat_error(message, scope, value);
}

// dst must have no fields yet, as the first append overwrites dst->fields.
void copy_fields(oat_scope* dst, const oat_scope* src)
{
    // Appended at the end so that the copy keeps the order.
    oat_field** tail = &dst->fields;
    for (const oat_field* f = src->fields; f; f = f->next) {
        auto* field = static_cast<oat_field*>(mem_calloc(1, sizeof(oat_field)));
        std::memcpy(field->name, f->name, sizeof field->name);
        field->value = oat_value_copy(f->value);
        *tail = field;
        tail = &field->next;
    }
}

}  // namespace

void oat_set_field(oat_scope* scope, const char* path, const char* text, zfile* file)
{
    if (std::strlen(path) > OAT_MAX_PATH)
        oat_fatal("ERROR: field path longer than 127 characters");
    std::string full = oat_upper(path);
    // Only a path that is "?" as a whole is numbered: with the counter at 4 it becomes "?4" and
    // the next one "?5", so anonymous fields don't replace one another.
    if (full == "?")
        full = "?" + std::to_string(oat_state.oat_anonymous_counter++);

    oat_scope* target = scope;
    size_t begin = 0;
    // For "A:B:C" the passes take "A" (begin 0, colon 1) and "B" (begin 2, colon 3), leaving begin
    // at 4 for the field name "C". A path without a colon stays in the given scope.
    for (size_t colon; (colon = full.find(':', begin)) != std::string::npos; begin = colon + 1) {
        const std::string name = full.substr(begin, colon - begin);
        oat_value* value = oat_find(target, name.c_str());
        if (!value || value->kind != OAT_RECORD)
            no_scope(name, target, value);
        target = &value->record;
    }
    const std::string name = full.substr(begin);
    if (name.size() > OAT_MAX_NAME)
        oat_fatal("ERROR: field name longer than 31 characters");

    // Parsed before the old value is freed, so text the parser refuses costs the field nothing.
    // The smart pointer owns the value until the field takes it.
    oat_value_ptr value(oat_parse_value(text, file));
    if (oat_field* field = find_field(target, name.c_str())) {
        oat_value_free(field->value);
        field->value = value.release();
    } else {
        new_field(target, name.c_str())->value = value.release();
    }
}

void oat_set_text(oat_scope* scope, const char* path, const char* text)
{
    oat_set_field(scope, path, text, nullptr);
}

oat_value* oat_set_value(oat_scope* scope, const char* name, oat_value* value)
{
    if (std::strlen(name) > OAT_MAX_NAME)
        oat_fatal("ERROR: field name longer than 31 characters");
    oat_field* field = find_field(scope, name);
    if (!field)
        field = new_field(scope, name);
    field->value = value;
    return value;
}

oat_value* oat_find(oat_scope* scope, const char* name)
{
    oat_field* field = find_field(scope, name);
    return field ? field->value : nullptr;
}

oat_resolved oat_resolve(oat_scope* scope, const char* path, int required)
{
    const char* name = path;
    for (const char* colon; (colon = std::strchr(name, ':')); name = colon + 1) {
        const std::string part(name, colon);
        oat_value* value = oat_find(scope, part.c_str());
        // A missing scope on the way is fatal even when required is 0; that flag covers the last
        // part only.
        if (!value || value->kind != OAT_RECORD)
            no_scope(part, scope, value);
        scope = &value->record;
    }
    oat_value* value = oat_find(scope, name);
    if (!value && required) {
        char message[256];
        std::snprintf(message, sizeof message, "ERROR: no value for field \"%.200s\"",
                      escaped_text(name).c_str());
        oat_error(message, scope, nullptr);
    }
    // The scope returned is the innermost one reached, where the last part was looked up, even
    // when value is null.
    return {value, scope, name};
}

// Frees the fields but not the scope itself, which may be embedded in a value.
void oat_free(oat_scope* scope)
{
    oat_field* field = scope->fields;
    while (field) {
        oat_field* next = field->next;
        oat_value_free(field->value);
        mem_free(field);
        field = next;
    }
    // Leaves an empty scope, so it can be filled again or freed twice.
    scope->fields = nullptr;
}

void oat_value_free(oat_value* value)
{
    if (!value)
        return;
    if (value->kind == OAT_RECORD) {
        oat_free(&value->record);
        delete value->list;
    }
    mem_free(value);
}

oat_scope* oat_copy(const oat_scope* scope)
{
    // The scope comes from new, unlike its fields, and oat_free does not delete it. The two name
    // arrays start zeroed and are filled by memcpy.
    auto* copy = new oat_scope{nullptr, {}, scope->line, {}, scope->base_line};
    std::memcpy(copy->file, scope->file, sizeof copy->file);
    std::memcpy(copy->base_file, scope->base_file, sizeof copy->base_file);
    copy_fields(copy, scope);
    return copy;
}

oat_value* oat_value_copy(const oat_value* value)
{
    auto* copy = static_cast<oat_value*>(mem_alloc(sizeof(oat_value)));
    std::memcpy(copy, value, sizeof(oat_value));
    // The list is not copied: sharing the pointer would make oat_value_free delete it twice.
    copy->list = nullptr;
    if (value->kind == OAT_RECORD) {
        // Drops the pointer to the source's fields that memcpy brought along; copy_fields then
        // builds a chain the copy owns.
        copy->record.fields = nullptr;
        copy_fields(&copy->record, &value->record);
    }
    return copy;
}
