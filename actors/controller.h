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

// First fields of every controller record, in this order; destroy and
// message may be null.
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

// From the attribute CONTROLLER_TYPE (absent: the NULL controller); bad
// values are fatal inside it. May return null.
controller* controller_create(oat_scope* scope);
