// Time in seconds (float) from the platform's high-resolution counter:
// under DOS the processor's time-stamp counter, measured once against the
// interval timer; under Windows the performance counter.
#pragma once

#include <cstdint>

#include "platform/common/platform_ops.h"

// A caller-kept counter reading, {high, low} 32-bit words.
struct timer_stamp {
    uint32_t high;
    uint32_t low;
};

inline uint64_t timer_stamp_value(const timer_stamp& stamp)
{
    return (uint64_t(stamp.high) << 32) | stamp.low;
}
inline timer_stamp timer_make_stamp(uint64_t value) { return {uint32_t(value >> 32), uint32_t(value)}; }
