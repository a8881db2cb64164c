// The run-time library's 15-bit generator: x = x * 1103515245 + 12345,
// result bits 16..30 of the new x, range 0..CRT_RAND_MAX. The caller
// holds the state; it starts at 1, as if srand(1) had run.
#pragma once

#include <cstdint>

constexpr int CRT_RAND_MAX = 32767;

inline int crt_rand_next(uint32_t& state)
{
    state = state * 1103515245u + 12345u;
    return static_cast<int>((state >> 16) & 0x7FFF);
}
