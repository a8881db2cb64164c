// The timer operations over the performance counter.
#include <cstdio>

#include "platform/common/error_report.h"
#include "platform/common/timer.h"
#include "platform/win/win_timer.h"
#include "platform/win32/counter.h"
#include "platform/win32/system.h"

namespace {

float counter_frequency = 0.0f;  // ticks per second; 0 until timer_init
uint64_t frame_mark = 0;

uint64_t read_counter()
{
    uint64_t count = 0;
    win32_query_performance_counter(&count);
    return count;
}

float seconds_between(uint64_t from, uint64_t to)
{
    return counter_frequency > 0.0f ? float(double(to - from) / double(counter_frequency)) : 0.0f;
}

}  // namespace

void timer_init()
{
    if (counter_frequency != 0.0f)
        return;
    uint64_t frequency = 0;
    if (!win32_query_performance_frequency(&frequency) || frequency == 0)
        FatalErrorMessageBox("timer_init", "QueryPerformanceFrequency is Unsupported!");
    const uint32_t high = uint32_t(frequency >> 32);
    const uint32_t low = uint32_t(frequency);
    counter_frequency = float(high) * 4294967296.0f + float(low);
    std::printf("timer_freq: %f (%08X%08X)\n", double(counter_frequency), high, low);
}

uint64_t timer_read_tsc() { return read_counter(); }

double timer_frequency() { return counter_frequency; }

float timer_frame_delta()
{
    const uint64_t now = read_counter();
    const float seconds = seconds_between(frame_mark, now);
    frame_mark = now;
    return seconds;
}

float timer_elapsed(timer_stamp* stamp)
{
    const uint64_t now = read_counter();
    const float seconds = seconds_between(timer_stamp_value(*stamp), now);
    *stamp = timer_make_stamp(now);
    return seconds;
}

float timer_peek(const timer_stamp* stamp)
{
    return seconds_between(timer_stamp_value(*stamp), read_counter());
}

bool timer_follows_real_time() { return win32_counter_follows_real_time(); }

void timer_wait(float seconds)
{
    timer_init();
    const uint64_t start = read_counter();
    // The host keeps its window and events alive meanwhile.
    while (seconds_between(start, read_counter()) < seconds) {
        win32_poll();
        win32_sleep(1);
    }
}

void win_timer_reset_for_test()
{
    counter_frequency = 0.0f;
    frame_mark = 0;
}
