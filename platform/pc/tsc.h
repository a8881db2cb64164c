// The processor's time-stamp counter (RDTSC). It counts at a fixed
// nominal rate (pc_machine_config::tsc_hz) of machine time, which follows
// the host clock, or the virtual clock in tests. Reading it is a poll
// point; on a virtual clock it also costs a few nanoseconds of machine
// time, so a loop that spins on it always ends.
#pragma once

#include <cstdint>

std::uint64_t pc_read_tsc();
