// Stand-ins for the world's neighbours: the characters' and the shell's
// operations, through the world's hooks.
#include "tests/support/stand_in/world_deps/world_deps.h"

#include <cstring>

#include "core/list.h"
#include "core/memory.h"
#include "core/oat.h"

#include "platform/common/common_state.h"
#include "platform/common/game_links.h"
#include "platform/common/recording.h"
#include "tests/support/stand_in/core_deps/core_deps.h"
#include "world/bodies/body_object.h"
#include "world/game_hooks.h"
#include "world/level_state.h"
#include "world/objects/activation.h"
#include "world/objects/object.h"
#include "world/rooms/room.h"
#include "world/sound/sound_output.h"
#include "world/sound/sound_table.h"
#include "world/world.h"

world_deps_record world_deps;

namespace {

// Characters, through the world's hooks.
void attack_update(float) { ++world_deps.attack_updates; }

phys_object* player_get_phys(player_object* player)
{
    // The player_object pointer is really a stand_in_player, cast in world_deps_make_player, so it
    // is cast back to reach the physics record.
    return &reinterpret_cast<stand_in_player*>(player)->phys;
}

float player_yaw(player_object*) { return world_deps.player_yaw; }
int player_move_phase() { return world_deps.move_phase; }

int inventory_has_item(int item_id, int count)
{
    auto it = world_deps.inventory.find(item_id);
    // With 2 of an item, a count of 2 is met and 3 is not; an item without an entry fails even for
    // a count of 0.
    return it != world_deps.inventory.end() && it->second >= count;
}

void inventory_consume(int item_id)
{
    // Recorded even when the item is absent or used up, while the stock stops at 0.
    world_deps.consumed.push_back(item_id);
    auto it = world_deps.inventory.find(item_id);
    if (it != world_deps.inventory.end() && it->second > 0)
        --it->second;
}

void cutscene_play(const char* name) { world_deps.cutscenes.push_back(name); }

void request_mode(int mode) { world_deps.motion_modes.push_back(mode); }

void install()
{
    world_reset_game_hooks();
    world_install_game_hooks({.player_get_phys = player_get_phys,
                              .player_yaw = player_yaw,
                              .player_move_phase = player_move_phase,
                              .attack_update = attack_update,
                              .inventory_has_item = inventory_has_item,
                              .inventory_consume = inventory_consume,
                              .player_request_mode = request_mode,
                              .cutscene_play = cutscene_play});
}

const bool installed = (install(), true);

}  // namespace

stand_in_player* world_deps_make_player(vec3 position)
{
    // Static, because the player keeps a pointer to this table after the function returns. The
    // casts from object_base work because base is the first member of stand_in_player.
    static const object_ops player_ops = {
        .tick = [](object_base*, float) {},
        .get_phys = [](object_base* o) { return &reinterpret_cast<stand_in_player*>(o)->phys; },
        .receive = [](object_base*, void* pickup) { world_deps.received.push_back(pickup); },
    };
    auto* p = static_cast<stand_in_player*>(object_alloc_record(sizeof(stand_in_player)));
    p->base.ops = &player_ops;
    p->base.enabled = 1;
    p->base.object_health = -1.0f;
    // Undoes the list entry and the current player made below; the record itself is not freed
    // here.
    p->base.destroy = [](object_base* o) {
        list_remove(o->owning_list, o);
        world.current_player = nullptr;
    };
    p->phys.max_speed = 50.0f;
    object_place(&p->base, position);
    p->phys.position = position;
    // Taken after object_place, so that the physics record starts in the same room as the object
    // header.
    p->phys.room = p->base.room;
    p->base.owning_list = &world.objects;
    list_push(&world.objects, &p->base);
    world.current_player = reinterpret_cast<player_object*>(p);
    return p;
}

void world_deps_reset()
{
    // The answers go back to their defaults too, so a test sets inventory, phase and yaw after the
    // reset.
    world_deps = world_deps_record{};
    world_state_reset();
    platform_common.movie_playing = 0;
    // This removes a fake sound output as well: a test that wants one calls
    // fake_sound_output_start after this function.
    sound_output_hooks = {};
    audio_manager_reset();
    install();
}
