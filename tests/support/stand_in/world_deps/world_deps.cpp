// Stand-ins for the world's neighbours: the characters' and the shell's
// operations, through the world's hooks where it has them.
#include "tests/support/stand_in/world_deps/world_deps.h"

#include <cctype>
#include <cstring>

#include "core/memory.h"
#include "core/oat.h"

#include "actors/controller.h"
#include "actors/motion.h"
#include "actors/player.h"
#include "platform/common/recording.h"
#include "shell/audio.h"
#include "shell/hud.h"
#include "shell/level.h"
#include "shell/movie.h"
#include "tests/support/stand_in/core_deps/core_deps.h"
#include "world/bodies/body_object.h"
#include "world/cheats.h"
#include "world/game_hooks.h"
#include "world/level_state.h"
#include "world/objects/object.h"
#include "world/rooms/room.h"
#include "world/sound/sound_hooks.h"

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
                              .cutscene_play = cutscene_play});
}

const bool installed = (install(), true);

} // namespace

void world_deps_install_sound_hooks()
{
    world_sound_hooks.register_file = stand_in_sound_register;
    world_sound_hooks.set_timing = sound_set_timing;
    world_sound_hooks.start_slot = start_slot;
}

// Game shell: what the world still calls by name.
sound_slot sound_table[MAX_SOUNDS];

int level_is_active() { return world_deps.level_active; }
bitmap_list* image_list_load(const char*) { return nullptr; }


// The audio manager: a table of registered descriptions.
int sound_enabled = 1;
int sounds_blocked = 0;
int current_music = -1;
int next_music = -1;
int (*world_deps_sound_reader)(oat_scope* scope, const char* key, int flags) = nullptr;

int sound_register_desc(const sound_slot* desc)
{
    if (!sound_enabled)
        return -1;
    const int index = static_cast<int>(world_deps.registered.size());
    world_deps.registered.push_back(*desc);
    sound_table[index] = *desc;
    return index;
}

void sound_unregister(int index)
{
    if (index >= 0)
        world_deps.unregistered.push_back(index);
}

void sound_play(int index)
{
    if (index >= 0)
        world_deps.played.push_back(index);
}

void sound_play_delayed(int index, float) { sound_play(index); }

void sound_stop(int index)
{
    if (index >= 0)
        world_deps.stopped.push_back(index);
}

void sound_set_position(int index, const vec3* position)
{
    if (index >= 0)
        world_deps.positioned.emplace_back(index, *position);
}

void sound_set_volume(int index, float volume) { world_deps.volumes.emplace_back(index, volume); }

int sound_is_playing(int index)
{
    for (int i : world_deps.playing)
        if (i == index)
            return 1;
    return 0;
}

int sound_slot_is_playing(sound_slot* slot) { return sound_is_playing(static_cast<int>(slot - sound_table)); }

void sound_list_parse(sound_list* list, oat_scope* scope, const char* single_key, const char* list_key,
                      int flags)
{
    std::vector<int> indices;
    const int single = world_deps_sound_reader(scope, single_key, flags);
    if (single != -1)
        indices.push_back(single);
    oat_list* entries = oat_get_list(scope, list_key);
    for (int i = entries->count - 1; i >= 0; --i)
        indices.push_back(world_deps_sound_reader(oat_value_record(entries->entries[i].value), "SOUND", flags));
    list->count = static_cast<int>(indices.size());
    list->indices = nullptr;
    if (!indices.empty()) {
        list->indices = static_cast<int*>(mem_calloc(indices.size(), sizeof(int)));
        std::memcpy(list->indices, indices.data(), indices.size() * sizeof(int));
    }
}

void sound_list_set_position(sound_list* list, const vec3* position)
{
    for (int i = 0; i < list->count; ++i)
        sound_set_position(list->indices[i], position);
}

void sound_list_stop(sound_list* list)
{
    for (int i = 0; i < list->count; ++i)
        sound_stop(list->indices[i]);
}

// The player's motion.
motion_controller* player_motion(player_object*) { return nullptr; }
void motion_request_mode(motion_controller*, int mode) { world_deps.motion_modes.push_back(mode); }
controller* controller_create(oat_scope*) { return nullptr; }


void world_deps_reset()
{
    world_deps = world_deps_record{};
    current_player = nullptr;
    level_state = level_record{};
    leave_level_request = 0;
    cheat_speed = cheat_bionic = cheat_ice = 0;
    movie_playing = 0;
    death_movie_request = nullptr;
    sound_enabled = 1;
    current_music = next_music = -1;
    for (sound_slot& slot : sound_table)
        slot = sound_slot{};
    install();
}
