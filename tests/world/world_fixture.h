// Shared set-up of the world tests: a clean world, rooms made in code or
// loaded from the fixture files in data/, and a test-only object class.
#pragma once

#include <string>

#include <gtest/gtest.h>

#include "tests/support/stand_in/world_deps/world_deps.h"
#include "world/objects/object.h"
#include "world/physics/phys_object.h"

struct oat_scope;
struct object_placement;
struct room;

// The test-only class TEST_OBJECT: an object header, a phys_object and
// counters of what the world did to it.
struct test_object {
    object_base base;
    phys_object phys;
    int ticks;
    int draws;
    int touches;
    int active_changes;
    float seen_lifetime;  // LIFETIME when the last tick ran
    vec3 scale;           // of its placement
};

extern int test_objects_destroyed;

// Operations of TEST_OBJECT and of TEST_COLLIDER (with get_phys and
// find_contacts; both made by the TEST_OBJECT constructor according to
// the attribute COLLIDER).
extern const object_ops test_object_ops;
extern const object_ops test_collider_ops;

object_base* test_object_create(const object_placement* placement, oat_scope* scope);

class world_test : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A room of the room list with the given box (no file read).
    room* add_room(const char* name, vec3 low, vec3 high);
    // A TEST_OBJECT from an attribute text of "NAME value" lines, pushed
    // onto the world object list.
    test_object* make_object(const std::string& attributes, vec3 position = {0, 0, 0});
    // A player: a stand-in record in the world object list.
    stand_in_player* make_player(vec3 position);
};

// An attribute scope from "NAME value" lines (read like a file).
oat_scope* scope_from_text(const std::string& lines);
void scope_delete(oat_scope* scope);
