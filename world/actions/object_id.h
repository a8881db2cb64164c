// Object IDs (at most 15 characters, compared exactly) and ID lists.
#pragma once

#include <array>
#include <vector>

#include "world/objects/object.h"

struct oat_list;
struct oat_scope;
struct oat_value;

using object_id = std::array<char, OBJECT_ID_LEN>;

struct id_list {
    std::vector<object_id> ids;
    int count() const { return static_cast<int>(ids.size()); }
};

// ID (default empty) of the scope; longer than 15 characters is fatal, an
// empty ID is fatal unless allowed.
void object_id_read(char* id, oat_scope* scope, int anonymous_allowed);
// The same checks on a string value; empty never allowed.
void object_id_from_value(char* id, oat_value* value);
bool object_id_equal(const char* a, const char* b);
// Calls fn for every object of the world object list whose ID equals,
// newest first.
void objects_with_id(const char* id, void (*fn)(object_base* object, void* data), void* data);
// The strings of the list, the last in the file first; longer than 15
// characters is fatal.
void id_list_read(id_list* list, oat_list* strings);
bool id_list_contains(const id_list* list, const char* id);
