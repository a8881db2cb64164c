// Value ramps: a float that moves towards a target at a rate. Bodies, the
// world's frame timing, the camera's field-of-view wobble and the player
// use them.
#pragma once

struct ramp {
    float current;
    float target;
    float rate;  // units per second, signed
};

// current = target = v.
void ramp_set(ramp* r, float v);
// Heads for the target within the time; a time below 0.0001 jumps there
// at once (the rate is then left as it was).
void ramp_to(ramp* r, float target, float time);
// Heads for the target at the given speed.
void ramp_to_at_rate(ramp* r, float target, float speed);
// 0 when current equals target; otherwise one step of rate x dt that
// stops exactly on the target, and 1.
int ramp_advance(ramp* r, float dt);
