// The timer operations over the performance counter.
#include <cstdio>

#include "platform/common/counter_timer.h"
#include "platform/common/error_report.h"
#include "platform/common/timer.h"
#include "platform/win/win_platform.h"
#include "platform/win32/counter.h"
#include "platform/win32/system.h"

namespace {

// With no counter the query stores 0 and its false result is not looked at, so the read yields 0.
uint64_t read_counter()
{
    uint64_t count = 0;
    win32_query_performance_counter(&count);
    return count;
}

float seconds_between(uint64_t from, uint64_t to)
{
    // Until timer_init has stored a rate the answer is 0 seconds, which keeps the division by a
    // zero rate from happening.
    const float rate = platform_win.clock.frequency;
    return rate > 0.0f ? counter_seconds_by_rate(from, to, double(rate)) : 0.0f;
}

constexpr counter_timer performance_timer{read_counter, seconds_between};

}  // namespace

void timer_init()
{
    float& rate = platform_win.clock.frequency;
    // A rate already stored ends the call here, so timer_wait can call this at its start at no
    // cost.
    if (rate != 0.0f)
        return;
    uint64_t frequency = 0;
    if (!win32_query_performance_frequency(&frequency) || frequency == 0)
        FatalErrorMessageBox("timer_init", "QueryPerformanceFrequency is Unsupported!");
    const uint32_t high = uint32_t(frequency >> 32);
    const uint32_t low = uint32_t(frequency);
    // The two 32-bit halves are put together as floats: for 3579545 high is 0 and low is the whole
    // value, which a float holds exactly.
    rate = float(high) * 4294967296.0f + float(low);
    std::printf("timer_freq: %f (%08X%08X)\n", double(rate), high, low);
}

uint64_t timer_read_tsc() { return read_counter(); }

double timer_frequency() { return platform_win.clock.frequency; }

float timer_frame_delta() { return counter_frame_delta(performance_timer, platform_win.clock.frame_mark); }

float timer_elapsed(timer_stamp* stamp) { return counter_elapsed(performance_timer, stamp); }

float timer_peek(const timer_stamp* stamp) { return counter_peek(performance_timer, stamp); }

void timer_wait(float seconds)
{
    // The rate must be there before the loop: with a rate of 0 seconds_between stays at 0 and a
    // positive wait would never end.
    timer_init();
    const uint64_t start = read_counter();
    // The host keeps its window and events alive meanwhile.
    while (seconds_between(start, read_counter()) < seconds) {
        win32_poll();
        win32_sleep(1);
    }
}
