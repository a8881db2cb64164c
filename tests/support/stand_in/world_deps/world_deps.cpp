// Stand-ins for the world's neighbours: the characters' and the shell's
// operations, through the world's hooks.
#include "tests/support/stand_in/world_deps/world_deps.h"

#include <cctype>
#include <cstring>

#include "core/list.h"
#include "core/memory.h"
#include "core/oat.h"

#include "platform/common/game_links.h"
#include "platform/common/recording.h"
#include "shell/audio.h"
#include "tests/support/stand_in/core_deps/core_deps.h"
#include "world/bodies/body_object.h"
#include "world/cheats.h"
#include "world/game_hooks.h"
#include "world/level_state.h"
#include "world/objects/activation.h"
#include "world/objects/object.h"
#include "world/rooms/room.h"
#include "world/sound/sound_hooks.h"
#include "world/world.h"

world_deps_record world_deps;

namespace {

// Characters, through the world's hooks.
void attack_update(float) { ++world_deps.attack_updates; }

phys_object* player_get_phys(player_object* player)
{
    return &reinterpret_cast<stand_in_player*>(player)->phys;
}

void player_receive(player_object*, void* pickup) { world_deps.received.push_back(pickup); }
float player_yaw(player_object*) { return world_deps.player_yaw; }
int player_move_phase() { return world_deps.move_phase; }

int item_name_hash(const char* name)
{
    int sum = 0;
    for (int i = 0; name[i]; ++i)
        sum += (std::toupper(static_cast<unsigned char>(name[i])) - 64) * (i ^ 0x1A);
    return sum;
}

int inventory_has_item(int item_id, int count)
{
    auto it = world_deps.inventory.find(item_id);
    return it != world_deps.inventory.end() && it->second >= count;
}

void inventory_consume(int item_id)
{
    world_deps.consumed.push_back(item_id);
    auto it = world_deps.inventory.find(item_id);
    if (it != world_deps.inventory.end() && it->second > 0)
        --it->second;
}

void cutscene_play(const char* name) { world_deps.cutscenes.push_back(name); }

void sound_set_timing(int index, float start_delay, float fade_in_rate, float fade_out_rate)
{
    world_deps.sound_timings.push_back({index, start_delay, fade_in_rate, fade_out_rate});
}

void start_slot(sound_slot*) { ++world_deps.sound_starts; }

void request_mode(int mode) { world_deps.motion_modes.push_back(mode); }
int level_active() { return world_deps.level_active; }
bitmap_list* no_images(const char*) { return nullptr; }

void install()
{
    world_reset_game_hooks();
    world_install_game_hooks({.player_get_phys = player_get_phys,
                              .player_receive = player_receive,
                              .player_yaw = player_yaw,
                              .player_move_phase = player_move_phase,
                              .attack_update = attack_update,
                              .item_name_hash = item_name_hash,
                              .inventory_has_item = inventory_has_item,
                              .inventory_consume = inventory_consume,
                              .player_request_mode = request_mode,
                              .cutscene_play = cutscene_play,
                              .level_is_active = level_active,
                              .image_list_load = no_images});
}

const bool installed = (install(), true);

// The audio manager: a table of registered descriptions.
int register_desc(const sound_slot* desc)
{
    if (!world_deps.sound_enabled)
        return -1;
    const int index = static_cast<int>(world_deps.registered.size());
    world_deps.registered.push_back(*desc);
    world_deps_sound_table[index] = *desc;
    return index;
}

void unregister(int index)
{
    if (index >= 0)
        world_deps.unregistered.push_back(index);
}

void play(int index)
{
    if (index >= 0)
        world_deps.played.push_back(index);
}

void play_delayed(int index, float) { play(index); }

void stop(int index)
{
    if (index >= 0)
        world_deps.stopped.push_back(index);
}

void set_position(int index, const vec3* position)
{
    if (index >= 0)
        world_deps.positioned.emplace_back(index, *position);
}

void set_volume(int index, float volume) { world_deps.volumes.emplace_back(index, volume); }

int is_playing(int index)
{
    for (int i : world_deps.playing)
        if (i == index)
            return 1;
    return 0;
}

sound_slot* slot(int index) { return index < MAX_SOUNDS ? &world_deps_sound_table[index] : nullptr; }

void music_request(int index)
{
    if (world_deps.current_music >= 0)
        stop(world_deps.current_music);
    world_deps.next_music = index;
}

void list_parse(sound_list* list, oat_scope* scope, const char* single_key, const char* list_key, int flags)
{
    std::vector<int> indices;
    const int single = world_deps_sound_reader(scope, single_key, flags);
    if (single != -1)
        indices.push_back(single);
    oat_list* entries = oat_get_list(scope, list_key);
    for (int i = entries->count - 1; i >= 0; --i)
        indices.push_back(
            world_deps_sound_reader(oat_value_record(entries->entries[i].value), "SOUND", flags));
    list->count = static_cast<int>(indices.size());
    list->indices = nullptr;
    if (!indices.empty()) {
        list->indices = static_cast<int*>(mem_calloc(indices.size(), sizeof(int)));
        std::memcpy(list->indices, indices.data(), indices.size() * sizeof(int));
    }
}

}  // namespace

sound_slot world_deps_sound_table[MAX_SOUNDS];
int (*world_deps_sound_reader)(oat_scope* scope, const char* key, int flags) = nullptr;

void world_deps_install_sound_hooks()
{
    world_sound_hooks.register_file = stand_in_sound_register;
    world_sound_hooks.set_timing = sound_set_timing;
    world_sound_hooks.start_slot = start_slot;
}

void world_deps_install_audio_manager()
{
    world_sound_hooks = {};
    world_deps_install_sound_hooks();
    world_sound_hooks.register_file = nullptr;
    world_sound_hooks.enabled = [] { return world_deps.sound_enabled; };
    world_sound_hooks.register_desc = register_desc;
    world_sound_hooks.play = play;
    world_sound_hooks.play_delayed = play_delayed;
    world_sound_hooks.stop = stop;
    world_sound_hooks.set_position = set_position;
    world_sound_hooks.play_state = [](int i) {
        return static_cast<int>(world_deps_sound_table[i].play_state);
    };
    world_sound_hooks.start_delay = [](int i) { return world_deps_sound_table[i].start_delay; };
    world_sound_hooks.list_parse = list_parse;
    world_sound_hooks.list_free = [](sound_list* list) { mem_free(list->indices); };
    world_sound_hooks.is_playing = is_playing;
    world_sound_hooks.unregister = unregister;
    world_sound_hooks.slot = slot;
    world_sound_hooks.set_volume = set_volume;
    world_sound_hooks.music_request = music_request;
}

stand_in_player* world_deps_make_player(vec3 position)
{
    static const object_ops player_ops = {
        .tick = [](object_base*, float) {},
        .get_phys = [](object_base* o) { return &reinterpret_cast<stand_in_player*>(o)->phys; },
    };
    auto* p = static_cast<stand_in_player*>(object_alloc_record(sizeof(stand_in_player)));
    p->base.ops = &player_ops;
    p->base.enabled = 1;
    p->base.object_health = -1.0f;
    p->base.destroy = [](object_base* o) {
        list_remove(o->owning_list, o);
        current_player = nullptr;
    };
    p->phys.max_speed = 50.0f;
    object_place(&p->base, position);
    p->phys.position = position;
    p->phys.room = p->base.room;
    p->base.owning_list = &world.objects;
    list_push(&world.objects, &p->base);
    current_player = reinterpret_cast<player_object*>(p);
    return p;
}

void world_deps_reset()
{
    world_deps = world_deps_record{};
    current_player = nullptr;
    level_state = level_record{};
    leave_level_request = 0;
    cheat_speed = cheat_bionic = cheat_ice = 0;
    movie_playing = 0;
    death_movie_request = nullptr;
    for (sound_slot& entry : world_deps_sound_table)
        entry = sound_slot{};
    install();
}
