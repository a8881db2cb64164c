// The sound lists of the object classes.
#include <cstdio>

#include "base/escaped_text.h"
#include "core/memory.h"
#include "core/oat.h"
#include "world/sound/sound_def.h"
#include "world/sound/sound_table.h"

// Builds, moves, stops and frees the index lists that objects keep for their sounds.
// sound_list_parse registers the sounds and allocates the array; sound_list_release unregisters
// them and then frees it, while sound_list_free drops only the array and leaves the sounds
// registered. A list entry that gives no sound is stored as -1, which moving, stopping and
// unregistering pass over.
void sound_list_parse(sound_list* list, oat_scope* scope, const char* single_key, const char* list_key,
                      int flags)
{
    list->count = 0;
    list->indices = nullptr;
    const int single = sound_from_attributes(scope, single_key, flags);
    oat_list* entries = oat_get_list(scope, list_key);
    // A single sound of -1 takes no place, but each list entry does: a valid single sound and
    // three entries give 4.
    const int count = entries->count + (single != -1 ? 1 : 0);
    if (count == 0)
        return;
    list->indices = static_cast<int*>(mem_calloc(static_cast<size_t>(count), sizeof(int)));
    int at = 0;
    if (single != -1)
        list->indices[at++] = single;
    // In list order: the attribute reader keeps the newest entry first.
    for (int i = 0; i < entries->count; ++i) {
        oat_scope* record = oat_value_record(entries->entries[static_cast<std::size_t>(i)].value);
        const int index = sound_from_attributes(record, "SOUND", flags);
        if (index == -1)
            std::printf("SOUND LIST ERROR (%s)\n",
                        escaped_text(oat_get_string(record, "SOUND", "NULL")).c_str());
        list->indices[at++] = index;
    }
    // The count is set last, once the indices are filled in.
    list->count = count;
}

void sound_list_free(sound_list* list)
{
    mem_free(list->indices);
    list->indices = nullptr;
    list->count = 0;
}

void sound_list_release(sound_list* list)
{
    for (int i = 0; i < list->count; ++i)
        sound_unregister(list->indices[i]);
    sound_list_free(list);
}

void sound_list_set_position(sound_list* list, const vec3* position)
{
    if (!list)
        return;
    for (int i = 0; i < list->count; ++i)
        if (list->indices[i] >= 0)
            sound_set_position(list->indices[i], position);
}

void sound_list_stop(sound_list* list)
{
    if (!list)
        return;
    for (int i = 0; i < list->count; ++i)
        if (list->indices[i] >= 0)
            sound_stop(list->indices[i]);
}
