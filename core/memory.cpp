// Allocation wrappers: a null block is never handed on for a non-zero
// size; running out of memory ends the program with a report.
#include "core/memory.h"

#include <malloc.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/exit.h"

void* mem_alloc(size_t size)
{
    if (size == 0)
        return nullptr;
    void* block = std::malloc(size);
    if (!block) {
        mem_report();
        graceful_exitf("malloc memory allocation failure: %zu", size);
    }
    return block;
}

void* mem_calloc(size_t count, size_t size)
{
    if (size == 0 && count != 0)
        return nullptr;
    const bool overflow = size != 0 && count > SIZE_MAX / size;
    void* block = (count == 0 || overflow) ? nullptr : std::calloc(count, size);
    if (!block) {
        mem_report();
        graceful_exitf("calloc memory allocation failure: %zu", overflow ? SIZE_MAX : count * size);
    }
    return block;
}

char* mem_strdup(const char* text)
{
    const size_t length = std::strlen(text);
    char* copy = static_cast<char*>(std::malloc(length + 1));
    if (!copy) {
        mem_report();
        graceful_exitf("strdup memory allocation failure: %zu", length);
    }
    std::memcpy(copy, text, length + 1);
    return copy;
}

void mem_free(void* block) { std::free(block); }

void mem_report()
{
    // The heap keeps no list of its free blocks that we can walk: the
    // free bytes come from the allocator's statistics and the largest
    // free block is the releasable top of the heap.
    const struct mallinfo2 info = mallinfo2();
    const double largest = mem_largest_block_mb() * 1024.0 * 1024.0;
    std::printf("MEM avl %zu, max %zu, maxmal %lld\n", info.fordblks, info.keepcost,
                static_cast<long long>(largest));
}

namespace {

// Whether a block of `megabytes` can be had from the heap now.
bool block_fits(float megabytes)
{
    void* probe = std::malloc(static_cast<size_t>(megabytes * 1024.0f * 1024.0f));
    std::free(probe);
    return probe != nullptr;
}

}  // namespace

float mem_largest_block_mb()
{
    float low = 0.0f;
    float high = 512.0f;
    // Where the largest block fits, every smaller one does: the search
    // then comes to its answer without a probe at each step (a probe of
    // hundreds of megabytes is slow where the allocator marks its pages).
    const bool every_block_fits = block_fits(high);
    while (high - low > 0.1f) {
        const float mid = (low + high) * 0.5f;
        if (every_block_fits || block_fits(mid))
            low = mid;
        else
            high = mid;
    }
    return low;
}

void* alloc_or_die(size_t size) { return size == 0 ? nullptr : mem_alloc(size); }

void* calloc_or_die(size_t size) { return size == 0 ? nullptr : mem_calloc(size, 1); }

void* aligned_alloc16(size_t size)
{
    if (size == 0 || size == SIZE_MAX)
        return nullptr;
    if (size > SIZE_MAX - 16) {
        mem_report();
        graceful_exitf("malloc memory allocation failure: %zu", size);
    }
    auto* block = static_cast<unsigned char*>(mem_alloc(size + 16));
    // 1..16: an aligned block moves by a whole 16 so that the offset byte
    // always has room before the returned address.
    const auto offset = static_cast<unsigned char>(16 - reinterpret_cast<uintptr_t>(block) % 16);
    unsigned char* aligned = block + offset;
    aligned[-1] = offset;
    return aligned;
}

void aligned_free16(void* block)
{
    if (!block)
        return;
    auto* aligned = static_cast<unsigned char*>(block);
    mem_free(aligned - aligned[-1]);
}
