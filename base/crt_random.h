// The run-time library's 15-bit generator: x = x * 1103515245 + 12345,
// result bits 16..30 of the new x, range 0..CRT_RAND_MAX. The state
// starts at 1, as if crt_srand(1) had run.
#pragma once

#include <cstdint>

constexpr int CRT_RAND_MAX = 32767;
inline uint32_t crt_rand_state = 1;

inline int crt_rand()
{
    crt_rand_state = crt_rand_state * 1103515245u + 12345u;
    return static_cast<int>((crt_rand_state >> 16) & 0x7FFF);
}

inline void crt_srand(uint32_t seed) { crt_rand_state = seed; }
