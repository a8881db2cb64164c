// Shared set-up of the character tests: a clean world with the closed
// room ROOMA of the world tests (floor y = 0, walls at x and z = +-10,
// ceiling y = 10), the characters' hooks installed, the default keys,
// and helpers to press keys and to build a player.
#pragma once

#include <string>

#include <gtest/gtest.h>

#include "actors/player.h"
#include "world/objects/object.h"
#include "world/physics/phys_object.h"

struct oat_scope;
struct room;

// The length of one tick in the tests, in seconds.
constexpr float DT = 0.01f;

// A punchable target: an object header, its phys_object and a counter
// of the messages it got.
struct target_object {
    object_base base;
    phys_object phys;
    int messages;
};

class actors_test : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The player from data/PLAYER.OAT at the position, facing -z.
    player_object* make_player(vec3 position, float yaw = 0);
    // A sphere target of the radius at the position, in the world list.
    target_object* make_target(vec3 position, float radius = 0.5f);
    // Rebuilds the active lists (the world step's first pass).
    void activate();

    room* room_ = nullptr;
};

// Holds the key bound to the action down (or lets it up).
void press(int action, bool down = true);
void release_all_keys();

// An attribute scope from the text of an attribute file (nested records
// allowed), read through the search path.
oat_scope* scope_from_lines(const std::string& lines);
void scope_release(oat_scope* scope);
