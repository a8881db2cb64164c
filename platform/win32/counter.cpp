// The performance counter over the host's clock, or a counter tests drive.
#include "platform/win32/counter.h"

#include "platform/win32/win32_state.h"

bool win32_query_performance_frequency(uint64_t* frequency)
{
    const win32_system& s = win32_state();
    if (s.counter_missing) {
        *frequency = 0;
        return false;
    }
    *frequency = WIN32_COUNTER_RATE;
    return true;
}

bool win32_query_performance_counter(uint64_t* count)
{
    win32_system& s = win32_state();
    if (s.counter_missing) {
        *count = 0;
        return false;
    }
    if (s.counter_fake) {
        *count = s.counter_value;
        s.counter_value += s.counter_step;
        return true;
    }
    // ns * rate / 1e9 without overflow for centuries of run time.
    const uint64_t ns = s.host->now_ns();
    *count =
        (ns / 1'000'000'000) * WIN32_COUNTER_RATE + (ns % 1'000'000'000) * WIN32_COUNTER_RATE / 1'000'000'000;
    return true;
}

void win32_counter_fake(bool on, uint64_t start, uint64_t step)
{
    win32_system& s = win32_state();
    s.counter_fake = on;
    s.counter_value = start;
    s.counter_step = step;
}

void win32_counter_advance(uint64_t ticks) { win32_state().counter_value += ticks; }

void win32_counter_missing(bool missing) { win32_state().counter_missing = missing; }
