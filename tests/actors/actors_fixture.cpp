// Shared set-up of the character tests.
#include "tests/actors/actors_fixture.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "actors/actors_state.h"
#include "actors/hooks.h"
#include "actors/inventory.h"
#include "core/exit.h"
#include "core/list.h"
#include "core/oat.h"
#include "core/resource.h"
#include "graphics/models/model.h"
#include "graphics/models/model_arena.h"
#include "graphics/models/vrx_reader.h"
#include "graphics/textures/textures.h"
#include "platform/common/actions.h"
#include "platform/common/common_state.h"
#include "platform/common/keyboard.h"
#include "platform/common/recording.h"
#include "tests/support/stand_in/world_deps/world_deps.h"
#include "tests/support/test_resources.h"
#include "world/camera.h"
#include "world/level_state.h"
#include "world/events/event_queue.h"
#include "world/objects/activation.h"
#include "world/objects/placement.h"
#include "world/physics/physics.h"
#include "world/physics/room_physics.h"
#include "world/physics/surfaces.h"
#include "world/rooms/room.h"
#include "world/world.h"

namespace {

// Builds the small world the character tests run in and takes it down again. SetUp resets the
// shared state, loads the resources and makes one room the whole room list; make_player and
// make_target then add objects, and activate makes them part of the active lists. Since world,
// level_state and platform_common are global, TearDown has to undo what SetUp and the test put
// there. The cast from object_base to target_object relies on base being the first member.
target_object* as_target(object_base* o) { return reinterpret_cast<target_object*>(o); }

void target_tick(object_base*, float) {}
phys_object* target_phys(object_base* o) { return &as_target(o)->phys; }
void target_contacts(object_base*, contact_list*, phys_object*, int) {}
// Only counts, so a test can tell how many messages reached the target without any reaction
// changing the scene.
void target_message(object_base* o, const object_message*) { as_target(o)->messages += 1; }

const object_ops target_ops = {
    .tick = target_tick,
    .draw = nullptr,
    .get_phys = target_phys,
    .get_body = nullptr,
    .find_contacts = target_contacts,
    .touched = nullptr,
    .interact_with_player = nullptr,
    .receive = nullptr,
    .enabled_changed = nullptr,
    .for_each_child = nullptr,
    .message = target_message,
    .active_changed = nullptr,
};

}  // namespace

void press(int action, bool down)
{
    // Goes through the binding table, so tests name actions and not keys; two actions bound to one
    // key are pressed together.
    platform_common.key_state_table[platform_common.key_bindings[action]] = down ? KEY_STATE_DOWN : 0;
}

void release_all_keys()
{
    for (uint8_t& k : platform_common.key_state_table)
        k = 0;
}

oat_scope* scope_from_lines(const std::string& lines)
{
    {
        // The inner block closes the stream, so the text is on disk before oat_load reads it. Each
        // call overwrites the same file in the current directory, which SetUp put among the
        // resource folders.
        std::ofstream out("ATEST.OAT", std::ios::binary);
        out << lines << "\n";
    }
    // The caller owns the scope and gives it back through scope_release.
    auto* scope = new oat_scope;
    oat_init(scope);
    oat_load(scope, "ATEST");
    return scope;
}

void scope_release(oat_scope* scope)
{
    oat_free(scope);
    delete scope;
}

void actors_test::SetUp()
{
    world_deps_reset();
    actors_install_hooks();
    platform_common_reset();
    resources_from_folders({std::string(VURDA_TEST_DATA_DIR) + "/data", VURDA_WORLD_TEST_DATA_DIR,
                            std::filesystem::current_path().string()});
    surfaces_load("NOLEVEL");
    model_arena_init(model_arena_capacity(0));
    clump_registry_clear();
    model_cache_reset();
    room_ = room_alloc();
    std::strcpy(room_->name, "ROOMA");
    room_->sound = -1;
    room_->physics = new room_physics;
    room_physics_init(room_->physics);
    // From here the room belongs to the world's list, and room_list_free in TearDown releases it;
    // room_ is only a borrowed pointer.
    world.room_list = room_;
    room_load_geometry(room_, {0, 0, 0});
    // Live and shown health start equal, so no health change is pending when a test begins.
    level_state.live.health = 1.0f;
    level_state.live.energy = 1.0f;
    level_state.shown.health = 1.0f;
    actors_reset();
    world.substep_count = 1;
    world.frame_dt = 0.1f;
}

void actors_test::TearDown()
{
    exit_reset_guard();
    events_clear();
    // Objects go before the rooms, the surfaces and the models they may refer to.
    world_free_objects();
    world_clear();
    room_list_free();
    world.current_player = nullptr;
    surfaces_free();
    inventory_free();
    release_all_keys();
    model_cache_free_all();
    clump_registry_clear();
    model_arena_free();
    world_reset_game_hooks();
    camera_hooks = {};
}

player_object* actors_test::make_player(vec3 position, float yaw)
{
    object_placement placement{};
    placement.position = position;
    // A zeroed placement would have scale 0 and give a matrix that collapses everything to a
    // point.
    placement.scale = {1, 1, 1};
    placement_matrix(&placement.transform, &placement);
    player_create(&placement, yaw);
    return world.current_player;
}

target_object* actors_test::make_target(vec3 position, float radius)
{
    auto* t = static_cast<target_object*>(object_alloc_record(sizeof(target_object)));
    oat_scope empty;
    // The target has no attributes of its own, so an empty scope serves for the initialisation and
    // is freed right after it.
    oat_init(&empty);
    object_base_init(&t->base, &empty, &target_ops);
    oat_free(&empty);
    phys_params params{};
    params.mass = 10;
    params.radius = radius;
    params.flags = SPHERE_PUNCHABLE;
    shape_init_sphere(&params.shape, {0, 0, 0}, radius);
    phys_init(&t->phys, position, {0, 0, 0}, nullptr, &params);
    object_place(&t->base, position);
    // The list and the object's note of its list are set together; world_free_objects then finds
    // the target in TearDown, so tests don't free it.
    t->base.owning_list = &world.objects;
    list_push(&world.objects, t);
    return t;
}

void actors_test::activate()
{
    // The rooms are seeded first, so that the activation pass has the test room to start from.
    world_seed_rendered_rooms(room_);
    objects_activate();
}
