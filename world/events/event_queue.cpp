// The delayed event queue.
#include "world/events/event_queue.h"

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
    for (;;) {
        bool waiting = false;
        for (const queued_event& e : world.event_queue)
            waiting = waiting || e.type != EVENT_FREE;
        if (!waiting)
            return;
        events_advance(0.001f);
    }
}

void events_cancel_target(void* target)
{
    for (queued_event& e : world.event_queue)
        if (e.type == EVENT_FADE_STEP && e.target == target)
            free_slot(e);
}
