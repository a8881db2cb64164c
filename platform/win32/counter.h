// The performance counter: a tick count that only goes up, read from the
// host's clock, and its rate. On a virtual clock reads that find the
// clock where the previous read left it move it on, each twice as far as
// the one before, up to a millisecond: a loop that waits on the counter
// always ends.
#pragma once

#include <cstdint>

// Ticks per second of the counter.
constexpr uint64_t WIN32_COUNTER_RATE = 3'579'545;

// False when the system has no counter.
bool win32_query_performance_frequency(uint64_t* frequency);
bool win32_query_performance_counter(uint64_t* count);

// ---- Switches for tests ----------------------------------------------------

// A counter that tests drive: it starts at `start` and moves by `step`
// ticks at every read. Off: the host's clock again.
void win32_counter_fake(bool on, uint64_t start = 0, uint64_t step = 0);
// Moves the fake counter forward.
void win32_counter_advance(uint64_t ticks);
// The system reports no counter.
void win32_counter_missing(bool missing);
