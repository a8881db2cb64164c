// The sound kit's own memory and file services, as the core's sound-file
// loader uses them. The rest of the kit's interface is declared by the
// kit itself.
#pragma once

#include <cstdint>

// Allocates a block of kit memory that stays resident while sounds play
// from it; null when none is available.
void* AIL_mem_alloc_lock(uint32_t size);

// Releases a block of AIL_mem_alloc_lock or AIL_file_read; null allowed.
void AIL_mem_free_lock(void* block);

// Reads the whole file into dest, or, when dest is null, into a block
// the kit allocates (released with AIL_mem_free_lock). Returns the data,
// or null when the file cannot be read.
void* AIL_file_read(const char* filename, void* dest);
