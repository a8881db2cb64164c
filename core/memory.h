// Allocation wrappers that never hand out a null pointer for a non-zero
// size: an exhausted heap prints the memory report and ends the program
// through graceful_exitf.
#pragma once

#include <cstddef>

// Size 0 gives null; failure: "malloc memory allocation failure: %d".
void* mem_alloc(size_t size);
// Zero-filled count x size bytes. A size of 0 with a non-zero count
// gives null; a total of 0 bytes otherwise counts as a failure:
// "calloc memory allocation failure: %d".
void* mem_calloc(size_t count, size_t size);
// Copy of a NUL-terminated text; failure: "strdup memory allocation failure: %d".
char* mem_strdup(const char* text);
// Frees a block of these wrappers; null is allowed.
void mem_free(void* block);
// Prints "MEM avl %d, max %d, maxmal %d\n" to the log: free bytes in the
// heap, the largest free block, and mem_largest_block_mb in bytes.
void mem_report();
// Size in megabytes of the largest block malloc can give, found by
// bisection between 0 and 512 to within 0.1.
float mem_largest_block_mb();

// The video and bitmap code's variants: size 0 gives null, otherwise
// mem_alloc(size), respectively mem_calloc(size, 1).
void* alloc_or_die(size_t size);
void* calloc_or_die(size_t size);

// 16-byte aligned blocks for the movie kit. A size of 0 or of -1 (all
// bits set) gives null. The offset (1..16) to the underlying block is
// kept in the byte just before the returned address.
void* aligned_alloc16(size_t size);
void aligned_free16(void* block);
