// The frame delta, the elapsed time and the peek of a counter timer, each
// from its counter read and its conversion to seconds.
#include "platform/common/counter_timer.h"

#include "platform/common/timer.h"

float counter_frame_delta(const counter_timer& timer, uint64_t& mark)
{
    const uint64_t now = timer.read();
    const float seconds = timer.seconds_between(mark, now);
    mark = now;
    return seconds;
}

float counter_elapsed(const counter_timer& timer, timer_stamp* stamp)
{
    const uint64_t now = timer.read();
    const float seconds = timer.seconds_between(timer_stamp_value(*stamp), now);
    *stamp = timer_make_stamp(now);
    return seconds;
}

float counter_peek(const counter_timer& timer, const timer_stamp* stamp)
{
    return timer.seconds_between(timer_stamp_value(*stamp), timer.read());
}
