// IRQ0 at the rate programmed into timer channel 0, on the virtual clock,
// the channel-0 counter read through a latch, and the machine's time
// against a host clock that counts as real.
#include "pc_fixture.h"
#include "tests/support/stall_host/stall_host.h"

namespace {

int ticks = 0;
std::uint64_t last_tick_ns = 0;

void timer_irq()
{
    ++ticks;
    last_tick_ns = pc_time_ns();
    outp(0x20, 0x20);
}

class timer_test : public pc_test {
protected:
    void SetUp() override
    {
        start();
        ticks = 0;
        pc_set_vector(8, &timer_irq);
    }
    static void program(std::uint32_t divisor)
    {
        outp(0x43, 0x36);
        outp(0x40, static_cast<std::uint8_t>(divisor));
        outp(0x40, static_cast<std::uint8_t>(divisor >> 8));
    }
    static std::uint16_t latched_count()
    {
        outp(0x43, 0x00);
        std::uint8_t low = inp(0x40);
        return static_cast<std::uint16_t>(low | (inp(0x40) << 8));
    }
};

}  // namespace

TEST_F(timer_test, irq0_comes_at_the_programmed_rate)
{
    // 1,193,181.667 Hz / divisor, over 10 s of machine time.
    struct {
        std::uint32_t divisor;
        int expected;
    } cases[] = {{0, 182}, {65535, 182}, {11932, 999}, {1193, 10001}};
    for (const auto& c : cases) {
        program(c.divisor);
        ticks = 0;
        pc_advance_time(10'000'000'000ull);
        EXPECT_EQ(ticks, c.expected) << "divisor " << c.divisor;
    }
}

TEST_F(timer_test, idle_waits_for_the_next_tick)
{
    program(11932);  // 10 ms
    std::uint64_t before = pc_time_ns();
    while (ticks == 0)
        pc_idle();
    // The tick arrives at the end of the period, not at some later poll.
    EXPECT_NEAR(static_cast<double>(last_tick_ns - before), 10'000'155.0, 3'000.0);
    EXPECT_LE(pc_time_ns() - last_tick_ns, 3'000u);
}

TEST_F(timer_test, latched_counter_counts_down_through_the_period)
{
    program(10000);
    std::uint16_t start_count = latched_count();
    pc_advance_time(4'190'000);  // 5000 input clocks
    std::uint16_t half = latched_count();
    EXPECT_GE(start_count, 9990);
    EXPECT_NEAR(half, 5000, 20);
    EXPECT_EQ(ticks, 0);
}

TEST_F(timer_test, bios_handler_counts_the_day_ticks_and_the_tsc_follows_machine_time)
{
    pc_machine_init([] {
        pc_machine_config config;
        host_headless_options options;
        options.virtual_clock = true;
        config.host = host_create_headless(options);
        return config;
    }());
    std::uint64_t tsc0 = pc_read_tsc();
    pc_advance_time(1'000'000'000);
    std::uint64_t tsc1 = pc_read_tsc();
    EXPECT_NEAR(static_cast<double>(tsc1 - tsc0), 200e6, 200e6 * 1e-4);
    pc_real_mode_regs regs;
    ASSERT_TRUE(pc_dpmi_real_mode_interrupt(0x1A, regs));
    EXPECT_EQ(regs.edx & 0xFFFF, 18u);
}

TEST_F(timer_test, a_loop_that_only_reads_the_counter_sees_it_move)
{
    const std::uint64_t start_ns = pc_time_ns();
    const std::uint64_t start = pc_read_tsc();
    int reads = 0;
    while (pc_read_tsc() - start < 100'000'000u)  // half a second at 200 MHz
        ++reads;
    // Each read in a row costs twice the one before, from 100 ns up to a
    // millisecond: about 14 reads to get there, then one per millisecond.
    EXPECT_GE(reads, 499);
    EXPECT_LE(reads, 515);
    EXPECT_LT(pc_time_ns() - start_ns, 501'000'000u);
    // Reads with other work between them cost 50 ns each again.
    const std::uint64_t before = pc_read_tsc();
    inp(0x61);  // a port access: 1 µs
    EXPECT_EQ(pc_read_tsc() - before, 210u);
}

// On the real clock a stall of the host (the process stopped, the computer
// asleep) reaches the machine neither while it waits nor between two poll
// points: machine time and the timer's ticks go on as if it had not been.
TEST(pc_host_stall, is_invisible_to_the_machine)
{
    enum class stall { none, while_waiting, between_polls };
    const struct {
        const char* name;
        stall when;
    } cases[] = {{"no stall", stall::none},
                 {"8 s stall while the machine waits", stall::while_waiting},
                 {"8 s stall between two poll points", stall::between_polls}};
    constexpr std::uint64_t RUN_NS = 1'000'000'000;
    constexpr std::uint64_t STALL_NS = 8'000'000'000;
    int calm_ticks = -1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::shared_ptr<stall_host> host = stall_host_start_machine();
        pc_set_vector(8, &timer_irq);
        outp(0x43, 0x36);
        outp(0x40, static_cast<std::uint8_t>(11932));  // 10 ms
        outp(0x40, static_cast<std::uint8_t>(11932 >> 8));
        ticks = 0;
        const std::uint64_t start = pc_time_ns();
        if (c.when != stall::none)
            host->stall_at(host->now_ns() + RUN_NS / 2, STALL_NS);
        if (c.when == stall::between_polls) {
            while (pc_time_ns() - start < RUN_NS)
                pc_poll();
        } else {
            pc_advance_time(RUN_NS);
        }
        const std::uint64_t run = pc_time_ns() - start;
        EXPECT_GE(run, RUN_NS);
        EXPECT_LT(run, RUN_NS + 1'000'000);
        if (c.when != stall::none) {
            EXPECT_GT(host->now_ns(), STALL_NS) << "the host did not stall";
        }
        if (calm_ticks < 0)
            calm_ticks = ticks;
        EXPECT_NEAR(ticks, calm_ticks, 1);
        EXPECT_NEAR(calm_ticks, 100, 1);
        pc_machine_shutdown();
    }
}

// On the real clock each port access keeps its bus time even when the
// host is faster, but a long run of them (a program that polls the game
// port for seconds) does not become a debt that the next wait sleeps off.
TEST(pc_host_lead, a_long_burst_of_port_accesses_leaves_no_debt)
{
    std::shared_ptr<stall_host> host = stall_host_start_machine();
    host->set_reading_ns(50);  // the host's clock moves 50 ns while an access costs 1 µs
    const std::uint64_t start = pc_time_ns();
    for (int i = 0; i < 400'000; ++i)
        inp(0x201);
    EXPECT_GE(pc_time_ns() - start, 400'000'000u);
    const std::uint64_t host_before = host->now_ns();
    pc_advance_time(10'000'000);
    // Its own 10 ms and at most the machine's lead of 50 ms; not the
    // 0.38 s by which the host lagged behind.
    EXPECT_LT(host->now_ns() - host_before, 65'000'000u);
    pc_machine_shutdown();
}

// A wait on the real clock sleeps in slices of at most 10 ms and looks at
// the host between them, whatever the machine waits for (here the timer's
// next tick, 55 ms away); a quit request ends every wait at once, and the
// machine takes the time it waited for.
TEST(pc_host_wait, looks_at_the_host_between_slices_and_yields_to_a_quit_request)
{
    std::shared_ptr<stall_host> host = stall_host_start_machine();
    const std::uint64_t quit_ns = host->now_ns() + 500'000'000;
    host->quit_at(quit_ns);
    const std::uint64_t start = pc_time_ns();
    pc_advance_time(10'000'000'000);
    EXPECT_GE(pc_time_ns() - start, 10'000'000'000u);
    EXPECT_LT(host->now_ns(), quit_ns + 15'000'000);
    const std::vector<std::uint64_t>& pumps = host->pump_times();
    ASSERT_GE(pumps.size(), 2u);
    std::uint64_t longest = 0;
    for (std::size_t i = 1; i < pumps.size(); ++i)
        longest = std::max(longest, pumps[i] - pumps[i - 1]);
    EXPECT_LE(longest, 10'200'000u);
    pc_machine_shutdown();
}
