/*
 * Counts the calls to the exit hooks and lists registered sounds in one global record, with the
 * hooks set at static initialisation and again by stand_in_core_reset.
 */
#include "tests/support/stand_in/core_deps/core_deps.h"

#include <cstdio>
#include <cstdlib>

#include "core/exit.h"
#include "core/resource.h"

stand_in_calls stand_in_core_calls;

namespace {

void shutdown() { ++stand_in_core_calls.vurda_deinit; }

void room_debug_dump() { ++stand_in_core_calls.room_debug_dump; }

void level_end_if_active()
{
    ++stand_in_core_calls.level_end_if_active;
    if (stand_in_core_calls.level_end_action)
        stand_in_core_calls.level_end_action();
}

void install()
{
    exit_game = {
        .room_debug_dump = room_debug_dump, .level_end_if_active = level_end_if_active, .shutdown = shutdown};
}

// Installed as soon as a test links the record.
const bool installed = (install(), true);

}  // namespace

void stand_in_core_reset()
{
    // Also drops level_end_action, so a test sets it after the reset.
    stand_in_core_calls = stand_in_calls{};
    install();
}

int stand_in_sound_register(const char* file_name, const vec3* position, int flags, float volume,
                            float min_volume, float falloff_radius)
{
    auto& sounds = stand_in_core_calls.sounds;
    sounds.push_back({file_name, *position, flags, volume, min_volume, falloff_radius});
    // The handle is the place in the list: 0 for the first sound after a reset, then 1.
    return static_cast<int>(sounds.size()) - 1;
}
