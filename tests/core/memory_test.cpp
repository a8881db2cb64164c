// Allocation wrappers, aligned blocks, the stack allocator and the FPU
// precision switch.
#include <cstdint>

#include <gtest/gtest.h>

#include "core/fpu.h"
#include "core/memory.h"
#include "core/stallocator.h"
#include "tests/support/exit_trap.h"

namespace {

// Drives the allocators with sizes at their limits: zero, one byte too many, and totals that
// overflow. Some requests that cannot be met come back as null and others end the program;
// run_to_exit and EXPECT_FATAL catch that exit, so a test can go on and look at what the failed
// call left behind. The last test changes the processor's rounding and puts it back before it
// compares.
TEST(memory, zero_sizes)
{
    EXPECT_EQ(mem_alloc(0), nullptr);
    // A zero size gives null, yet a zero count with a size of 4 ends the program, as a later test
    // shows: the two arguments are not interchangeable.
    EXPECT_EQ(mem_calloc(5, 0), nullptr);
    EXPECT_EQ(alloc_or_die(0), nullptr);
    EXPECT_EQ(calloc_or_die(0), nullptr);
    mem_free(nullptr);
}

TEST(memory, calloc_clears_and_strdup_copies)
{
    auto* block = static_cast<unsigned char*>(mem_calloc(16, 4));
    for (int i = 0; i < 64; ++i)
        EXPECT_EQ(block[i], 0);
    mem_free(block);
    char* copy = mem_strdup("ROOM1.RAT");
    EXPECT_STREQ(copy, "ROOM1.RAT");
    mem_free(copy);
}

TEST(memory, failed_callocs_report_the_heap_and_end_the_program)
{
    // A total of 0 bytes counts as a failure; an overflowing count x size
    // is a failure, never a short block.
    ::testing::internal::CaptureStdout();
    EXPECT_FATAL(mem_calloc(0, 4), "calloc memory allocation failure: 0");
    // The true product is above SIZE_MAX and would wrap to SIZE_MAX - 3.
    const trapped_exit e = run_to_exit([] { mem_calloc(SIZE_MAX / 2, 4); });
    const std::string log = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(e.code, 1);
    EXPECT_EQ(e.message.rfind("calloc memory allocation failure: ", 0), 0u);
    EXPECT_EQ(log.rfind("MEM avl ", 0), 0u);
    EXPECT_NE(log.find(", maxmal "), std::string::npos);
}

TEST(aligned_blocks, are_aligned_and_record_their_offset)
{
    for (size_t size : {1u, 15u, 16u, 17u, 1000u}) {
        auto* block = static_cast<unsigned char*>(aligned_alloc16(size));
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % 16, 0u);
        // The byte before the block holds how far it was moved: 1 to 16 and never 0, because that
        // byte itself needs room in front.
        EXPECT_GE(block[-1], 1);
        EXPECT_LE(block[-1], 16);
        block[size - 1] = 0xAB;
        aligned_free16(block);
    }
    EXPECT_EQ(aligned_alloc16(0), nullptr);
    // Adding room for the offset to SIZE_MAX would overflow size_t.
    EXPECT_EQ(aligned_alloc16(SIZE_MAX), nullptr);
    aligned_free16(nullptr);
}

TEST(aligned_blocks, an_aligned_malloc_result_moves_by_16)
{
    // malloc's blocks on this host are 16-byte aligned, so every offset is 16.
    void* probe = mem_alloc(64);
    const bool host_aligns = reinterpret_cast<uintptr_t>(probe) % 16 == 0;
    mem_free(probe);
    if (!host_aligns)
        GTEST_SKIP() << "malloc does not align to 16 here";
    auto* block = static_cast<unsigned char*>(aligned_alloc16(40));
    EXPECT_EQ(block[-1], 16);
    aligned_free16(block);
}

TEST(stallocator, hands_out_consecutive_bytes_up_to_the_capacity)
{
    stallocator s;
    stallocator_init(&s, 100);
    auto* a = static_cast<unsigned char*>(stallocator_alloc(&s, 30));
    auto* b = static_cast<unsigned char*>(stallocator_alloc(&s, 7));
    EXPECT_EQ(b, a + 30);
    const uint32_t mark = stallocator_get_mark(&s);
    EXPECT_EQ(mark, 37u);
    stallocator_alloc(&s, 50);
    // Going back to 37 gives up the 50 bytes taken since, so the next 63 bytes end at 37 + 63 =
    // 100.
    stallocator_set_mark(&s, mark);
    EXPECT_EQ(stallocator_alloc(&s, 63), a + 37);  // exactly the rest
    EXPECT_EQ(s.used, 100u);
    stallocator_reset(&s);
    EXPECT_EQ(stallocator_alloc(&s, 1), a);
    stallocator_free(&s);
    EXPECT_EQ(s.base, nullptr);
    EXPECT_EQ(s.capacity, 0u);
}

TEST(stallocator, one_byte_past_the_capacity_is_fatal)
{
    stallocator s;
    stallocator_init(&s, 64);
    stallocator_alloc(&s, 60);
    EXPECT_FATAL(stallocator_alloc(&s, 5), "ERROR: stallocator_alloc failed for size 5");
    EXPECT_EQ(s.used, 60u);
    // In 32 bits 60 + 4294967295 wraps to 59, which a plain sum compared with 64 would accept.
    EXPECT_FATAL(stallocator_alloc(&s, 0xFFFFFFFFu), "ERROR: stallocator_alloc failed for size 4294967295");
    stallocator_free(&s);
}

#if defined(__i386__) || defined(__x86_64__)
TEST(fpu, single_precision_rounds_x87_results_to_24_bits_until_restored)
{
    // volatile makes both divisions happen at run time, under the mode in force at that point.
    volatile long double one = 1.0L, three = 3.0L;
    fpu_set_single_precision();
    const long double narrow = one / three;
    fpu_restore_control();
    const long double wide = one / three;
    EXPECT_EQ(narrow, static_cast<long double>(1.0f / 3.0f));
    EXPECT_NE(wide, narrow);
    EXPECT_EQ(fpu_state.fpu_saved_control & 0x0300, 0x0300);  // the default: extended precision
}
#endif

}  // namespace
