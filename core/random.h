// The project's two random generators. Neither uses the host's rand().
#pragma once

#include <cstdint>

// The run-time library's 15-bit generator (crt_rand), below every library
// so that the emulator uses it too.
#include "base/crt_random.h"

// The game's generator: seed = seed * 663608941 (mod 2^32); the result
// is the upper 32 bits of the 64-bit product seed * n, so 0..n-1 for
// n > 0. Every result is 0 before the first random_seed.
int random_int(int n);
// seed = n | 1 (always odd).
void random_seed(uint32_t n);
struct random_record {
    // The generator's state (0 at program start).
    uint32_t random_state = 0;
};
extern random_record game_random;
