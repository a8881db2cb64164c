#include "core/random.h"

uint32_t random_state = 0;

int random_int(int n)
{
    random_state *= 663608941u;
    return static_cast<int>((uint64_t{random_state} * static_cast<uint32_t>(n)) >> 32);
}

void random_seed(uint32_t n) { random_state = n | 1u; }
