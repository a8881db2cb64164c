// The platform timer on a virtual clock of microsecond ticks.
#include <cmath>

#include "platform/common/counter_timer.h"
#include "platform/common/timer.h"
#include "tests/support/fake_platform/fake_platform.h"

namespace {

constexpr double TICKS_PER_SECOND = 1e6;

// The time is kept in ticks; the two steps and the waited total are in seconds.
struct clock_state {
    uint64_t now = 0;
    double per_read = 0;
    double per_flip = 0;
    double waited = 0;
};
clock_state clock_now;

// Rounds to the nearest microsecond, so a step below half a microsecond does not move the clock.
uint64_t ticks(double seconds) { return uint64_t(std::llround(seconds * TICKS_PER_SECOND)); }

// Returns the time before the step: with 0.001 per read, successive reads give 0, 1000 and 2000.
uint64_t read_and_step()
{
    const uint64_t t = clock_now.now;
    clock_now.now += ticks(clock_now.per_read);
    return t;
}

float seconds_since(uint64_t from, uint64_t to)
{
    return counter_seconds_by_rate(from, to, TICKS_PER_SECOND);
}

constexpr counter_timer virtual_timer{read_and_step, seconds_since};

}  // namespace

// Clears the steps too, so the clock stands still until they are set again.
void video_clock_reset() { clock_now = {}; }

void video_clock_flip() { clock_now.now += ticks(clock_now.per_flip); }

// Looks at the time without moving it, unlike the timer's own reads.
double video_clock_now() { return double(clock_now.now) / TICKS_PER_SECOND; }

void video_clock_set_steps(double per_read, double per_flip)
{
    clock_now.per_read = per_read;
    clock_now.per_flip = per_flip;
}

double video_clock_waited() { return clock_now.waited; }

void timer_init() {}

float timer_frame_delta() { return 0.0f; }

float timer_elapsed(timer_stamp* stamp) { return counter_elapsed(virtual_timer, stamp); }

float timer_peek(const timer_stamp* stamp) { return counter_peek(virtual_timer, stamp); }

// Returns at once after moving the clock. Zero or negative waits change nothing, and read or flip
// steps do not count as waited.
void timer_wait(float seconds)
{
    if (seconds > 0) {
        clock_now.now += ticks(seconds);
        clock_now.waited += seconds;
    }
}

// Counts as a timer read, so it also moves the clock by the read step.
uint64_t timer_read_tsc() { return read_and_step(); }

double timer_frequency() { return TICKS_PER_SECOND; }
