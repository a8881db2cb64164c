// The project's two random generators. Neither uses the host's rand().
#pragma once

#include <cstdint>

// The run-time library's 15-bit generator's step, below every library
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
    // The run-time library generator's state behind crt_rand (1 at
    // program start, as if crt_srand(1) had run).
    uint32_t crt_rand_state = 1;
};
extern random_record game_random;

// The run-time library's generator as the game uses it: 0..CRT_RAND_MAX.
inline int crt_rand() { return crt_rand_next(game_random.crt_rand_state); }
inline void crt_srand(uint32_t seed) { game_random.crt_rand_state = seed; }
