// The four object action types: ENABLE, DISABLE, MESSAGE, BODY_FADEAWAY.
#include <cmath>
#include <vector>

#include "core/oat.h"
#include "world/actions/action.h"
#include "world/actions/message.h"
#include "world/events/event_queue.h"
#include "world/objects/activation.h"
#include "world/objects/object.h"

namespace {

// Supplies the actions listed in the table at the end, each through a create function that takes a
// scope and returns an object_action. Later calls go through the destroy and apply pointers stored
// in it, so each of those functions casts back to the struct its create function allocated. ENABLE
// and DISABLE share one struct, MESSAGE forwards stored messages, and BODY_FADEAWAY enables the
// target and queues timed events.
constexpr int FADE_STEPS = 10;

struct enable_action : object_action {
    int value;
};

void enable_apply(object_action* self, object_base* target)
{
    object_set_enabled(target, static_cast<enable_action*>(self)->value);
}

void enable_destroy(object_action* self) { delete static_cast<enable_action*>(self); }

object_action* enable_create(oat_scope*) { return new enable_action{{enable_destroy, enable_apply}, 1}; }
object_action* disable_create(oat_scope*) { return new enable_action{{enable_destroy, enable_apply}, 0}; }

struct message_action : object_action {
    std::vector<object_message> messages;  // file order
};

void message_apply(object_action* self, object_base* target)
{
    for (const object_message& m : static_cast<message_action*>(self)->messages)
        object_handle_message(target, &m);
}

void message_destroy(object_action* self)
{
    auto* a = static_cast<message_action*>(self);
    // object_message has no destructor, so each params copy is freed by hand before the vector
    // goes.
    for (object_message& m : a->messages)
        message_free(&m);
    delete a;
}

object_action* message_create(oat_scope* scope)
{
    auto* a = new message_action{};
    a->destroy = message_destroy;
    a->apply = message_apply;
    oat_list* records = oat_need_list(scope, "MESSAGE_LIST");
    // Walking back from the last entry puts the messages in file order, which is the order
    // message_apply sends them in.
    for (int i = records->count - 1; i >= 0; --i) {
        object_message m{};
        message_init_target(&m, oat_value_record(records->entries[i].value));
        a->messages.push_back(m);
    }
    return a;
}

struct fadeaway_action : object_action {
    float start_delay;
    float step;
};

void fadeaway_apply(object_action* self, object_base* target)
{
    auto* a = static_cast<fadeaway_action*>(self);
    object_set_enabled(target, 1);
    for (int i = 0; i < FADE_STEPS; ++i) {
        queued_event* event = event_alloc();
        event->type = EVENT_FADE_STEP;
        event->target = target;
        event->elapsed = 0;
        // With start_delay 2 and step -0.5 the events fall due at 2, 2.5 and so on to 6.5. The
        // sign of step only picks whether level falls from 0.9 to 0 or rises from 0.09 to 0.99.
        event->due = a->start_delay + std::fabs(a->step) * static_cast<float>(i);
        event->params.level =
            a->step > 0 ? 0.9f - 0.1f * static_cast<float>(i) : 0.09f + 0.1f * static_cast<float>(i);
    }
}

void fadeaway_destroy(object_action* self) { delete static_cast<fadeaway_action*>(self); }

object_action* fadeaway_create(oat_scope* scope)
{
    const vec3* fade = oat_get_vector(scope, "FADE_ATTRIBUTES", nullptr);
    auto* a = new fadeaway_action{};
    a->destroy = fadeaway_destroy;
    a->apply = fadeaway_apply;
    a->start_delay = fade->x < 0 ? 0.0f : fade->x;
    a->step = fade->y;
    return a;
}

}  // namespace

const object_action_type_entry object_action_type_table[4] = {
    {"ENABLE", enable_create},
    {"DISABLE", disable_create},
    {"MESSAGE", message_create},
    {"BODY_FADEAWAY", fadeaway_create},
};
