// The objects the demo level's room files place, made through the class
// table in rooms of the level's boxes and run for a few substeps.
#include <cstring>
#include <set>
#include <string>

#include "core/list.h"
#include "core/oat.h"
#include "graphics/models/model.h"
#include "tests/content/content_fixture.h"
#include "world/objects/activation.h"
#include "world/objects/object.h"
#include "world/objects/object_types.h"
#include "world/objects/placement.h"
#include "world/physics/physics.h"
#include "world/physics/room_physics.h"
#include "world/physics/surfaces.h"
#include "world/rooms/room.h"
#include "world/world.h"

namespace {

// Second names of BODY_OBJECT and EDIT_OBJECT, which the level does not use.
const std::set<std::string> other_names = {"BODY", "EDIT"};

class level_objects : public content_test {
protected:
    // Runs after a failed test as well, so neither test leaves objects, rooms or surfaces in the
    // global state. The fixture's own teardown comes last, once the level data is gone.
    void TearDown() override
    {
        world_free_objects();
        world_clear();
        room_list_free();
        surfaces_free();
        content_test::TearDown();
    }
};

TEST_F(level_objects, every_object_is_made_and_ticks_and_every_class_is_there)
{
    world_clear();
    expect_loads("the level's surfaces", [] { surfaces_load(DEMO_LEVEL); });
    // Points at the link to fill next, so rooms are appended in the order of level_rooms() and the
    // first needs no special case.
    room** tail = &world.room_list;
    for (const level_room_line& line : level_rooms()) {
        room* r = room_alloc();
        // A name too long for the array is cut, and the .RAT lookup below uses the cut name.
        std::snprintf(r->name, sizeof r->name, "%s", line.name.c_str());
        r->origin = line.origin;
        r->sound = -1;
        r->physics = new room_physics;
        room_physics_init(r->physics);
        expect_loads(line.name + " mesh",
                     [&] { room_mesh_get(&r->box_min, &r->box_max, r->name, &r->origin); });
        *tail = r;
        tail = &r->next;
    }
    std::set<std::string> made;
    for (room* r = world.room_list; r; r = r->next) {
        oat_scope scope;
        oat_init(&scope);
        expect_loads(std::string(r->name) + ".RAT objects", [&] {
            oat_load_optional(&scope, r->name, ".RAT", 0);
            oat_list* objects = oat_get_list(&scope, "OBJECTS");
            for (const oat_list_entry& e : objects->entries) {
                oat_scope* record = oat_value_record(e.value);
                // The attributes may sit in a nested OBJATTRIBS record or directly in the entry;
                // OBJSTR is read from the entry either way.
                oat_scope* attributes =
                    oat_find(record, "OBJATTRIBS") ? oat_need_record(record, "OBJATTRIBS") : record;
                const std::string type = oat_get_string(attributes, "OBJECT_TYPE", nullptr);
                object_placement placement;
                parse_object_string(&placement, oat_get_string(record, "OBJSTR", nullptr));
                // Positions in the file are relative to the room: with an origin x of 100, a
                // position x of 5 becomes 105. This has to precede placement_matrix, which builds
                // the transform from the placement.
                placement.position = {placement.position.x + r->origin.x, placement.position.y + r->origin.y,
                                      placement.position.z + r->origin.z};
                placement_matrix(&placement.transform, &placement);
                object_base* o = object_create_by_type(&placement, attributes);
                o->owning_list = &world.objects;
                list_push(&world.objects, o);
                made.insert(type);
            }
        });
        oat_free(&scope);
    }
    expect_loads("ten substeps of every object", [&] {
        // Ten steps of 0.05 cover 0.5 of game time. The next link is read after the tick, so a
        // node must outlive its own object's tick.
        for (int step = 0; step < 10; ++step)
            for (list_node* n = world.objects; n; n = n->next) {
                auto* o = static_cast<object_base*>(n->data);
                o->ops->tick(o, 0.05f);
            }
    });
    // Every class is placed in the level at least once.
    for (const object_type_entry& entry : object_type_table) {
        if (!other_names.count(entry.name)) {
            // The set holds a type once however often it is placed, so the count is 1 or 0.
            EXPECT_EQ(made.count(entry.name), 1u) << entry.name;
        }
    }
}

// Checks the flag in the player's physics parameters instead of playing a sound, so no room or
// object is made.
TEST_F(level_objects, the_player_sounds_the_zones_it_enters)
{
    expect_loads("the level's surfaces", [] { surfaces_load(DEMO_LEVEL); });
    oat_scope player;
    oat_init(&player);
    expect_loads("PLAYER.OAT", [&] {
        oat_load(&player, "PLAYER");
        phys_params params;
        phys_params_read(&params, &player);
        // The garden's wind and every other zone's entry sound need it.
        EXPECT_EQ(params.make_sound, 1);
    });
    oat_free(&player);
}

}  // namespace
