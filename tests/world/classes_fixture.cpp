// Shared set-up of the object-class tests.
#include "tests/world/classes_fixture.h"

#include "actors/player.h"
#include "core/list.h"
#include "core/memory.h"
#include "shell/audio.h"
#include "world/game_hooks.h"
#include "world/objects/object_types.h"
#include "world/objects/placement.h"
#include "world/physics/phys_hooks.h"
#include "world/rooms/room.h"
#include "world/sound/sound_def.h"
#include "world/sound/sound_hooks.h"
#include "world/world.h"

extern sound_slot sound_table[MAX_SOUNDS];

void classes_test::SetUp()
{
    world_test::SetUp();
    world_sound_hooks = {};
    world_deps_install_sound_hooks();
    world_sound_hooks.register_file = nullptr;
    world_sound_hooks.enabled = [] { return sound_enabled; };
    world_sound_hooks.register_desc = sound_register_desc;
    world_sound_hooks.play = sound_play;
    world_sound_hooks.play_delayed = sound_play_delayed;
    world_sound_hooks.stop = sound_stop;
    world_sound_hooks.set_position = sound_set_position;
    world_sound_hooks.play_state = [](int i) { return static_cast<int>(sound_table[i].play_state); };
    world_sound_hooks.start_delay = [](int i) { return sound_table[i].start_delay; };
    world_sound_hooks.list_parse = sound_list_parse;
    world_sound_hooks.list_free = [](sound_list* list) { mem_free(list->indices); };
    world_deps_sound_reader = sound_from_attributes;
    phys_hooks = {};
    phys_hooks.player_object = [] { return current_player ? player_as_object(current_player) : nullptr; };
    phys_hooks.player_phys = [] { return current_player ? world_game.player_get_phys(current_player) : nullptr; };
    phys_hooks.player_request_mode = [](int mode) { world_deps.motion_modes.push_back(mode); };
    add_room("ROOMA", {-50, -50, -50}, {50, 50, 50});
    world_add_rendered_room(room_list);
    oat_init(&file_);
    oat_load(&file_, file_name_);
}

void classes_test::TearDown()
{
    oat_free(&file_);
    world_test::TearDown();
    world_sound_hooks = {};
    phys_hooks = {};
    world_deps_sound_reader = nullptr;
}

object_base* classes_test::spawn(const char* record, vec3 position)
{
    object_placement placement{};
    placement.position = position;
    placement.scale = {1, 1, 1};
    placement_matrix(&placement.transform, &placement);
    object_base* o = object_create_by_type(&placement, oat_need_record(&file_, record));
    o->owning_list = &world.objects;
    list_push(&world.objects, o);
    return o;
}

void classes_test::step(object_base* zone, stand_in_player* activator, vec3 from, vec3 to, float dt)
{
    activator->phys.old_position = from;
    activator->phys.position = to;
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
