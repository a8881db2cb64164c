// Shared set-up of the body tests: a world with one big room, and the
// models and animations the bodies use, written by the asset writers into
// a folder of this test process that the search path reads.
//   PROP     rigid: a base part and a part "top" one unit above it
//   BEAST    skinned: bones "hip" and "chest" (depth 2), 31-frame
//            animations STAND and WALK and the 11-frame HOP; ONE has a
//            single frame
//   POND     skinned 4x4 grid on y = 0 over x, z in [0, 4]; PONDSRC the
//            same grid, the height field's undeformed source
//   UnitCube rigid cube of side 1 around the origin
#pragma once

#include <string>

#include "tests/world/world_fixture.h"

struct Geom_Anim_List;

// A placement at the origin, unrotated, at scale 1.
constexpr const char* AT_ORIGIN = "OBJECT 0 0 0  0 0 0  0 0 0  0 0 0  1 1 1";

class body_test : public world_test {
protected:
    void SetUp() override;
    void TearDown() override;

    // An attribute scope from the text of an attribute file (nested
    // records and lists allowed).
    oat_scope* scope_of(const std::string& text);
    // An animation list from BODY_ANIM and the other lines given.
    Geom_Anim_List* anim_list(const std::string& text);
    void free_list(Geom_Anim_List* list);
    // Sends a BODY_ANIM message: CONTENTS and an ANIMATION_LIST of records.
    void anim_message(Geom_Anim_List* list, const std::string& contents, const std::string& records);
    // An object from an OBJECT placement string and an attribute text,
    // pushed onto the world object list.
    object_base* spawn(const std::string& objstr, const std::string& attributes);

    std::string folder;
    std::vector<oat_scope*> scopes;
};
