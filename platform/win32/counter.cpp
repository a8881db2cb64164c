// The performance counter over the host's clock, or a counter tests drive.
#include "platform/win32/counter.h"

#include <algorithm>

#include "platform/win32/win32_state.h"

namespace {

// Host time spent by reads in a row that find the virtual clock where the
// last read left it: the first, and at most.
constexpr uint64_t FIRST_WAITING_READ_NS = 100;
constexpr uint64_t LONGEST_WAITING_READ_NS = 1'000'000;

}  // namespace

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
    uint64_t ns = s.host->now_ns();
    if (s.host->clock_is_virtual() && ns == s.counter_last_read_ns) {
        // Nothing has moved the clock since the last read: the program
        // polls it while it waits, and the wait is time spent. The longer
        // it polls, the more each read counts, so no loop spins on a clock
        // that only its own reads would move.
        s.counter_waiting_cost_ns = std::clamp<uint64_t>(2 * s.counter_waiting_cost_ns, FIRST_WAITING_READ_NS,
                                                         LONGEST_WAITING_READ_NS);
        s.host->advance_ns(s.counter_waiting_cost_ns);
        ns = s.host->now_ns();
    } else {
        s.counter_waiting_cost_ns = 0;
    }
    s.counter_last_read_ns = ns;
    // ns * rate / 1e9 without overflow for centuries of run time.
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
