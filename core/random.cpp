// The game's generator: a multiplicative congruential step, and the upper
// half of the state times n as the number below n.
#include "core/random.h"

random_record game_random;

int random_int(int n)
{
    game_random.random_state *= 663608941u;
    return static_cast<int>((uint64_t{game_random.random_state} * static_cast<uint32_t>(n)) >> 32);
}

void random_seed(uint32_t n) { game_random.random_state = n | 1u; }
