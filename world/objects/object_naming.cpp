// The naming scope that restores the object named before it when it ends,
// and the "file NAME line N" text of a source.
#include "world/objects/object_naming.h"

#include <cstdio>

#include "base/escaped_text.h"
#include "core/exit.h"
#include "core/oat.h"
#include "core/reading.h"

// Remembers which object is being created and turns file and line pairs into text for fatal
// errors. Each naming saves the world's current text and source and puts them back when it ends,
// so namings nest like a stack. The text is kept as a bare pointer and must outlive the naming.
current_object_naming::current_object_naming(const char* text, object_source source)
    : previous_text_(world.current_object_text), previous_source_(world.current_object_source)
{
    world.current_object_text = text;
    world.current_object_source = source;
}

current_object_naming::~current_object_naming()
{
    world.current_object_text = previous_text_;
    world.current_object_source = previous_source_;
}

std::string current_object_description()
{
    return world.current_object_text ? escaped_line(world.current_object_text) : "";
}

std::string source_where(object_source source)
{
    if (!source.file)
        return "";
    return where_text(source.file, source.line);
}

std::string current_object_where() { return source_where(world.current_object_source); }

std::string value_where(const oat_value* value)
{
    if (value->line < 0)
        return "";
    return source_where({value->file, value->line});
}

std::string scope_where(const oat_scope* scope)
{
    if (scope->line <= 0)
        return "";
    return source_where({scope->file, scope->line});
}

std::string field_where(oat_scope* scope, const char* path)
{
    const oat_resolved found = oat_resolve(scope, path, 0);
    // A value that is found decides the answer even if its own text is empty. Otherwise the scope
    // returned by oat_resolve is named, not necessarily the one passed in.
    return found.value ? value_where(found.value) : scope_where(found.scope);
}

std::string fields_where(oat_scope* scope, std::initializer_list<const char*> paths)
{
    std::string where;
    // Kept apart from the text, because a field made by code is found yet adds no place; the
    // scope's line must not stand in for it.
    bool any = false;
    for (const char* path : paths)
        if (const oat_value* value = oat_resolve(scope, path, 0).value) {
            any = true;
            where = with_where(where, value_where(value));
        }
    return any ? where : scope_where(scope);
}

void refuse_where(const std::string& message, const std::string& where)
{
    // This must not return: read_additional_rooms, for one, would go on to store past the end of
    // its array.
    graceful_exit_at(message, where);
}

void refuse_value_where(const std::string& message, const oat_value* value)
{
    refuse_where(message, value_where(value));
}
