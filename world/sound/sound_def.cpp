// Sound definitions and sound lists.
#include "world/sound/sound_def.h"

#include <cstring>

#include "core/oat.h"
#include "world/sound/sound_table.h"

namespace {

// Turns attribute records into registered sounds and starts lists of them. sound_from_attributes
// gathers flags, volume, timing and falloff in a temporary sound_slot and hands it to
// sound_register_desc, whose table index it returns; sound_from_record does the same for a nested
// record. sound_list_start later looks such indices up and plays them.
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
    if (!audio_sound_on())
        return -1;
    const char* name = oat_get_string(scope, key, "NULL");
    if (std::strcmp(name, "NULL") == 0)
        return -1;
    sound_slot desc{};
    int flags = default_flags;
    for (const flag_key& k : flag_keys) {
        if (!oat_find(scope, k.name))
            continue;
        // A key that is present decides its bit either way: with SOUND_LOOP in default_flags, a
        // false LOOP clears it, while a missing LOOP key leaves it on.
        flags &= ~k.bit;
        if (oat_get_bool(scope, k.name, 0))
            flags |= k.bit;
    }
    desc.flags = flags;
    // desc starts zeroed and its last byte is not written, so a name cut to fit still ends in
    // zero.
    std::strncpy(desc.file_name, name, sizeof desc.file_name - 1);
    desc.volume = desc.full_volume = oat_get_real(scope, "SOUND_VOLUME", 1.0f);
    desc.start_delay = oat_get_real(scope, "SOUND_DELAY", 0.001f);
    desc.frequency = oat_get_real(scope, "SOUND_FREQUENCY", 1.0f);
    desc.min_volume = oat_get_real(scope, "SOUND_MIN_VOLUME", 0.0f);
    // Still a radius here: sound_register_desc squares it, so 10 becomes 100.
    desc.falloff_sq = oat_get_real(scope, "SOUND_FALLOFF", 10.0f);
    // The description carries the fade times; the audio manager turns
    // them into rates.
    desc.fade_in_rate = oat_get_real(scope, "SOUND_FADE_IN", 0.0f);
    desc.fade_out_rate = oat_get_real(scope, "SOUND_FADE_OUT", 0.0f);
    const oat_value_reading naming(oat_find(scope, key));
    return sound_register_desc(&desc);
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
        const sound_slot* slot = audio_slot_at(list->indices[i]);
        // An index of -1 has no slot and is passed over.
        if (!slot)
            continue;
        if (skip_busy && (slot->play_state == SOUND_PLAYING || slot->play_state == SOUND_WAITING))
            continue;
        sound_play_delayed(list->indices[i], slot->start_delay);
    }
}
