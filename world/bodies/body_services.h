// Operations of the world's other parts that bodies and their objects
// call: pickups (the sound objects), paths and zone shapes. Each is built with its own part of the world; until then
// tests answer for them.
#pragma once

#include "core/maths.h"
#include "core/quat.h"

struct oat_list;
struct oat_scope;
struct object_base;
struct object_message;
struct pickup_def;
struct path;

// Pickups: null unless CAN_PICKUP is TRUE. pickup_free releases what the
// definition holds; the owner frees the record with mem_free.
pickup_def* pickup_read(object_base* owner, oat_scope* scope);
void pickup_free(pickup_def* pickup);

// Paths: a mover chain from a PATH record. path_evaluate advances it by dt
// and gives the offset and rotation inside the owner's placed frame.
path* path_create(oat_scope* record);
void path_destroy(path* p);     // the path's own destroy, then its record
void path_evaluate(path* p, float dt, vec3* position, quat* rotation);
void path_handle_message(path* p, const object_message* message);
// Moves the sounds of the path's four sound lists.
void path_sounds_set_position(path* p, const vec3& position);

// Zone shapes: ZONE values as boxes in their own unit space. Returns 1
// and the box's matrix (world to unit space) when the value is a box
// moved by the transform, else 0.
int zone_box_matrix(mat34* box, oat_scope* scope, const char* key, const mat34& transform);
