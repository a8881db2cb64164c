// Shared set-up of the world tests.
#include "platform/common/common_state.h"
#include "platform/common/recording.h"
#include "tests/world/world_fixture.h"

#include <cstdio>
#include <cstring>

#include "world/game_hooks.h"
#include "core/exit.h"
#include "core/list.h"
#include "core/oat.h"
#include "core/resource.h"
#include "tests/support/test_resources.h"
#include "world/events/event_queue.h"
#include "world/objects/activation.h"
#include "world/objects/object_types.h"
#include "world/objects/placement.h"
#include "world/physics/room_physics.h"
#include "world/physics/surfaces.h"
#include "world/rooms/room.h"
#include "world/world.h"

// Counts test objects destroyed since the last SetUp. It lives outside the objects, so it can
// still be read when they are gone.
int test_objects_destroyed = 0;

namespace {

// Valid just for objects made by test_object_create, whose records have room for a whole
// test_object. On another type it would reach past the record.
test_object* as_test(object_base* o) { return reinterpret_cast<test_object*>(o); }

// Keeps the lifetime as it stood during the tick, so a test can tell whether it was changed before
// or after.
void test_tick(object_base* o, float)
{
    as_test(o)->ticks += 1;
    as_test(o)->seen_lifetime = o->lifetime;
}

void test_draw(object_base* o) { as_test(o)->draws += 1; }
phys_object* test_get_phys(object_base* o) { return &as_test(o)->phys; }
// Adds nothing to the list: a collider can be asked for contacts but reports none.
void test_find_contacts(object_base*, contact_list*, phys_object*, int) {}
void test_touched(object_base* o, phys_object*, object_base*) { as_test(o)->touches += 1; }
void test_active_changed(object_base* o, int) { as_test(o)->active_changes += 1; }

// Frees what the base holds but not the record, which is released separately with
// object_free_record.
void test_destroy(object_base* o)
{
    test_objects_destroyed += 1;
    object_base_free(o);
}

std::vector<room*> made_rooms;

}  // namespace

// Leaves get_phys and find_contacts null, which sets these objects apart from the colliders below.
const object_ops test_object_ops = {
    .tick = test_tick,
    .draw = test_draw,
    .touched = test_touched,
    .active_changed = test_active_changed,
};

const object_ops test_collider_ops = {
    .tick = test_tick,
    .draw = test_draw,
    .get_phys = test_get_phys,
    .find_contacts = test_find_contacts,
    .touched = test_touched,
    .active_changed = test_active_changed,
};

// Makes the object from its attributes: COLLIDER chooses the ops table, and the velocity, position
// and scale are copied from the placement.
object_base* test_object_create(const object_placement* placement, oat_scope* scope)
{
    auto* t = static_cast<test_object*>(object_alloc_record(sizeof(test_object)));
    int collider = oat_get_bool(scope, "COLLIDER", 0);
    object_base_init(&t->base, scope, collider ? &test_collider_ops : &test_object_ops);
    t->base.destroy = test_destroy;
    object_read_frame_tick(&t->base, scope);
    t->phys.flags = static_cast<uint32_t>(oat_get_real(scope, "PHYS_FLAGS", 0));
    // Without RADIUS this is 1 * 50 = 50.
    t->phys.max_speed = oat_get_real(scope, "RADIUS", 1.0f) * 50.0f;
    t->phys.velocity = placement->velocity;
    t->phys.position = placement->position;
    t->scale = placement->scale;
    object_place(&t->base, placement->position);
    return &t->base;
}

// Turns "NAME value" lines into a scope that the caller must give to scope_delete. A line splits
// at its first blank, so "OBJECT 1 2 3" has the value "1 2 3". A line without a blank is left out,
// and an empty text gives an empty scope.
oat_scope* scope_from_text(const std::string& lines)
{
    auto* scope = new oat_scope;
    oat_init(scope);
    size_t start = 0;
    while (start < lines.size()) {
        // The last line needs no line break: its end is then the end of the text, and start moves
        // past it, which stops the loop.
        size_t end = lines.find('\n', start);
        if (end == std::string::npos)
            end = lines.size();
        std::string line = lines.substr(start, end - start);
        size_t blank = line.find(' ');
        if (blank != std::string::npos)
            oat_set_text(scope, line.substr(0, blank).c_str(), line.substr(blank + 1).c_str());
        start = end + 1;
    }
    return scope;
}

// Releases the contents first and then the scope, which scope_from_text made with new.
void scope_delete(oat_scope* scope)
{
    oat_free(scope);
    delete scope;
}

void world_test::SetUp()
{
    // The resets come first, since the steps below fill in state that they would clear. The
    // resource folders must be set before surfaces_load, which reads its files from them.
    world_deps_reset();  // with world_state_reset
    platform_common_reset();
    test_objects_destroyed = 0;
    resources_from_folders({std::string(VURDA_TEST_DATA_DIR) + "/data"});
    std::strcpy(world.extra_object_type.name, "TEST_OBJECT");
    // Lets object_create_by_type make TEST_OBJECT through the function above.
    world.extra_object_type.create = test_object_create;
    // The surfaces of data/VURDA.SAT and VURDA.TSM (no level has its own).
    surfaces_load("NOLEVEL");
}

void world_test::TearDown()
{
    exit_reset_guard();
    events_clear();
    // Objects are freed while the world and its rooms still exist; the room list goes afterwards.
    world_free_objects();
    world_clear();
    room_list_free();
    // The world is global and outlives the test, so the added type and the player pointer are
    // cleared for the next one.
    world.extra_object_type = object_type_entry{};
    world.current_player = nullptr;
    surfaces_free();
}

room* world_test::add_room(const char* name, vec3 low, vec3 high)
{
    room* r = room_alloc();
    std::strcpy(r->name, name);
    r->box_min = low;
    r->box_max = high;
    // -1 means no sound, as 0 is a valid slot.
    r->sound = -1;
    r->physics = new room_physics;
    room_physics_init(r->physics);
    // Walks to the last link, so rooms stay in the order in which they were added. With an empty
    // list the link is world.room_list itself.
    room** tail = &world.room_list;
    while (*tail)
        tail = &(*tail)->next;
    *tail = r;
    return r;
}

test_object* world_test::make_object(const std::string& attributes, vec3 position)
{
    // The type line is put in front, so the attributes passed need not name a type.
    oat_scope* scope = scope_from_text("OBJECT_TYPE TEST_OBJECT\n" + attributes);
    object_placement placement{};
    placement.position = position;
    // The placement starts as zeros, and a scale of 0 would flatten the transform, so it is set
    // before placement_matrix.
    placement.scale = {1, 1, 1};
    placement_matrix(&placement.transform, &placement);
    object_base* o = object_create_by_type(&placement, scope);
    scope_delete(scope);
    // The object records the list it is pushed on; the two must name the same list.
    o->owning_list = &world.objects;
    list_push(&world.objects, o);
    return reinterpret_cast<test_object*>(o);
}

stand_in_player* world_test::make_player(vec3 position) { return world_deps_make_player(position); }
