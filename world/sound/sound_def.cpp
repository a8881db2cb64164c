// Sound definitions and sound lists.
#include "world/sound/sound_def.h"

#include <cstring>

#include "core/oat.h"
#include "world/sound/sound_types.h"
#include "world/sound/sound_hooks.h"

world_sound_hooks_record world_sound_hooks;

namespace {

struct flag_key {
    const char* name;
    int bit;
};

constexpr flag_key flag_keys[] = {
    {"LOOP", SOUND_LOOP},
    {"SOUND_TRIGGER", SOUND_TRIGGER},
    {"SOUND_AUTODISABLE", SOUND_AUTODISABLE},
    {"SOUND_OVERRIDE", SOUND_OVERRIDE},
    {"SOUND_NON_SOURCED", SOUND_NON_POSITIONAL},
};

}  // namespace

int sound_from_attributes(oat_scope* scope, const char* key, int default_flags)
{
    if (!world_sound_hooks.enabled || !world_sound_hooks.enabled() || !world_sound_hooks.register_desc)
        return -1;
    const char* name = oat_get_string(scope, key, "NULL");
    if (std::strcmp(name, "NULL") == 0)
        return -1;
    sound_slot desc{};
    int flags = default_flags;
    for (const flag_key& k : flag_keys) {
        if (!oat_find(scope, k.name))
            continue;
        flags &= ~k.bit;
        if (oat_get_bool(scope, k.name, 0))
            flags |= k.bit;
    }
    desc.flags = flags;
    std::strncpy(desc.file_name, name, sizeof desc.file_name - 1);
    desc.volume = desc.full_volume = oat_get_real(scope, "SOUND_VOLUME", 1.0f);
    desc.start_delay = oat_get_real(scope, "SOUND_DELAY", 0.001f);
    desc.frequency = oat_get_real(scope, "SOUND_FREQUENCY", 1.0f);
    desc.min_volume = oat_get_real(scope, "SOUND_MIN_VOLUME", 0.0f);
    desc.falloff_sq = oat_get_real(scope, "SOUND_FALLOFF", 10.0f);
    // The description carries the fade times; the audio manager turns
    // them into rates.
    desc.fade_in_rate = oat_get_real(scope, "SOUND_FADE_IN", 0.0f);
    desc.fade_out_rate = oat_get_real(scope, "SOUND_FADE_OUT", 0.0f);
    return world_sound_hooks.register_desc(&desc);
}

int sound_from_record(oat_scope* scope, const char* key, int default_flags)
{
    oat_value* value = oat_find(scope, key);
    if (!value || oat_value_kind(value) != OAT_RECORD)
        return -1;
    return sound_from_attributes(oat_value_record(value), "SOUND", default_flags);
}

void sound_list_start(sound_list* list, int skip_busy)
{
    for (int i = 0; i < list->count; ++i) {
        int index = list->indices[i];
        if (index == -1)
            continue;
        if (skip_busy && world_sound_hooks.play_state) {
            int state = world_sound_hooks.play_state(index);
            if (state == SOUND_PLAYING || state == SOUND_WAITING)
                continue;
        }
        if (world_sound_hooks.play_delayed)
            world_sound_hooks.play_delayed(
                index, world_sound_hooks.start_delay ? world_sound_hooks.start_delay(index) : 0.0f);
    }
}

void world_sound_list_set_position(sound_list* list, const vec3* position)
{
    for (int i = 0; i < list->count; ++i)
        world_sound_set_position(list->indices[i], position);
}

void world_sound_list_stop(sound_list* list)
{
    for (int i = 0; i < list->count; ++i)
        if (list->indices[i] >= 0)
            world_sound_stop(list->indices[i]);
}

void world_sound_play(int index)
{
    if (index != -1 && world_sound_hooks.play)
        world_sound_hooks.play(index);
}

void world_sound_set_position(int index, const vec3* position)
{
    if (index != -1 && world_sound_hooks.set_position)
        world_sound_hooks.set_position(index, position);
}

void world_sound_stop(int index)
{
    if (index >= 0 && world_sound_hooks.stop)
        world_sound_hooks.stop(index);
}
