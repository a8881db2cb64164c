// The processor's time-stamp counter (RDTSC). It counts at a fixed
// nominal rate (pc_machine_config::tsc_hz) of machine time, which follows
// the host clock, or the virtual clock in tests. Reading it is a poll
// point. On a virtual clock a read costs a few nanoseconds of machine
// time; reads that find the clock where the previous one left it (a loop
// that waits on the counter and does nothing else that takes time) cost
// twice as much each, up to a millisecond (pc_machine_config::
// waiting_read_ns), so such a loop ends after about as many passes as its
// wait has milliseconds.
#pragma once

#include <cstdint>

std::uint64_t pc_read_tsc();
