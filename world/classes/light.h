// LIGHT: a level's dynamic light, and the choice of the lights that light
// each room the renderer draws.
#pragma once

struct oat_scope;
struct object_base;
struct object_placement;
struct room;

object_base* light_create(const object_placement* placement, oat_scope* scope);
// Empties the list of active LIGHTs (level start).
void lights_reset();
// Adds to the renderer's active light list every active LIGHT bound to the
// room through AFFECTED_ROOMS or, without them, by standing in it, most
// recently activated first (lights_select_for_room puts the default
// light before them).
void lights_add_for_room(room* r);
