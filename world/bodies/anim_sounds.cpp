// The sounds of animation queue entries: registered when an entry is read,
// started when playback passes their start frames, moved with the body and
// released with the entry. They reach the audio manager through the
// world's sound hooks.
#include <algorithm>
#include <cmath>

#include "core/exit.h"
#include "core/oat.h"
#include "core/random.h"
#include "world/sound/sound_types.h"
#include "world/bodies/anim_entry.h"
#include "world/bodies/anim_list.h"
#include "world/sound/sound_def.h"
#include "world/sound/sound_hooks.h"

namespace {

// Flags of an animation sound: set at start, no restart while playing.
constexpr int ANIM_SOUND_FLAGS = SOUND_SET_AT_START | SOUND_NO_RESTART;

bool sound_on() { return world_sound_hooks.enabled && world_sound_hooks.enabled(); }

bool sounds_held_back() { return world_sound_hooks.blocked && world_sound_hooks.blocked(); }

bool playing(int index)
{
    return index >= 0 && world_sound_hooks.is_playing && world_sound_hooks.is_playing(index);
}

anim_sound sound_of(oat_scope* record, int index)
{
    return {index, int(std::trunc(oat_get_real(record, "SOUND_STARTFRAME", 0))),
            oat_get_real(record, "SOUND_RANDOM_EXCLUDE", 0)};
}

int register_own_sound(oat_scope* record, const char* key)
{
    if (oat_field_kind(record, key) == OAT_NONE)
        return -1;
    return sound_from_attributes(record, key, ANIM_SOUND_FLAGS);
}

}  // namespace

anim_sound* anim_sounds_read(int* count, oat_scope* scope, const char* sound_key, const char* list_key)
{
    *count = 0;
    if (!sound_on())
        return nullptr;
    std::vector<anim_sound> sounds;
    const int own = register_own_sound(scope, sound_key);
    if (own != -1)
        sounds.push_back(sound_of(scope, own));
    oat_list* list = oat_get_list(scope, list_key);
    for (int i = 0; i < list->count; ++i) {
        oat_scope* record = oat_value_record(list->entries[i].value);
        sounds.push_back(sound_of(record, register_own_sound(record, sound_key)));
    }
    if (sounds.empty())
        return nullptr;
    auto* array = new anim_sound[sounds.size()];
    std::copy(sounds.begin(), sounds.end(), array);
    *count = int(sounds.size());
    return array;
}

void anim_sounds_release(anim_queue_entry* entry)
{
    for (int i = 0; i < entry->sound_count; ++i) {
        const int index = entry->sounds[i].index;
        // -1 is an ANIM_SOUNDS record that named no sound.
        if (index == -1)
            continue;
        if (index < 0 || index >= MAX_SOUNDS)
            graceful_exit("ANIM SOUND ERROR");
        if (world_sound_hooks.play_state && world_sound_hooks.play_state(index) == SOUND_PLAYING) {
            if (world_sound_hooks.release_when_done)
                world_sound_hooks.release_when_done(index);
        } else {
            world_sound_stop(index);
            if (world_sound_hooks.unregister)
                world_sound_hooks.unregister(index);
        }
    }
}

void anim_sounds_fire(const vec3& position, Geom_Anim_List*, anim_queue_entry* entry)
{
    if (sound_on() && sounds_held_back())
        return;
    for (int i = entry->sound_count - 1; i >= 0; --i) {
        const anim_sound& s = entry->sounds[i];
        if (s.index == -1)
            continue;
        if (!(entry->previous_frame < float(s.start_frame) && entry->frame >= float(s.start_frame)))
            continue;
        if (s.random_exclude != 0) {
            if (float(random_int(1000)) > s.random_exclude * 1000.0f)
                continue;
            bool other_playing = false;
            for (int j = entry->sound_count - 1; j > i; --j)
                if (entry->sounds[j].start_frame == s.start_frame && playing(entry->sounds[j].index))
                    other_playing = true;
            if (other_playing)
                continue;
        }
        world_sound_set_position(s.index, &position);
        world_sound_play(s.index);
    }
}

void anim_sounds_follow(const vec3& position, Geom_Anim_List* list)
{
    for (anim_queue_entry& slot : list->queue)
        for (int i = 0; i < slot.sound_count; ++i)
            world_sound_set_position(slot.sounds[i].index, &position);
}
