// The timer operations both platform layers (and the test clock) build on
// a free-running counter: each layer brings its counter read and its own
// conversion of a tick count into seconds; the stamps and the frame mark
// are handled here. The conversion stays the layer's own arithmetic (the
// DOS timer multiplies by the reciprocal of the measured rate, the Windows
// timer divides by the rate) because recordings and pictures depend on
// the float results bit for bit.
#pragma once

#include <cstdint>

struct timer_stamp;

struct counter_timer {
    uint64_t (*read)();
    float (*seconds_between)(uint64_t from, uint64_t to);
};

// Seconds since the mark; the mark becomes now.
float counter_frame_delta(const counter_timer& timer, uint64_t& mark);
// Seconds since the stamp; renews the stamp.
float counter_elapsed(const counter_timer& timer, timer_stamp* stamp);
// Seconds since the stamp; the stamp is unchanged.
float counter_peek(const counter_timer& timer, const timer_stamp* stamp);

// The two conversions, ticks from `from` to `to`: times the reciprocal of
// the rate (DOS), or divided by the rate (Windows, the test clock).
inline float counter_seconds_by_reciprocal(uint64_t from, uint64_t to, double reciprocal)
{
    return float(double(to - from) * reciprocal);
}
inline float counter_seconds_by_rate(uint64_t from, uint64_t to, double rate)
{
    return float(double(to - from) / rate);
}
