// The controller record a physical body holds: what drives it (the
// player's motion, a creature's brain). The physics step calls its tick
// once per substep; the tick writes the force and impulse it wants. The
// controller types themselves are the actors'.
#pragma once

#include "core/maths.h"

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
