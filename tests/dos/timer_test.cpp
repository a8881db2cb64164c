// The processor clock measured against the interval timer, on the
// machine's virtual clock.
#include <vector>

#include "platform/common/timer.h"
#include "platform/dos/dos_platform.h"
#include "platform/dos/dos_timer.h"
#include "platform/pc/machine.h"
#include "tests/dos/dos_machine.h"
#include "tests/support/stall_host/stall_host.h"

namespace {

using TimerTest = DosMachine;

TEST_F(TimerTest, MeasurementsSettleWhenThreeAgree)
{
    struct settle_case {
        std::vector<double> readings;
        double frequency;
        int measurements;
    };
    const settle_case cases[] = {
        {{199912345, 199934000, 199956789}, 199934378.0, 3},
        {{100000000, 199912345, 199934000, 199956789}, 199934378.0, 4},
        {{1e8, 2e8, 3e8, 4e8, 5e8, 6e8, 7e8, 8e8}, 6e8, 7},
    };
    for (const settle_case& c : cases) {
        size_t next = 0;
        int taken = 0;
        const double frequency = timer_settle_clock([&] { return c.readings[next++]; }, &taken);
        EXPECT_DOUBLE_EQ(frequency, c.frequency);
        EXPECT_EQ(taken, c.measurements);
    }
}

TEST_F(TimerTest, ClockIsMeasuredAgainstTheIntervalTimer)
{
    timer_init();
    EXPECT_NEAR(timer_frequency(), 200e6, 200e6 * 0.001);
    const double measured = timer_frequency();
    timer_init();  // once per run
    EXPECT_EQ(timer_frequency(), measured);
}

TEST_F(TimerTest, Waits)
{
    timer_init();
    uint64_t start = pc_time_ns();
    timer_wait(0.0f);
    EXPECT_LT(pc_time_ns() - start, 1'000'000u);
    start = pc_time_ns();
    timer_wait(0.3f);
    EXPECT_GE(pc_time_ns() - start, 300'000'000u);
    EXPECT_LT(pc_time_ns() - start, 301'000'000u);
}

TEST_F(TimerTest, StampsPeekAndElapsed)
{
    timer_init();
    timer_stamp stamp = timer_make_stamp(timer_read_tsc());
    pc_advance_time(100'000'000);
    const float first = timer_peek(&stamp);
    pc_advance_time(100'000'000);
    const float second = timer_peek(&stamp);
    EXPECT_NEAR(first, 0.1f, 0.001f);
    EXPECT_NEAR(second, 0.2f, 0.001f);

    timer_elapsed(&stamp);
    pc_advance_time(50'000'000);
    EXPECT_NEAR(timer_elapsed(&stamp), 0.05f, 0.001f);

    timer_frame_delta();
    pc_advance_time(20'000'000);
    EXPECT_NEAR(timer_frame_delta(), 0.02f, 0.001f);
}

// On the real clock, a stall of the host (the process stopped for 8 s)
// at any point of the start-up's measurement leaves the measured clock as
// it is without one. The host wakes from each wait a little late, so the
// readings do not always agree and the stalled one may be among the last.
TEST(TimerStall, ClockMeasurementIgnoresAHostStall)
{
    auto measure = [](std::uint64_t stall_at_ns) {
        std::shared_ptr<stall_host> host = stall_host_start_machine();
        platform_dos_reset();
        host->stall_at(stall_at_ns, 8'000'000'000);
        timer_init();
        const double frequency = timer_frequency();
        platform_dos_reset();
        pc_machine_shutdown();
        return frequency;
    };
    const double calm = measure(UINT64_MAX);
    EXPECT_NEAR(calm, 200e6, 200e6 * 0.001);
    for (std::uint64_t stall_ms : {0, 150, 450, 750, 1050, 1350, 1650, 1950, 2250}) {
        // Within the measurement's own resolution (100 kHz).
        EXPECT_NEAR(measure(stall_ms * 1'000'000), calm, 100e3) << "stall at " << stall_ms << " ms";
    }
}

}  // namespace
