// The clock the frame step reads: the platform's timer, or a fake one
// that a test installs.
#pragma once

struct frame_clock_hooks {
    // Seconds since the previous call.
    float (*frame_delta)() = nullptr;
    // Waits at least that many seconds.
    void (*wait)(float seconds) = nullptr;
};

// Null entries use the platform timer (timer_frame_delta, timer_wait).
extern frame_clock_hooks frame_clock;

float frame_clock_delta();
void frame_clock_wait(float seconds);

// The time a frame of live play took. A frame shorter than `shortest`
// waits out the rest, so that the game never simulates time that did not
// pass: on the real clock and on the virtual one (which moves only as the
// program spends time, a wait included), so that game time follows
// machine time on both.
float frame_clock_live_delta(float shortest);

// The playback's pacing after a frame: t is the time the frame really
// took, recorded_dt the frame time of the recording. Waits when the
// machine is faster than the recording, and returns 1 when it has been
// slower by more than 10 % for 3 s of frames (the view is then made one
// step smaller).
int playback_pace(float t, float recorded_dt);
