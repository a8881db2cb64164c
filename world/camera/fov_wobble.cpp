// The field of view: normal, widened under water with a ripple, and
// swinging while the player is stunned, blended by three weights.
#include <cmath>

#include "graphics/render/render_state.h"
#include "world/camera.h"
#include "world/ramp.h"

namespace {

constexpr float BASE_HALF_FOV = 0.7853982f;
constexpr float WEIGHT_SPEED = 0.75f;

struct oscillator {
    float phase;
    float rate;
    float amplitude;
    float offset;

    float advance(float dt)
    {
        phase = fmod_positive(phase + rate * dt, TWO_PI);
        return amplitude * std::sin(phase) + offset;
    }
};

struct wobble_state {
    oscillator water;
    oscillator stun;
    ramp weight[3];  // normal, water, stun
} wobble;

float smooth(float w) { return 3 * w * w - 2 * w * w * w; }

}  // namespace

void fov_wobble_reset()
{
    wobble.water = {0, 2.25f, -0.01f, 1.0f};
    wobble.stun = {0, 4.1887903f, 0.19634955f, PI / 4};
    ramp_set(&wobble.weight[0], 1.0f);
    ramp_set(&wobble.weight[1], 0.0f);
    ramp_set(&wobble.weight[2], 0.0f);
}

void fov_wobble_update(float dt, int kind)
{
    float water = wobble.water.advance(dt);
    float stun = wobble.stun.advance(dt);
    for (int i = 0; i < 3; ++i) {
        ramp_to_at_rate(&wobble.weight[i], i == kind ? 1.0f : 0.0f, WEIGHT_SPEED);
        ramp_advance(&wobble.weight[i], dt);
    }
    float h[3];
    for (int i = 0; i < 3; ++i)
        h[i] = smooth(wobble.weight[i].current);
    float total = h[0] + h[1] + h[2];
    // The weights never all vanish together; keep the base view if they do.
    if (total <= 0) {
        render.frustum.half_fov = BASE_HALF_FOV;
        return;
    }
    render.frustum.half_fov = (h[0] * BASE_HALF_FOV + h[1] * water + h[2] * stun) / total;
}
