// Shared set-up of the object-class tests: the world fixture with one
// room, an attribute file of object records, the player answered by the
// stand-ins, and the sound table over the fake sound output.
#pragma once

#include "core/oat.h"
#include "tests/support/fake_sound_output/fake_sound_output.h"
#include "tests/world/world_fixture.h"

class classes_test : public world_test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The object made from the record of that name in the attribute file
    // (the test's file, CLASSES.OAT by default), pushed onto the world list.
    object_base* spawn(const char* record, vec3 position = {0, 0, 0});
    // One substep of the zone for the activator: its tick, then its
    // touched with the activator moved from `from` to `to`.
    void step(object_base* zone, stand_in_player* activator, vec3 from, vec3 to, float dt = 0.01f);
    void step(object_base* zone, test_object* activator, vec3 from, vec3 to, float dt = 0.01f);

    oat_scope file_{};
    const char* file_name_ = "CLASSES";
};
