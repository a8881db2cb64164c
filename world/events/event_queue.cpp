// The delayed event queue.
#include "world/events/event_queue.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/exit.h"
#include "graphics/video/vidsys.h"
#include "world/actions/action.h"
#include "world/objects/activation.h"
#include "world/objects/object.h"
#include "world/sound/sound_table.h"
#include "world/world.h"

namespace {

void free_slot(queued_event& e)
{
    if (e.done)
        e.done(&e);
    e.type = EVENT_FREE;
}

void run(queued_event& e)
{
    switch (e.type) {
    case EVENT_PALETTE_HUE:
        vidsys_set_palette_hue(e.params.hue[0], e.params.hue[1], e.params.hue[2], 0, 0, 1);
        break;
    case EVENT_FADE_STEP:
        if (std::fabs(e.params.level) < 0.0001f)
            object_set_enabled(static_cast<object_base*>(e.target), 0);
        break;
    case EVENT_FIRE_ACTION: {
        auto* shared = static_cast<delayed_action_shared*>(e.target);
        action_fire(shared->inner);
        break;
    }
    case EVENT_START_SOUND: sound_start(static_cast<sound_slot*>(e.target)); break;
    default: graceful_exitf("unknown event:%d", e.type);
    }
}

// The flush moves the queue on in steps of 1 ms, counted in double: a
// float time that has grown too large to take a small step never holds
// it up.
constexpr double FLUSH_STEP = 0.001;

// The steps an event still waits; one at least, as every pass is.
double steps_left(const queued_event& e)
{
    const double steps = std::ceil((double(e.due) - double(e.elapsed)) / FLUSH_STEP);
    return steps > 1 ? steps : 1.0;
}

// One pass of the flush: the queue moves on at once by the steps the
// first of its events still waits, and the events whose time has come
// run in slot order (at least that first one). An event queued during
// the pass moves on by one step when the pass reaches its slot. Counts
// what ran in `ran`, and stops at EVENT_FLUSH_MAX_RUNS; false when
// nothing waited.
bool flush_pass(int& ran)
{
    double waited[max_events];  // 0: free when the pass began
    double pass = INFINITY;
    bool waiting = false;
    for (int i = 0; i < max_events; ++i) {
        const queued_event& e = world.event_queue[i];
        waited[i] = e.type == EVENT_FREE ? 0 : steps_left(e);
        if (waited[i] > 0)
            pass = std::min(pass, waited[i]);
        waiting = waiting || waited[i] > 0;
    }
    for (int i = 0; i < max_events && ran < EVENT_FLUSH_MAX_RUNS; ++i) {
        queued_event& e = world.event_queue[i];
        if (e.type == EVENT_FREE)
            continue;
        const bool new_event = waited[i] == 0;
        const double steps = new_event ? 1.0 : pass;
        if ((new_event ? steps_left(e) : waited[i]) > steps) {
            e.elapsed = float(double(e.elapsed) + steps * FLUSH_STEP);
            continue;
        }
        run(e);
        free_slot(e);
        ++ran;
    }
    return waiting;
}

// Events that keep queueing others (an action that, delayed, sets
// itself off again) would keep a flush from ending: what still waits
// after EVENT_FLUSH_MAX_RUNS is freed without running.
void drop_waiting(int ran)
{
    int dropped = 0;
    for (queued_event& e : world.event_queue)
        if (e.type != EVENT_FREE) {
            free_slot(e);
            ++dropped;
        }
    if (dropped > 0)
        std::printf("events_flush: %d events ran and more kept coming; %d dropped\n", ran, dropped);
}

}  // namespace

void events_clear()
{
    for (queued_event& e : world.event_queue)
        e.type = EVENT_FREE;
}

queued_event* event_alloc()
{
    for (queued_event& e : world.event_queue) {
        if (e.type == EVENT_FREE) {
            e.done = nullptr;
            return &e;
        }
    }
    for (int line = 0; line < max_events / 10; ++line) {
        const queued_event* e = &world.event_queue[line * 10];
        std::printf("EVENT:%d %d %d %d %d %d %d %d %d %d\n", e[0].type, e[1].type, e[2].type, e[3].type,
                    e[4].type, e[5].type, e[6].type, e[7].type, e[8].type, e[9].type);
    }
    graceful_exit("raise max_events");
}

void events_advance(float dt)
{
    for (queued_event& e : world.event_queue) {
        if (e.type == EVENT_FREE)
            continue;
        e.elapsed += dt;
        if (e.elapsed < e.due)
            continue;
        run(e);
        free_slot(e);
    }
}

void events_flush()
{
    int ran = 0;
    while (ran < EVENT_FLUSH_MAX_RUNS)
        if (!flush_pass(ran))
            return;
    drop_waiting(ran);
}

void events_cancel_target(void* target)
{
    for (queued_event& e : world.event_queue)
        if (e.type == EVENT_FADE_STEP && e.target == target)
            free_slot(e);
}
