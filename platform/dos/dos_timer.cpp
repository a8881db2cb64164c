// Timer operations over the time-stamp counter.
#include "platform/dos/dos_timer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "platform/common/counter_timer.h"
#include "platform/common/timer.h"
#include "platform/dos/dos_platform.h"
#include "platform/pc/interrupts.h"
#include "platform/pc/machine.h"
#include "platform/pc/ports.h"
#include "platform/pc/tsc.h"

namespace {

// Measures the rate of the time-stamp counter against the timer interrupt and turns counter
// differences into seconds. timer_init programs the timer channel and repeats the measurement
// until it settles; each round hooks the interrupt vector, collects six stamps and puts the old
// handler back. The rate and its reciprocal are kept in platform_dos.clock, which the frame,
// elapsed and peek operations use through tsc_timer, so timer_init has to come before them;
// timer_wait calls it itself.
constexpr int TIMER_VECTOR = 8;
constexpr int CLOCK_STAMPS = 6;
constexpr int MAX_MEASUREMENTS = 7;
constexpr int64_t AGREEMENT_UNIT = 100000;  // readings agree in the 100 kHz digit and above

// Measurement state, shared with the temporary handler.
uint64_t stamps[CLOCK_STAMPS];
volatile int stamp_count = 0;
pc_interrupt_handler saved_timer_vector = nullptr;

void timer_irq0_stamp()
{
    if (stamp_count < CLOCK_STAMPS) {
        stamps[stamp_count] = pc_read_tsc();
        // Raised only after the stamp is stored, because timer_measure_clock watches this count
        // and reads the stamps once it reaches six.
        stamp_count = stamp_count + 1;
    }
    // The earlier handler still gets its interrupt; without one, the end-of-interrupt command must
    // be sent here or the controller would hold back further timer interrupts.
    if (saved_timer_vector)
        saved_timer_vector();
    else
        outp(0x20, 0x20);
}

float seconds_between(uint64_t from, uint64_t to)
{
    return counter_seconds_by_reciprocal(from, to, platform_dos.clock.reciprocal);
}

constexpr counter_timer tsc_timer{pc_read_tsc, seconds_between};

}  // namespace

uint64_t timer_read_tsc() { return pc_read_tsc(); }

double timer_frequency() { return platform_dos.clock.frequency; }

double timer_measure_clock()
{
    stamp_count = 0;
    saved_timer_vector = pc_get_vector(TIMER_VECTOR);
    pc_set_vector(TIMER_VECTOR, timer_irq0_stamp);
    while (stamp_count < CLOCK_STAMPS)
        pc_idle();
    pc_set_vector(TIMER_VECTOR, saved_timer_vector);

    double sum = 0.0;
    for (int i = 1; i < CLOCK_STAMPS; ++i)
        sum += double(stamps[i] - stamps[i - 1]) * PIT_INTERRUPT_RATE;
    return sum * 0.2;
}

double timer_settle_clock(const std::function<double()>& measure, int* measurements)
{
    // These starting values all divide to 0 below, so a rate of 100 kHz or more needs three real
    // readings before it can agree.
    double readings[3] = {-3.0, -2.0, -1.0};
    int taken = 0;
    while (taken < MAX_MEASUREMENTS) {
        const double value = measure();
        ++taken;
        readings[0] = readings[1];
        readings[1] = readings[2];
        readings[2] = std::round(value);
        const int64_t a = int64_t(readings[0]) / AGREEMENT_UNIT;
        const int64_t b = int64_t(readings[1]) / AGREEMENT_UNIT;
        const int64_t c = int64_t(readings[2]) / AGREEMENT_UNIT;
        // Whole units are compared: 166610000 and 166690000 both give 1666, while 166590000 gives
        // 1665 and calls for another round.
        if (a == b && b == c)
            break;
    }
    if (measurements)
        *measurements = taken;
    return (readings[0] + readings[1] + readings[2]) / 3.0;
}

void timer_init()
{
    dos_clock_state& clock = platform_dos.clock;
    if (clock.measured)
        return;
    clock.measured = true;
    // Channel 0, mode 3, divisor 65536.
    outp(0x43, 0x36);
    // The low byte goes first, then the high byte; a count of zero stands for 65536, the divisor
    // PIT_INTERRUPT_RATE is based on.
    outp(0x40, 0);
    outp(0x40, 0);
    clock.frequency = timer_settle_clock(timer_measure_clock, nullptr);
    clock.reciprocal = clock.frequency > 0.0 ? 1.0 / clock.frequency : 0.0;
    std::printf("CPU clock speed: %fhz\n", clock.frequency);
}

float timer_frame_delta() { return counter_frame_delta(tsc_timer, platform_dos.clock.frame_mark); }

float timer_elapsed(timer_stamp* stamp) { return counter_elapsed(tsc_timer, stamp); }

float timer_peek(const timer_stamp* stamp) { return counter_peek(tsc_timer, stamp); }

void timer_wait(float seconds)
{
    // Without a measured rate no time would ever pass.
    timer_init();
    const uint64_t start = pc_read_tsc();
    // The machine lets its time pass (delivering the interrupts that fall
    // due meanwhile) rather than being polled for it: exact on a real
    // clock and on a virtual one alike.
    for (;;) {
        const float elapsed = seconds_between(start, pc_read_tsc());
        // Written as a negation so that a NaN wait ends at once instead of looping forever.
        if (!(elapsed < seconds))
            return;
        const double remaining_ns = (double(seconds) - double(elapsed)) * 1e9;
        // At least a microsecond is passed, since a smaller remainder could be cut to 0 ns and
        // bring no progress.
        pc_advance_time(uint64_t(std::max(remaining_ns, 1000.0)));
    }
}
