// The model arena: scratch memory in which model files are parsed, one
// stack allocator with a single saved mark. Allocations are 8-byte aligned.
#pragma once

#include <cstddef>
#include <cstdint>

void model_arena_init(uint32_t capacity);
void model_arena_free();
void* model_arena_alloc(size_t size);
// Zero-filled allocation.
void* model_arena_calloc(size_t size);
char* model_arena_strdup(const char* text);
void model_arena_mark();
void model_arena_release();
void model_arena_reset();
uint32_t model_arena_used();

// A record of type T from the arena, zero-filled.
template <typename T> T* model_arena_new() { return static_cast<T*>(model_arena_calloc(sizeof(T))); }
