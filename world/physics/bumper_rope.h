// BUMPER and ROPE objects: a shape that throws bodies back, and a line
// the player can grab.
#pragma once

struct oat_scope;
struct object_base;
struct object_placement;
struct phys_object;

object_base* bumper_create(const object_placement* placement, oat_scope* scope);
object_base* rope_create(const object_placement* placement, oat_scope* scope);
void bumper_tick(object_base* self, float dt);
void bumper_touched(object_base* self, phys_object* body, object_base* other);
void rope_tick(object_base* self, float dt);
void rope_touched(object_base* self, phys_object* body, object_base* other);
// Fires the rope's EXIT_ACTIONS.
void rope_exit(object_base* self, phys_object* body);
