// Small steps the swimming and walking creatures share.
#pragma once

#include <cmath>

#include "core/maths.h"

// Of to - from - 2 pi, to - from and to - from + 2 pi the one of smallest
// magnitude; earlier ones win ties.
inline float shortest_turn(float from, float to)
{
    float candidates[3] = {to - from - TWO_PI, to - from, to - from + TWO_PI};
    float best = candidates[0];
    for (float c : candidates)
        if (std::fabs(c) < std::fabs(best))
            best = c;
    return best;
}

// Counts t down by dt, not below 0; true when it ran out in this step.
inline bool count_down(float* t, float dt)
{
    if (*t <= 0)
        return false;
    *t -= dt;
    if (*t < 0)
        *t = 0;
    return *t <= 0;
}
