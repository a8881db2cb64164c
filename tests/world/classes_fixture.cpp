// Shared set-up of the object-class tests.
#include "tests/world/classes_fixture.h"

#include "actors/player.h"
#include "core/list.h"
#include "core/memory.h"
#include "world/game_hooks.h"
#include "world/objects/object_types.h"
#include "world/objects/placement.h"
#include "world/rooms/room.h"
#include "world/world.h"

// Sets up a one-room world with an attribute file, from which spawn makes objects by record name;
// step then drives an object's tick and touched directly. The file stays loaded until TearDown,
// and file_name_ must be chosen before SetUp runs.
void classes_test::SetUp()
{
    world_test::SetUp();
    fake_sound_output_start();
    add_room("ROOMA", {-50, -50, -50}, {50, 50, 50});
    world_add_rendered_room(world.room_list);
    oat_init(&file_);
    oat_load(&file_, file_name_);
}

void classes_test::TearDown()
{
    oat_free(&file_);
    world_test::TearDown();
    fake_sound_output_stop();
}

object_base* classes_test::spawn(const char* record, vec3 position)
{
    object_placement placement{};
    placement.position = position;
    // The zeroed placement has a scale of 0, so this must be set before the matrix is built from
    // it.
    placement.scale = {1, 1, 1};
    placement_matrix(&placement.transform, &placement);
    object_base* o = object_create_by_type(&placement, oat_need_record(&file_, record));
    // Names the same list the object is pushonto next; the two must agree.
    o->owning_list = &world.objects;
    list_push(&world.objects, o);
    return o;
}

void classes_test::step(object_base* zone, stand_in_player* activator, vec3 from, vec3 to, float dt)
{
    activator->phys.old_position = from;
    activator->phys.position = to;
    // Set as well as passed to tick, because touched takes no time argument.
    world.substep_dt = dt;
    zone->ops->tick(zone, dt);
    zone->ops->touched(zone, &activator->phys, &activator->base);
}

void classes_test::step(object_base* zone, test_object* activator, vec3 from, vec3 to, float dt)
{
    activator->phys.old_position = from;
    activator->phys.position = to;
    world.substep_dt = dt;
    zone->ops->tick(zone, dt);
    zone->ops->touched(zone, &activator->phys, &activator->base);
}
