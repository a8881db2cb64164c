/*
 * Moves a test-driven clock on by readings and sleeps, and puts a fresh machine on it.
 */
#include "tests/support/stall_host/stall_host.h"

#include <algorithm>

#include "platform/pc/machine.h"

namespace {

constexpr std::uint64_t LATEST_WAKE_NS = 100'000;

}  // namespace

std::uint64_t stall_host::now_ns()
{
    now_ += reading_ns_;
    if (now_ >= stall_at_ns_) {
        now_ += stall_ns_;
        // Disarmed after one use, so each stall_at gives a single jump.
        stall_at_ns_ = UINT64_MAX;
    }
    return now_;
}

void stall_host::sleep_until(std::uint64_t until_ns)
{
    // A real host wakes a little late, by a different amount each time.
    wake_seed_ = wake_seed_ * 6364136223846793005ull + 1442695040888963407ull;
    // max keeps the clock from going back when until_ns has already passed.
    now_ = std::max(now_, until_ns + (wake_seed_ >> 33) % LATEST_WAKE_NS);
}

std::shared_ptr<stall_host> stall_host_start_machine()
{
    auto host = std::make_shared<stall_host>();
    pc_machine_config config;
    config.host = host;
    pc_machine_init(config);
    return host;
}
