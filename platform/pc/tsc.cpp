// The time-stamp counter: machine time at the nominal processor clock.
#include "platform/pc/tsc.h"

#include <algorithm>

#include "platform/pc/machine.h"
#include "platform/pc/machine_state.h"

std::uint64_t pc_read_tsc()
{
    pc_machine& m = pc_machine_get();
    if (!m.host->clock_is_virtual()) {
        // On a real clock the host's own time passes between two reads.
        pc_machine_tick(0);
    } else if (m.time_ns == m.last_counter_read_ns && !m.in_handler) {
        // Nothing has spent time since the last read: the program polls
        // the clock while it waits, and the wait is time spent. The longer
        // it polls, the more each read counts, so no loop spins on a clock
        // that only its own reads would move.
        m.waiting_read_cost_ns = std::clamp<std::uint64_t>(2 * m.waiting_read_cost_ns, 2 * m.config.tsc_cost_ns,
                                                           m.config.waiting_read_ns);
        pc_advance_time(m.waiting_read_cost_ns);
    } else {
        m.waiting_read_cost_ns = 0;
        pc_machine_tick(m.config.tsc_cost_ns);
    }
    if (!m.in_handler)
        m.last_counter_read_ns = m.time_ns;
    return static_cast<std::uint64_t>(static_cast<unsigned __int128>(m.time_ns) * m.config.tsc_hz /
                                      1'000'000'000u);
}
