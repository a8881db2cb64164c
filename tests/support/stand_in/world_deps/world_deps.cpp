// Stand-ins for the world's neighbours.
#include "tests/support/stand_in/world_deps/world_deps.h"

#include <cctype>
#include <cstring>

#include "actors/attack.h"
#include "actors/inventory.h"
#include "actors/player.h"
#include "graphics/video/vidsys.h"
#include "platform/common/recording.h"
#include "shell/audio.h"
#include "shell/cheats.h"
#include "shell/level.h"
#include "shell/level_state.h"
#include "shell/movie.h"
#include "world/bodies/body_object.h"
#include "world/objects/object.h"
#include "world/rooms/room.h"

world_deps_record world_deps;

// Characters.
player_object* current_player = nullptr;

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

// Game shell.
level_record level_state;
int leave_level_request = 0;
int cheat_speed = 0;
int cheat_bionic = 0;
int cheat_ice = 0;
sound_slot sound_table[MAX_SOUNDS];

void cutscene_play(const char* name) { world_deps.cutscenes.push_back(name); }
void sound_start(sound_slot*) { ++world_deps.sound_starts; }

// Platform layer and video system.
int record_mode = 0;
int playback_requested = 0;
void vidsys_set_palette_hue(float, float, float, int, int, int) { ++world_deps.palette_hues; }

// The world's later parts.
vec3 edit_object_angles(const object_base*) { return {0, 0, 0}; }

void world_deps_reset()
{
    world_deps = world_deps_record{};
    current_player = nullptr;
    level_state = level_record{};
    leave_level_request = 0;
    cheat_speed = cheat_bionic = cheat_ice = 0;
    record_mode = 0;
}
