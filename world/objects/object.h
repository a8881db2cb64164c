// The object system: the header every game object begins with, the table
// of class operations, death, damage and destruction.
#pragma once

#include <cstddef>

#include "core/list.h"
#include "core/maths.h"

struct action_list;
struct body;
struct contact_list;
struct object_message;
struct oat_scope;
struct phys_object;
struct player_object;
struct room;

constexpr int OBJECT_ID_LEN = 16;  // 15 characters and the terminator
constexpr int MAX_ADDITIONAL_ROOMS = 32;

struct object_base;
using object_child_fn = void (*)(object_base* child, void* data);

// The operations of a class; every entry but tick may be empty, and an
// empty entry is skipped by every caller.
struct object_ops {
    void (*tick)(object_base* self, float dt) = nullptr;
    void (*draw)(object_base* self) = nullptr;
    phys_object* (*get_phys)(object_base* self) = nullptr;
    body* (*get_body)(object_base* self) = nullptr;
    // A class with it is a collider.
    void (*find_contacts)(object_base* self, contact_list* contacts, phys_object* mover, int flag) = nullptr;
    void (*touched)(object_base* self, phys_object* other_phys, object_base* other) = nullptr;
    // A nonzero result (a pickup definition) goes to the player's receive.
    void* (*interact_with_player)(object_base* self, phys_object* player_phys, player_object* player) = nullptr;
    void (*receive)(object_base* self, void* value) = nullptr;
    void (*enabled_changed)(object_base* self, int enabled) = nullptr;
    void (*for_each_child)(object_base* self, object_child_fn fn, void* data) = nullptr;
    void (*message)(object_base* self, const object_message* message) = nullptr;
    void (*active_changed)(object_base* self, int active) = nullptr;
};

struct object_base {
    // Frees the class's own data, then calls object_base_free.
    void (*destroy)(object_base* self);
    list_node** owning_list;  // the list that holds the object
    list_node** sub_list;     // the carrying body's sub-object list, else null
    int is_subobject;
    char id[OBJECT_ID_LEN];  // ID; empty when absent
    float lifetime;          // LIFETIME: seconds left; 0 (either sign) unlimited
    int substep_tick;
    int is_enemy;     // IS_ENEMY
    int is_treasure;  // IS_TREASURE
    int enabled;      // ENABLED
    int in_range;
    int active;               // enabled and in range
    mat34* parent_transform;  // own copy of the carrier's transform; null when not carried
    const object_ops* ops;
    vec3 position;
    struct room* room;
    int additional_room_count;
    struct room* additional_active_rooms[MAX_ADDITIONAL_ROOMS];  // ADDITIONAL_ACTIVE_ROOMS
    action_list* death_actions;                                  // DEATH_ACTIONS: fired on destruction
    action_list* die_actions;                                    // DIE_ACTIONS: fired when told to die
    action_list* damaged_actions;                                // DAMAGED_ACTIONS: fired after every hit
    float object_health;                                         // OBJECT_HEALTH; -1.0 cannot be harmed
    // Told to die, or ended by its creature's own death: the level's end
    // counts an enemy that died and was never removed.
    int has_died;
};

// Object_Message_Type: CONTENTS of a message whose target is OBJECT.
enum object_message_type : int {
    OBJECT_ENABLE = 0,
    OBJECT_DISABLE = 1,
    OBJECT_DIE = 2,
    OBJECT_SET_LIFETIME = 3,
    OBJECT_HARM = 4,
};

// Fills the header from the scope. Every constructor calls it first.
void object_base_init(object_base* object, oat_scope* scope, const object_ops* ops);
// The default destroy: frees the three action lists and parent_transform,
// unlinks the object from its owning list and its sub-object list, and
// cancels the queued events that refer to it.
void object_base_free(object_base* object);
// FORCE_FRAME_TICK (default FALSE): substep_tick = 1 when it is FALSE.
void object_read_frame_tick(object_base* object, oat_scope* scope);
// A private copy of the current parent transform, for classes that can be
// carried by a body.
mat34* object_copy_parent_transform();

void object_handle_message(object_base* object, const object_message* message);
// Fires DIE_ACTIONS; without any, LIFETIME 0.001 s (destroyed next tick pass).
void object_die(object_base* object);
// A creature whose controller ends its life without object_die (its own
// fade, its own lifetime) notes its death here.
void object_note_death(object_base* object);
void object_harm(object_base* object, float damage);
// The end of an object during play: kill count, DEATH_ACTIONS, out of the
// active lists, destroy, free.
void object_destroy(object_base* object);
// The level's end: every enemy that died, or was harmed to death, and
// still lies in the level (its room out of sight, its lifetime stood
// still; its fade left it disabled) counts as killed, once. Enemies never
// killed are not counted.
void objects_count_dead_enemies();

// Allocates a zeroed class record; object_destroy and world_free_objects
// free it with object_free_record; a refusal that unwinds its creation
// (object_create_by_type) leaves it in world.objects_in_creation.
void* object_alloc_record(size_t size);
void object_free_record(object_base* object);
