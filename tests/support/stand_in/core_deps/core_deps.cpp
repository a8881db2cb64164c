#include "tests/support/stand_in/core_deps/core_deps.h"

#include <cstdio>
#include <cstdlib>

#include "core/exit.h"
#include "kits/sound/ail.h"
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

void* AIL_mem_alloc_lock(uint32_t size)
{
    void* block = std::malloc(size);
    if (block)
        ++stand_in_core_calls.kit_blocks;
    return block;
}

void AIL_mem_free_lock(void* block)
{
    if (block)
        --stand_in_core_calls.kit_blocks;
    std::free(block);
}

void* AIL_file_read(const char* filename, void* dest)
{
    FILE* f = std::fopen(filename, "rb");
    if (!f)
        return nullptr;
    std::fseek(f, 0, SEEK_END);
    const long size = std::ftell(f);
    std::fseek(f, 0, SEEK_SET);
    void* data = dest ? dest : AIL_mem_alloc_lock(static_cast<uint32_t>(size > 0 ? size : 1));
    const bool ok = data && std::fread(data, 1, static_cast<size_t>(size), f) == static_cast<size_t>(size);
    std::fclose(f);
    if (!ok && !dest)
        AIL_mem_free_lock(data);
    return ok ? data : nullptr;
}
