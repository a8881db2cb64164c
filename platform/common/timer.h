// Time in seconds (float) from the platform's high-resolution counter:
// under DOS the processor's time-stamp counter, measured once against the
// interval timer; under Windows the performance counter.
#pragma once

#include <cstdint>

// A caller-kept counter reading, {high, low} 32-bit words.
struct timer_stamp {
    uint32_t high;
    uint32_t low;
};

// Once per run: measures the counter's rate (later calls do nothing).
void timer_init();
// Seconds since the previous call (the first call measures from counter 0).
float timer_frame_delta();
// Seconds since the stamp; renews the stamp.
float timer_elapsed(timer_stamp* stamp);
// Seconds since the stamp; the stamp is unchanged.
float timer_peek(const timer_stamp* stamp);
// Busy-waits until at least that many seconds have passed.
void timer_wait(float seconds);
// True when the counter follows the host's real time; false on a virtual
// clock, where time passes only as the program spends it.
bool timer_follows_real_time();

// The counter itself and its rate (ticks per second).
uint64_t timer_read_tsc();
double timer_frequency();

inline uint64_t timer_stamp_value(const timer_stamp& stamp)
{
    return (uint64_t(stamp.high) << 32) | stamp.low;
}
inline timer_stamp timer_make_stamp(uint64_t value) { return {uint32_t(value >> 32), uint32_t(value)}; }
