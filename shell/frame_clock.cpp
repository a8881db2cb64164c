// The frame clock's calls through its hooks or the platform timer, and
// the playback's pacing against the recorded frame times.
#include "shell/frame_clock.h"

#include <algorithm>

#include "platform/common/timer.h"
#include "shell/state_machine.h"

frame_clock_hooks frame_clock;

namespace {

constexpr float SLOW_FACTOR = 1.1f;
constexpr float SLOW_TIME_TO_SHRINK = 3.0f;
constexpr float ON_TIME_TO_FORGET = 0.3f;
constexpr float LONGEST_WAIT = 0.5f;

}  // namespace

float frame_clock_delta()
{
    return frame_clock.frame_delta ? frame_clock.frame_delta() : timer_frame_delta();
}

void frame_clock_wait(float seconds)
{
    if (frame_clock.wait)
        frame_clock.wait(seconds);
    else
        timer_wait(seconds);
}

float frame_clock_live_delta(float shortest)
{
    float t = frame_clock_delta();
    // On the virtual clock too: the wait moves it on, so a timed level's
    // clock and a key script's times both follow machine time.
    if (t < shortest) {
        frame_clock_wait(shortest - t);
        t += frame_clock_delta();
    }
    return t;
}

int playback_pace(float t, float recorded_dt)
{
    if (t > SLOW_FACTOR * recorded_dt) {
        state_machine.playback_fast_sum = 0;
        state_machine.playback_slow_sum += t;
        if (state_machine.playback_slow_sum >= SLOW_TIME_TO_SHRINK) {
            state_machine.playback_slow_sum = 0;
            return 1;
        }
        return 0;
    }
    if (t < recorded_dt) {
        frame_clock_wait(std::min(recorded_dt - t, LONGEST_WAIT));
        frame_clock_delta();
    }
    state_machine.playback_fast_sum += recorded_dt;
    if (state_machine.playback_slow_sum > 0)
        state_machine.playback_slow_sum += recorded_dt;
    if (state_machine.playback_fast_sum >= ON_TIME_TO_FORGET) {
        state_machine.playback_fast_sum = 0;
        state_machine.playback_slow_sum = 0;
    }
    return 0;
}
