// The class table: OBJECT_TYPE names and their constructors.
#pragma once

struct oat_scope;
struct object_base;
struct object_placement;

constexpr int OBJECT_TYPE_COUNT = 30;

using object_constructor = object_base* (*)(const object_placement* placement, oat_scope* scope);

struct object_type_entry {
    char name[32];
    object_constructor create;
};

// Searched in order, exact (case-sensitive).
extern const object_type_entry object_type_table[OBJECT_TYPE_COUNT];

// The constructor of the scope's OBJECT_TYPE, from the table, else from
// world.extra_object_type; an unknown name is fatal.
object_base* object_create_by_type(const object_placement* placement, oat_scope* scope);
