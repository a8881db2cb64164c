// The model arena over one stack allocator: allocations rounded to 8
// bytes, zeroed ones and strings, and the saved mark.
#include "graphics/models/model_arena.h"

#include <cstring>

#include "core/stallocator.h"

namespace {
stallocator arena{};
uint32_t arena_saved_mark = 0;
}  // namespace

void model_arena_init(uint32_t capacity)
{
    stallocator_free(&arena);
    stallocator_init(&arena, capacity);
    arena_saved_mark = 0;
}

void model_arena_free()
{
    stallocator_free(&arena);
    arena.used = 0;
    arena_saved_mark = 0;
}

void* model_arena_alloc(size_t size)
{
    // The block itself comes from malloc; rounding every request keeps
    // each record 8-byte aligned.
    size_t rounded = (size + 7) & ~size_t{7};
    return stallocator_alloc(&arena, static_cast<uint32_t>(rounded));
}

void* model_arena_calloc(size_t size)
{
    void* p = model_arena_alloc(size);
    std::memset(p, 0, size);
    return p;
}

char* model_arena_strdup(const char* text)
{
    size_t n = std::strlen(text) + 1;
    char* p = static_cast<char*>(model_arena_alloc(n));
    std::memcpy(p, text, n);
    return p;
}

void model_arena_mark() { arena_saved_mark = stallocator_get_mark(&arena); }
void model_arena_release() { stallocator_set_mark(&arena, arena_saved_mark); }
void model_arena_reset() { stallocator_reset(&arena); }
uint32_t model_arena_used() { return stallocator_get_mark(&arena); }
