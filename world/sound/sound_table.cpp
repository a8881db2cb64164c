// The sound table: registration, unregistration and the release of the
// sounds' data.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "base/escaped_text.h"
#include "core/exit.h"
#include "world/sound/sound_manager.h"

// Keeps the table of registered sounds and the kit data they play. Registration finds a free
// entry, shares the data of an entry with the same file name or loads the file, and returns the
// entry's index, by which callers refer to the sound. Because entries can share a data pointer,
// unregistering gives data back to the kit only with its last holder. Freed entries stay in the
// table, marked SOUND_FREE, until they are reused or the table is cleared.
sound_output_hooks_record sound_output_hooks;

namespace {

// Tells the kind from the name alone; the match is case-sensitive and accepts .XMI anywhere in it.
bool names_sequence(const char* file_name) { return std::strstr(file_name, ".XMI") != nullptr; }

}  // namespace

audio_manager& audio_manager_get()
{
    static audio_manager manager;
    return manager;
}

// Puts a new manager in place without calling the release hook; sound_table_clear is what returns
// data to the kit.
void audio_manager_reset() { audio_manager_get() = audio_manager{}; }

bool audio_sound_on()
{
    const audio_manager& audio = audio_manager_get();
    return audio.sound_enabled && audio.audio_started;
}

sound_slot* audio_slot_at(int index)
{
    audio_manager& audio = audio_manager_get();
    // used counts the entries taken since the last clear, freed ones included, so the slot
    // returned may be SOUND_FREE.
    return index >= 0 && index < audio.used ? &audio.sound_table[index] : nullptr;
}

bool audio_driver_for(const sound_slot* slot)
{
    audio_manager& audio = audio_manager_get();
    return slot->is_sequence ? audio.music_on : audio.digital_on;
}

void audio_release_data(sound_slot* slot)
{
    audio_manager& audio = audio_manager_get();
    if (!slot->data)
        return;
    bool shared = false;
    for (int i = 0; i < audio.used && !shared; ++i) {
        const sound_slot& other = audio.sound_table[i];
        shared = &other != slot && other.play_state != SOUND_FREE && other.data == slot->data &&
                 other.is_sequence == slot->is_sequence;
    }
    if (!shared && sound_output_hooks.release)
        sound_output_hooks.release(slot->data);
    slot->data = nullptr;
}

int sound_register(const char* file_name, const vec3* position, int flags, float volume, float min_volume,
                   float falloff_radius)
{
    // Fields not set below stay 0, so the sound has no start delay and no fades.
    sound_slot desc{};
    desc.position = *position;
    desc.flags = flags;
    // Cut to the entry's size (desc starts zeroed, so the name stays ended).
    const std::string_view name(file_name);
    std::memcpy(desc.file_name, name.data(), std::min(name.size(), sizeof desc.file_name - 1));
    desc.volume = desc.full_volume = volume;
    desc.min_volume = min_volume;
    desc.falloff_sq = falloff_radius;
    desc.frequency = 1.0f;
    return sound_register_desc(&desc);
}

int sound_register_desc(const sound_slot* desc)
{
    audio_manager& audio = audio_manager_get();
    if (!audio.sound_enabled)
        return -1;
    const bool sequence = names_sequence(desc->file_name);
    // A sound whose driver is off is not registered, which callers see as -1.
    if (sequence ? !audio.music_on : !audio.digital_on)
        return -1;
    // The last free entry and the data of a namesake, whichever the scan
    // finds first holding both.
    int free_index = -1;
    void* shared = nullptr;
    for (int i = 0; i < audio.used; ++i) {
        const sound_slot& slot = audio.sound_table[i];
        if (slot.play_state == SOUND_FREE)
            free_index = i;
        else if (slot.data && std::strcmp(slot.file_name, desc->file_name) == 0)
            shared = slot.data;
        if (free_index >= 0 && shared)
            break;
    }
    int index = free_index;
    if (index < 0) {
        if (audio.used >= MAX_SOUNDS)
            graceful_exit("increase MAX_SOUNDS");
        index = audio.used++;
    }
    void* data =
        shared ? shared : (sound_output_hooks.load ? sound_output_hooks.load(desc->file_name) : nullptr);
    if (!data) {
        // The entry stays free for the next registration.
        audio.sound_table[index] = sound_slot{};
        audio.sound_table[index].play_state = SOUND_FREE;
        graceful_exitf("File '%s' not found\n", escaped_text(desc->file_name).c_str());
    }
    sound_slot& slot = audio.sound_table[index];
    // Clears what the entry's last holder left, such as trigger_played and handle.
    slot = sound_slot{};
    slot.position = desc->position;
    slot.flags = desc->flags;
    slot.is_sequence = sequence;
    std::snprintf(slot.file_name, sizeof slot.file_name, "%s", desc->file_name);
    slot.volume = slot.full_volume = desc->volume;
    // desc holds the radius and the slot its square, ready to compare with distance_sq without a
    // square root.
    slot.falloff_sq = desc->falloff_sq * desc->falloff_sq;
    slot.start_delay = desc->start_delay;
    slot.fade_in_rate = desc->fade_in_rate;
    slot.fade_out_rate = desc->fade_out_rate;
    slot.min_volume = desc->min_volume;
    slot.frequency = desc->frequency;
    slot.fade_state = SOUND_FADE_NONE;
    slot.play_state = SOUND_IDLE;
    slot.last_kit_volume = -1;
    slot.data = data;
    return index;
}

void sound_unregister(int index)
{
    audio_manager& audio = audio_manager_get();
    if (index < 0 || index >= audio.used)
        return;
    sound_slot* slot = &audio.sound_table[index];
    if (slot->play_state == SOUND_FREE)
        return;
    // Nothing the kit plays or will start may point at released data.
    if (slot->play_state == SOUND_WAITING)
        sound_slot_stop(slot);
    audio_free_entry(slot);
}

void audio_free_entry(sound_slot* slot)
{
    audio_manager& audio = audio_manager_get();
    audio_end_slot(slot);
    // With SOUND_RELEASE_DATA, audio_end_slot has already released the data; the pointer is then
    // null and this call returns at once.
    audio_release_data(slot);
    slot->file_name[0] = 0;
    slot->play_state = SOUND_FREE;
    // A freed entry is no music: the next registration may take it.
    const int index = static_cast<int>(slot - audio.sound_table);
    if (audio.current_music == index)
        audio.current_music = -1;
    if (audio.next_music == index)
        audio.next_music = -1;
}

void sounds_free_all()
{
    audio_manager& audio = audio_manager_get();
    for (int i = 0; i < audio.used; ++i) {
        sound_slot& slot = audio.sound_table[i];
        if (slot.play_state == SOUND_FREE || !slot.file_name[0] || !slot.data)
            continue;
        audio_end_slot(&slot);
        bool earlier = false;
        // Shared data is released once, at its first holder: if entries 2 and 5 share it, entry 5
        // finds entry 2 and skips the release. The comparison needs the pointers, so they are
        // cleared only in the second loop.
        for (int j = 0; j < i && !earlier; ++j)
            earlier = audio.sound_table[j].play_state != SOUND_FREE &&
                      audio.sound_table[j].data == slot.data &&
                      audio.sound_table[j].is_sequence == slot.is_sequence;
        if (!earlier && sound_output_hooks.release)
            sound_output_hooks.release(slot.data);
    }
    // The entries stay registered under their names but without data, so sound_start refuses them.
    for (int i = 0; i < audio.used; ++i)
        if (audio.sound_table[i].play_state != SOUND_FREE && audio.sound_table[i].file_name[0])
            audio.sound_table[i].data = nullptr;
}

void sound_table_clear()
{
    audio_manager& audio = audio_manager_get();
    // Data still held by entries of the last run goes back to the kit.
    sounds_free_all();
    for (sound_slot& slot : audio.sound_table)
        slot = sound_slot{};
    // Indices handed out earlier reach no slot until new registrations take those places.
    audio.used = 0;
}

void sound_release_when_done(int index)
{
    // Only marks the entry. From here sound_slot_is_playing gives 0 for it, as its state is no
    // longer SOUND_PLAYING.
    if (sound_slot* slot = audio_slot_at(index); slot && slot->play_state != SOUND_FREE)
        slot->play_state = SOUND_RELEASE_WHEN_DONE;
}

void sound_set_timing(int index, float start_delay, float fade_in_rate, float fade_out_rate)
{
    if (sound_slot* slot = audio_slot_at(index)) {
        slot->start_delay = start_delay;
        slot->fade_in_rate = fade_in_rate;
        // A rate above 0.0001 makes sound_slot_stop fade a playing sound out instead of ending it
        // at once.
        slot->fade_out_rate = fade_out_rate;
    }
}
