// The sounds of animation queue entries: registered when an entry is read,
// started when playback passes their start frames, moved with the body and
// released with the entry.
#include <algorithm>
#include <climits>
#include <cmath>

#include "core/exit.h"
#include "core/oat.h"
#include "core/random.h"
#include "world/bodies/anim_entry.h"
#include "world/bodies/anim_list.h"
#include "world/sound/sound_def.h"
#include "world/sound/sound_table.h"

namespace {

// Flags of an animation sound: set at start, no restart while playing.
constexpr int ANIM_SOUND_FLAGS = SOUND_SET_AT_START | SOUND_NO_RESTART;

// Turns the sound fields of an animation entry into an array of registered sounds and plays each
// as the entry's frame passes its start frame. anim_sounds_read builds the array, anim_sounds_fire
// compares the entry's previous and present frames with it, anim_sounds_follow moves the sounds
// with the body, and anim_sounds_release gives the registrations back. An index of -1 marks an
// element with no sound.
bool sounds_held_back() { return audio_manager_get().sounds_blocked != 0; }

anim_sound sound_of(oat_scope* record, int index)
{
    return {index, oat_get_int(record, "SOUND_STARTFRAME", 0, INT_MIN, INT_MAX),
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
    // With sound off nothing is registered, and the entry gets a null array with a count of 0,
    // which the loops below pass over.
    if (!audio_sound_on())
        return nullptr;
    std::vector<anim_sound> sounds;
    const int own = register_own_sound(scope, sound_key);
    // The entry's own sound is stored only if it names one, while each list record gets an element
    // even without a sound.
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
        const sound_slot* slot = audio_slot_at(index);
        if (slot && slot->play_state == SOUND_PLAYING) {
            // A sound still playing is left to finish and released afterwards; one that isn't
            // playing is stopped and unregistered at once. The array itself isn't freed here.
            sound_release_when_done(index);
        } else {
            sound_stop(index);
            sound_unregister(index);
        }
    }
}

void anim_sounds_fire(const vec3& position, Geom_Anim_List*, anim_queue_entry* entry)
{
    if (audio_sound_on() && sounds_held_back())
        return;
    // Runs backwards because list records are stored newest first, so they are handled in file
    // order and the entry's own sound last.
    for (int i = entry->sound_count - 1; i >= 0; --i) {
        const anim_sound& s = entry->sounds[i];
        if (s.index == -1)
            continue;
        // Fires on the one step that crosses the start frame: for start 5, going from 4.6 to 5.1
        // fires, and the next step from 5.1 does not.
        if (!(entry->previous_frame < float(s.start_frame) && entry->frame >= float(s.start_frame)))
            continue;
        if (s.random_exclude != 0) {
            // random_exclude is the chance of playing: at 0.25, draws up to 250 go on and higher
            // ones skip. At 0 the sound plays on each pass.
            if (float(random_int(1000)) > s.random_exclude * 1000.0f)
                continue;
            bool other_playing = false;
            // Looks at the elements already handled in this pass. One with the same start frame
            // that is playing shuts this one out, so such sounds act as alternatives.
            for (int j = entry->sound_count - 1; j > i; --j)
                if (entry->sounds[j].start_frame == s.start_frame && sound_is_playing(entry->sounds[j].index))
                    other_playing = true;
            if (other_playing)
                continue;
        }
        sound_set_position(s.index, &position);
        sound_play(s.index);
    }
}

void anim_sounds_follow(const vec3& position, Geom_Anim_List* list)
{
    // Visits the whole array, not just head to tail, so a slot without sounds must have a
    // sound_count of 0.
    for (anim_queue_entry& slot : list->queue)
        for (int i = 0; i < slot.sound_count; ++i)
            sound_set_position(slot.sounds[i].index, &position);
}
