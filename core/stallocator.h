// The stack allocator: one block handed out front to back, released all
// at once or back to a mark. Used for model data and the per-frame
// geometry pool.
#pragma once

#include <cstdint>

struct stallocator {
    unsigned char* base;  // owned block of `capacity` bytes
    uint32_t capacity;
    uint32_t used;  // bytes handed out; a mark is a past value of it
};

void stallocator_init(stallocator* s, uint32_t capacity);
// base + used, then used += n (no alignment). Going past the capacity is
// fatal "ERROR: stallocator_alloc failed for size %d".
void* stallocator_alloc(stallocator* s, uint32_t n);
void stallocator_reset(stallocator* s);
// Frees the block: base null, capacity 0.
void stallocator_free(stallocator* s);
uint32_t stallocator_get_mark(const stallocator* s);
// Releases everything allocated after the mark.
void stallocator_set_mark(stallocator* s, uint32_t mark);
