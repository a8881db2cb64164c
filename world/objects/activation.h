// Activation: which objects take part in the simulation. Once per frame
// the active list and the collider list are rebuilt from the rooms drawn
// in the last frame; in between, objects that are enabled, disabled,
// created or destroyed update them at once. Also the placement of objects
// in rooms.
#pragma once

#include "core/maths.h"
#include "world/world.h"

struct object_base;
struct room;

constexpr int MAX_ACTIVE_OBJECTS = 1000;
// rendered_rooms and the player's room.
constexpr int MAX_ACTIVE_ROOMS = MAX_RENDERED_ROOMS + 1;

// Each count is one past the last entry used since the last rebuild;
// empty (null) entries may stand between used ones.
struct active_objects_record {
    object_base* active[MAX_ACTIVE_OBJECTS];
    int active_count;
    object_base* colliders[MAX_ACTIVE_OBJECTS];  // the active objects with find_contacts
    int collider_count;
    // The rooms whose objects are in range this frame.
    room* rooms[MAX_ACTIVE_ROOMS];
    int room_count;
};

extern active_objects_record active_objects;

void objects_activate();
void object_set_enabled(object_base* object, int enabled);
void object_update_active(object_base* object, int parent_active);
void object_set_in_range(object_base* object, int in_range);
// Sets the position and finds the room from scratch (fatal outside rooms).
void object_place(object_base* object, const vec3& position);
// Sets the position and follows the room links from the current room.
void object_move(object_base* object, const vec3& position);
void active_list_clear();
// Empties the object's entries in both lists (the counts stay).
void active_list_remove(object_base* object);
