// The DOS clock: the processor's time-stamp counter, its rate measured
// once against the interval timer's 18.2 Hz interrupt.
#pragma once

#include <functional>

// Interrupts per second of timer channel 0 with divisor 65536.
constexpr double PIT_INTERRUPT_RATE = 18.20650736490886;

// One measurement: six counter stamps taken by a temporary handler on the
// timer interrupt; the mean counter ticks per second of the five intervals.
double timer_measure_clock();

// Runs up to seven measurements until the last three agree at 100 kHz
// and returns their mean; the count of measurements taken is stored.
double timer_settle_clock(const std::function<double()>& measure, int* measurements);
