// The stack allocator's operations over its one block; an allocation past
// the end of the block is fatal.
#include "core/stallocator.h"

#include "core/exit.h"
#include "core/memory.h"

void stallocator_init(stallocator* s, uint32_t capacity)
{
    s->base = static_cast<unsigned char*>(mem_alloc(capacity));
    s->capacity = capacity;
    s->used = 0;
}

void* stallocator_alloc(stallocator* s, uint32_t n)
{
    const uint64_t end = uint64_t{s->used} + n;
    if (end > s->capacity)
        graceful_exitf("ERROR: stallocator_alloc failed for size %u", n);
    void* block = s->base + s->used;
    s->used = static_cast<uint32_t>(end);
    return block;
}

void stallocator_reset(stallocator* s) { s->used = 0; }

void stallocator_free(stallocator* s)
{
    mem_free(s->base);
    s->base = nullptr;
    s->capacity = 0;
    s->used = 0;
}

uint32_t stallocator_get_mark(const stallocator* s) { return s->used; }

void stallocator_set_mark(stallocator* s, uint32_t mark) { s->used = mark; }
