// The controller types: the table of the records that drive a physical
// body (the player's motion, the creatures' brains) and their creation
// from an actor's attributes. The record itself is the world's.
#pragma once

#include "world/physics/controller_record.h"

struct oat_scope;

constexpr int CONTROLLER_TYPE_COUNT = 22;

using controller_builder = controller* (*)(oat_scope* params);

struct controller_type_entry {
    char name[32];
    controller_builder create;
};

// Searched in order; the first exact name wins.
extern const controller_type_entry controller_type_table[CONTROLLER_TYPE_COUNT];

// From the attribute CONTROLLER_TYPE: absent gives the NULL type; a string
// names the type, which reads its parameters from the object's scope; a
// record names it by its TYPE and holds its parameters. Any other value
// and an unknown name are fatal. Never returns null. The caller owns the
// record: it calls destroy (when set) and then frees it with mem_free.
controller* controller_create(oat_scope* scope);

// The NULL type: a record of three empty operations.
controller* null_controller_create(oat_scope* params);
