#include "tests/support/stand_in/core_deps/core_deps.h"

#include <cstdio>
#include <cstdlib>

#include "core/exit.h"
#include "shell/audio.h"
#include "shell/startup.h"

stand_in_calls stand_in_core_calls;

void stand_in_core_reset()
{
    stand_in_core_calls = stand_in_calls{};
}

// Reached only when no exit hook threw.
void ExitProgram(int code)
{
    std::fflush(stdout);
    std::fflush(stderr);
    std::exit(code);
}

void vurda_deinit()
{
    ++stand_in_core_calls.vurda_deinit;
}

void room_debug_dump()
{
    ++stand_in_core_calls.room_debug_dump;
}

void level_end_if_active()
{
    ++stand_in_core_calls.level_end_if_active;
    if (stand_in_core_calls.level_end_action)
        stand_in_core_calls.level_end_action();
}

int sound_register(const char* file_name, const vec3* position, int flags, float volume,
                   float min_volume, float falloff_radius)
{
    auto& sounds = stand_in_core_calls.sounds;
    sounds.push_back({file_name, *position, flags, volume, min_volume, falloff_radius});
    return static_cast<int>(sounds.size()) - 1;
}
