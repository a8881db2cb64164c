// The model arena: size from the model memory setting, 8-byte alignment,
// the single mark.
#include <cstdint>

#include "tests/graphics/models/model_fixture.h"

namespace {

TEST(model_arena_test, capacity_follows_the_setting_scaled_for_wider_records)
{
    // A setting of 0 gives the same size as 256 would: 0x3FFF0 is 256 * 1024 - 16.
    EXPECT_EQ(model_arena_capacity(0), 0x3FFF0u * MODEL_ARENA_SCALE);
    EXPECT_EQ(model_arena_capacity(512), (512u * 1024u - 16u) * MODEL_ARENA_SCALE);
}

TEST(model_arena_test, allocations_are_aligned_and_released_to_the_mark)
{
    model_arena_init(64);
    // Sizes round up to 8: 3 takes 8 bytes, so the mark stands at 8, and 5 more bring the use to
    // 16.
    auto* a = static_cast<char*>(model_arena_alloc(3));
    model_arena_mark();
    auto* b = static_cast<char*>(model_arena_alloc(5));
    EXPECT_EQ(b - a, 8);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(b) % 8, 0u);
    EXPECT_EQ(model_arena_used(), 16u);
    model_arena_release();
    EXPECT_EQ(model_arena_used(), 8u);
    // The message gives the rounded size: 57 becomes 64, which no longer fits behind the 8 bytes
    // in use.
    EXPECT_FATAL(model_arena_alloc(57), "ERROR: stallocator_alloc failed for size 64");
    model_arena_reset();
    EXPECT_EQ(model_arena_used(), 0u);
    model_arena_free();
}

}  // namespace
