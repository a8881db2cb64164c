// Value ramps.
#include "world/ramp.h"

#include <cmath>

// Stores a target and a signed rate, which ramp_advance applies step by step until current lands
// on the target.
void ramp_set(ramp* r, float v)
{
    r->current = v;
    r->target = v;
}

void ramp_to(ramp* r, float target, float time)
{
    r->target = target;
    if (time >= 0.0001f)
        r->rate = (target - r->current) / time;
    else
        r->current = target;
}

void ramp_to_at_rate(ramp* r, float target, float speed)
{
    r->target = target;
    r->rate = target - r->current <= 0 ? -speed : speed;
}

int ramp_advance(ramp* r, float dt)
{
    if (r->current == r->target)
        return 0;
    float previous = r->current;
    float step = r->rate * dt;
    r->current += step;
    // From 0 towards 1, a step of 1.2 covers the whole distance, so current becomes 1.
    if (!(std::fabs(r->target - previous) > std::fabs(step)))
        r->current = r->target;
    return 1;
}
