// The object being created, as placement errors name it: its description
// and the file and line it was read from.
#pragma once

#include <initializer_list>
#include <string>

#include "core/reading.h"
#include "world/world.h"

struct oat_scope;
struct oat_value;

// Names the object being created for the life of the naming; the one
// named before is named again at its end, also when a fatal error
// unwinds through it.
class current_object_naming {
public:
    current_object_naming(const char* text, object_source source);
    ~current_object_naming();
    current_object_naming(const current_object_naming&) = delete;
    current_object_naming& operator=(const current_object_naming&) = delete;

private:
    const char* previous_text_;
    object_source previous_source_;
};

// The description of the object being created, for a message: escaped
// and without its line end; "" when none.
std::string current_object_description();
// "file NAME line N" of a source, "" when code made it.
std::string source_where(object_source source);
// source_where of the object being created.
std::string current_object_where();
// "file NAME line N" of the attribute line a value was read from, "" when
// code made it (no file was being read).
std::string value_where(const oat_value* value);
// "file NAME line N" of a record read from a file (the line of its "{"),
// "" for a whole file's scope or one that code made.
std::string scope_where(const oat_scope* scope);
// value_where of the field at the path when the scope has it, else
// scope_where of the scope.
std::string field_where(oat_scope* scope, const char* path);
// value_where of each of the fields the scope has, one line each, in the
// order given; scope_where of the scope when it has none of them.
std::string fields_where(oat_scope* scope, std::initializer_list<const char*> paths);
// The fatal error of a damaged line: with_where (core/reading.h) of the
// message.
[[noreturn]] void refuse_where(const std::string& message, const std::string& where);
// refuse_where of value_where: the fatal error of a damaged value.
[[noreturn]] void refuse_value_where(const std::string& message, const oat_value* value);
