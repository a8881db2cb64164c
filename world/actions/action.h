// Actions: what happens when something triggers. An action may wait
// (DELAY), may require an inventory item (INV_CONDITION, INV_DELETE) and
// does one thing: an object action on its TARGETS, a game change, a movie
// or a text.
#pragma once

#include <vector>

struct inv_condition;
struct oat_list;
struct oat_scope;
struct object_base;

// Common head of every action record.
struct action {
    void (*destroy)(action* self);  // frees its condition, its data and the record
    void (*fire)(action* self);
    inv_condition* condition;  // null when none
};

// Null stands for an empty list.
struct action_list {
    std::vector<action*> actions;  // file order
};

// The inner action of a delayed action, shared with the events that will
// fire it.
struct delayed_action_shared {
    action* inner;
    int references;
};

// Common head of every object action.
struct object_action {
    void (*destroy)(object_action* self);  // may be empty
    void (*apply)(object_action* self, object_base* target);
};

using action_creator = action* (*)(oat_scope* scope);
using object_action_creator = object_action* (*)(oat_scope* scope);

struct action_type_entry {
    char name[32];
    action_creator create;
};

struct object_action_type_entry {
    char name[32];
    object_action_creator create;
};

// OBJECT, TRIANGLE_EFFECT, GAME, FLIC, TEXT.
extern const action_type_entry action_type_table[5];
// ENABLE, DISABLE, MESSAGE, BODY_FADEAWAY.
extern const object_action_type_entry object_action_type_table[4];

// Longest FLIC_FILE and TEXT values an action keeps.
constexpr int ACTION_TEXT_MAX = 19;

action* action_create(oat_scope* scope);
action_list* action_list_create(oat_list* records);
void action_fire(action* a);
void action_list_fire(action_list* list);
void action_list_free(action_list* list);

object_action* object_action_create(oat_scope* scope);
void object_action_apply(object_action* oa, object_base* target);
void object_action_free(object_action* oa);

// The done function of a delayed action's event: releases its reference.
void delayed_action_release(delayed_action_shared* shared);
