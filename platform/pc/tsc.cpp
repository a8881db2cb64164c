// The time-stamp counter: machine time at the nominal processor clock.
#include "platform/pc/tsc.h"

#include "platform/pc/machine_state.h"

std::uint64_t pc_read_tsc()
{
    pc_machine& m = pc_machine_get();
    // On a real clock the host's own time passes between two reads.
    pc_machine_tick(m.host->clock_is_virtual() ? m.config.tsc_cost_ns : 0);
    return static_cast<std::uint64_t>(static_cast<unsigned __int128>(m.time_ns) * m.config.tsc_hz /
                                      1'000'000'000u);
}
