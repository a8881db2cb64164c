// The running level's one record.
#include "world/level_state.h"

#include <algorithm>
#include <climits>
#include <cstdint>

// Holds the running level's record and adds points to its score.
level_record level_state;

void level_score_add(int points)
{
    int& score = level_state.live.score;
    // Summed in 64 bits so it can't overflow before the clamp: 2147483600 + 100 gives 2147483647.
    score = int(std::clamp<int64_t>(int64_t(score) + points, INT_MIN, INT_MAX));
}
