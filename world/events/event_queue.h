// The delayed event queue: one fixed queue of timed events (delayed
// actions, fade steps, delayed sound starts, palette tints), advanced once
// per frame by the frame time.
#pragma once

constexpr int max_events = 300;
// The most events one flush runs; what still waits after them is freed
// without running.
constexpr int EVENT_FLUSH_MAX_RUNS = 10 * max_events;

enum event_type : int {
    EVENT_FREE = 0,
    EVENT_PALETTE_HUE = 1,
    EVENT_FADE_STEP = 3,
    EVENT_FIRE_ACTION = 4,
    EVENT_START_SOUND = 7,
};

struct queued_event {
    void (*done)(queued_event* event);  // after the event ran; may be empty
    int type;
    union {
        float hue[3];  // palette hue: red, green, blue factors
        float level;   // fade step
        unsigned char bytes[40];
    } params;
    float due;  // seconds after queueing
    float elapsed;
    void* target;  // fade step: the object; fire action: the shared
                   // record; start sound: the sound slot
};

void events_clear();
// The first free slot, its done function cleared; a full queue logs the
// slot types and is fatal "raise max_events".
queued_event* event_alloc();
void events_advance(float dt);
// Runs everything still waiting, in the order of their times at 0.001 s
// resolution (slot order within one step), however long they wait; and
// what they queue, up to EVENT_FLUSH_MAX_RUNS events in all.
void events_flush();
// Frees, without running them, the fade steps queued for an object that
// is going away (their done functions still run).
void events_cancel_target(void* target);
