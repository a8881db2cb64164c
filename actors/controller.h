// Controllers: the records that drive a physical body (the player's motion,
// the creatures' brains). The world's physics step calls a controller's
// tick once per substep; it writes the force and impulse it wants.
#pragma once

#include "core/maths.h"

struct oat_scope;
struct object_message;
struct phys_object;

// Written by a controller's tick: force, then impulse. The physics step
// clears it before the tick and after the integration.
struct controller_output {
    vec3 force;
    vec3 impulse;
};

// First fields of every controller record, in this order; each may be
// null (no destroy work, never driven, messages dropped).
struct controller {
    void (*destroy)(controller* self);
    void (*tick)(controller* self, controller_output* out, phys_object* body, float dt);
    void (*message)(controller* self, const object_message* message);
};

// Controller_Message_Type values (CONTENTS of a CONTROLLER message).
enum controller_message : int {
    GET_HIT = 0,
    GET_DIZZY = 1,
};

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
