// INTELLIGENT_ACTOR: every moving creature and moving prop but the player.
// A visible body carried by a physical body that a controller drives,
// with an orientation frame that turns the body; optionally a pickup the
// player takes on touch.
#pragma once

#include "world/bodies/body.h"
#include "world/bodies/orient.h"
#include "world/objects/object.h"
#include "world/physics/phys_object.h"

struct oat_scope;
struct object_message;
struct object_placement;
struct pickup_def;

struct intelligent_actor {
    object_base base;
    body bdy;
    orient_frame orientation;
    moving_body mover;   // mover.ctrl is the controller below
    controller* ctrl;    // never null once built
    pickup_def* pickup;  // CAN_PICKUP TRUE
};

// Constructor of INTELLIGENT_ACTOR.
object_base* intelligent_actor_create(const object_placement* placement, oat_scope* scope);

void actor_init(intelligent_actor* actor, const object_placement* placement, const char* model_name,
                oat_scope* scope);
void actor_tick(intelligent_actor* actor, float dt);
void actor_draw(intelligent_actor* actor);
// The pickup definition when the actor is one and touches the player.
pickup_def* actor_interact(intelligent_actor* actor, phys_object* player_phys);
void actor_message(intelligent_actor* actor, const object_message* message);
void actor_free(object_base* object);
