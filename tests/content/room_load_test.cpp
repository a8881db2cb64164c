// Every room file of world 0's level read by the world's room file reader:
// its commands run and its objects made by their classes, as the level
// start does it.
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <strings.h>

#include "core/list.h"
#include "core/oat.h"
#include "graphics/models/model.h"
#include "platform/common/common_state.h"
#include "platform/common/recording.h"
#include "tests/content/content_fixture.h"
#include "tests/support/exit_trap.h"
#include "tests/support/stand_in/world_deps/world_deps.h"
#include "world/bodies/body_object.h"
#include "world/bodies/height_field.h"
#include "world/objects/object.h"
#include "world/objects/object_types.h"
#include "world/objects/placement.h"
#include "world/physics/physics.h"
#include "world/rooms/room.h"
#include "world/world.h"

namespace {

// Makes a level's rooms, loads the file of each, then walks world.objects to check what was put
// where. Both tests work on the global world, so they call world_deps_reset and world_clear before
// loading. TearDown frees the level ahead of the base class's teardown, also when an ASSERT has
// ended a test early. The first test looks closely at single bodies of the demo level; the second
// compares the full set of model and room pairs for two further levels.
class room_load_test : public content_test {
protected:
    void TearDown() override
    {
        free_level();
        content_test::TearDown();
    }
};

TEST_F(room_load_test, every_room_file_loads_through_the_room_reader)
{
    world_deps_reset();
    platform_common.record_mode = 0;
    world_clear();
    expect_loads("the level's rooms", [&] {
        phys_surfaces_load(DEMO_LEVEL);
        // The rooms must exist before the loop, which finds them through world.room_list.
        make_level_rooms();
        for (room* r = world.room_list; r; r = r->next)
            room_load(r);
    });
    std::map<std::string, body_object*> bodies;
    int objects = 0;
    for (list_node* n = world.objects; n; n = n->next) {
        auto* o = static_cast<object_base*>(n->data);
        ++objects;
        // An object whose ops have a get_body is taken for a body_object, so the cast holds only
        // while such objects have that layout. The map is keyed by model name: a second body with
        // the same model replaces the first.
        if (o->ops->get_body)
            bodies[reinterpret_cast<body_object*>(o)->bdy.instance->mdl->name] =
                reinterpret_cast<body_object*>(o);
        ASSERT_NE(o->room, nullptr);
    }
    EXPECT_GE(objects, 6);
    // These asserts come first because operator[] on a missing name would insert a null pointer,
    // which the lines below would dereference.
    ASSERT_EQ(bodies.count("CRITTER"), 1u);
    ASSERT_EQ(bodies.count("LIFT"), 1u);
    ASSERT_EQ(bodies.count("WATER"), 1u);
    EXPECT_STREQ(bodies["CRITTER"]->base.room->name, "VAULT");
    ASSERT_NE(bodies["CRITTER"]->bdy.anims, nullptr);
    EXPECT_STREQ(bodies["CRITTER"]->bdy.anims->current->name, "CRITIDLE");
    EXPECT_STREQ(bodies["LIFT"]->base.room->name, "SHAFT");
    EXPECT_EQ(bodies["LIFT"]->bdy.collide_mode, BODY_COLLIDE_MESH);
    EXPECT_STREQ(bodies["WATER"]->base.room->name, "POOL");
    ASSERT_NE(bodies["WATER"]->bdy.field, nullptr);
    // The surface waves: an update moves its vertices.
    const float before = bodies["WATER"]->bdy.instance->mdl->vertices[40].rest.y;
    body_object_update(bodies["WATER"], 0.3f);
    EXPECT_NE(bodies["WATER"]->bdy.instance->mdl->vertices[40].rest.y, before);
}

// The world's deeper levels: every room file loads, and each creature
// and treasure stands in the room it was placed in.
TEST_F(room_load_test, the_deeper_levels_rooms_load_with_their_creatures_and_treasures)
{
    const struct {
        const char* level;
        // A multiset keeps repeats, so the four FISH rows for DLAKE demand exactly four such
        // bodies, while the order of the rows does not matter.
        std::multiset<std::pair<std::string, std::string>> bodies;  // model, room
    } levels[] = {
        {"depths",
         {{"FISH", "DLAKE"},
          {"FISH", "DLAKE"},
          {"FISH", "DLAKE"},
          {"FISH", "DLAKE"},
          {"RAT", "DNEST"},
          {"RAT", "DNEST"},
          {"RAT", "DNEST"},
          {"BRUTE", "DLAIR"},
          {"HOUND", "DDEN"},
          {"OGRE", "DPASS"},
          {"OGRE", "DTHRONE"},
          {"GEM", "DGATE"},
          {"GEM", "DLAKE"},
          {"GEM", "DNEST"},
          {"GEM", "DLAIR"},
          {"WATER", "DLAKE"},
          // the key's two pieces and the door to the nest they open
          {"KEYBOW", "DTUNNEL"},
          {"KEY", "DTUNNEL"},
          {"DOOR", "DTUNNEL"}}},
        {"spire",
         {{"BAT2", "STOWER"},
          {"BAT2", "STOWER"},
          {"COBRA", "SPIT"},
          {"COBRA", "SPIT"},
          {"GEM", "SBASE"},
          {"GEM", "STOWER"},
          {"GEM", "STOWER"},
          {"GEM", "SSHRINE"},
          // the mill's machines, engine house, crates, snakes, gems and
          // the orb room's pools and driftwood
          {"LIFT", "SMILL"},
          {"UNITCUBE", "SMILL"},
          {"RAFT", "SMILL"},
          {"CRATE", "SMILL"},
          {"CRATE", "SMILL"},
          {"CRATE", "SMILL"},
          {"CRATE", "SMILL"},
          {"CRATE", "SMILL"},
          {"CRATE", "SMILL"},
          {"COBRA", "SMILL"},
          {"COBRA", "SMILL"},
          {"GEM", "SMILL"},
          {"GEM", "SMILL"},
          {"GEM", "SMILL"},
          {"WATER", "SORB"},
          {"WATER", "SORB"},
          {"WATER", "SORB"},
          {"WATER", "SORB"},
          {"DRIFT", "SORB"}}},
    };
    for (const auto& level : levels) {
        SCOPED_TRACE(level.level);
        open_level_archive(level.level);
        world_deps_reset();
        platform_common.record_mode = 0;
        world_clear();
        expect_loads(std::string(level.level) + "'s rooms", [&] {
            phys_surfaces_load(level.level);
            make_level_rooms(level.level);
            for (room* r = world.room_list; r; r = r->next)
                room_load(r);
        });
        std::multiset<std::pair<std::string, std::string>> bodies;
        for (list_node* n = world.objects; n; n = n->next) {
            auto* o = static_cast<object_base*>(n->data);
            ASSERT_NE(o->room, nullptr);
            // An object may have no get_body, and a body may have no model instance. Such objects
            // are left out of the comparison, though they still need a room.
            const body* b = o->ops->get_body ? o->ops->get_body(o) : nullptr;
            if (b && b->instance)
                bodies.insert({b->instance->mdl->name, o->room->name});
        }
        // Equality works both ways: a missing body, an extra one or one standing in another room
        // fails, so a body added to these levels needs a row in the table.
        EXPECT_EQ(bodies, level.bodies);
        // Each level is freed before the next pass clears the world and loads another; TearDown
        // calls free_level once more after the last.
        free_level();
    }
}

}  // namespace
