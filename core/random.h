// The project's two random generators. Neither uses the host's rand().
#pragma once

#include <cstdint>

// The game's generator: seed = seed * 663608941 (mod 2^32); the result
// is the upper 32 bits of the 64-bit product seed * n, so 0..n-1 for
// n > 0. Every result is 0 before the first random_seed.
int random_int(int n);
// seed = n | 1 (always odd).
void random_seed(uint32_t n);
// The generator's state (0 at program start).
extern uint32_t random_state;

// The run-time library's 15-bit generator: x = x * 1103515245 + 12345,
// result bits 16..30 of the new x, range 0..CRT_RAND_MAX. The state
// starts at 1, as if crt_srand(1) had run. Header-only, so that code
// outside the game (the emulator) uses it without linking the core.
constexpr int CRT_RAND_MAX = 32767;
inline uint32_t crt_rand_state = 1;

inline int crt_rand()
{
    crt_rand_state = crt_rand_state * 1103515245u + 12345u;
    return static_cast<int>((crt_rand_state >> 16) & 0x7FFF);
}

inline void crt_srand(uint32_t seed) { crt_rand_state = seed; }
