// The time-stamp counter: machine time at the nominal processor clock.
#include "platform/pc/tsc.h"

#include "platform/pc/machine_state.h"

std::uint64_t pc_read_tsc()
{
    pc_machine& m = pc_machine_get();
    pc_machine_tick(m.config.tsc_cost_ns);
    return static_cast<std::uint64_t>(static_cast<unsigned __int128>(m.time_ns) * m.config.tsc_hz / 1'000'000'000u);
}
