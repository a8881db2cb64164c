// COUNTER_ACTION: an integer changed by messages that fires the actions
// whose threshold the new value equals.

#include <climits>

#include "core/keywords.h"
#include "core/oat.h"
#include "core/whole.h"
#include "world/actions/action.h"
#include "world/actions/message.h"
#include "world/classes/sound_objects.h"
#include "world/objects/activation.h"
#include "world/objects/object.h"
#include "world/objects/object_naming.h"
#include "world/objects/placement.h"

namespace {

constexpr int MAX_COUNTER_ACTIONS = 50;

// The base must stay the first member, because as_counter casts the object pointer straight to
// this type. thresholds[i] belongs to actions[i] for i below count, and the counter owns the
// actions.
struct counter_action {
    object_base base;
    vec3 position;
    int value;
    int count;
    int thresholds[MAX_COUNTER_ACTIONS];
    action* actions[MAX_COUNTER_ACTIONS];
};

counter_action* as_counter(object_base* o) { return reinterpret_cast<counter_action*>(o); }

void counter_tick(object_base* self, float) { object_move(self, as_counter(self)->position); }

void counter_message(object_base* self, const object_message* message)
{
    if (message->kind != TARGET_COUNTER)
        return;
    counter_action* c = as_counter(self);
    oat_scope* params = message->params;
    const int kind = enum_lookup_field(Counter_Message_Type, params, "CONTENTS", "Counter_Message_Type");
    const float value = oat_need_real(params, "VALUE");
    switch (kind) {
    case 0:  // XOR
        c->value ^= whole_held(value, INT_MIN, INT_MAX);
        break;
    case 1:  // OR
        c->value |= whole_held(value, INT_MIN, INT_MAX);
        break;
    case 2:  // ADD, the sum taken in floating point
        // An integer sum past INT_MAX would be undefined; the float sum merely grows large and
        // reaches whole_held together with the bounds.
        c->value = whole_held(static_cast<float>(c->value) + value, INT_MIN, INT_MAX);
        break;
    default:  // SET
        c->value = whole_held(value, INT_MIN, INT_MAX);
        break;
    }
    // In file order: of two texts at one threshold the later stays on screen.
    for (int i = 0; i < c->count; ++i)
        if (c->thresholds[i] == c->value)
            action_fire(c->actions[i]);
}

void counter_free(object_base* self)
{
    counter_action* c = as_counter(self);
    // The actions go first, while the record that points to them still exists.
    for (int i = 0; i < c->count; ++i)
        c->actions[i]->destroy(c->actions[i]);
    c->count = 0;
    object_base_free(self);
}

const object_ops counter_ops = {
    .tick = counter_tick,
    .message = counter_message,
};

}  // namespace

object_base* counter_action_create(const object_placement* placement, oat_scope* scope)
{
    // The loop below counts up from whatever count holds, so the record has to come zeroed.
    auto* c = static_cast<counter_action*>(object_alloc_record(sizeof(counter_action)));
    object_base_init(&c->base, scope, &counter_ops);
    c->base.destroy = counter_free;
    c->position = placement->position;
    // The starting value is not compared with the thresholds; an entry that equals it waits for a
    // message.
    c->value = oat_need_int(scope, "COUNTER", INT_MIN, INT_MAX);
    oat_list* entries = oat_get_list(scope, "ACTIONS");
    // Checked before the loop fills the fixed arrays, which has no bound of its own.
    if (entries->count > MAX_COUNTER_ACTIONS)
        refuse_value_where("ERROR: COUNTER_ACTION with more than " + std::to_string(MAX_COUNTER_ACTIONS) +
                               " ACTIONS",
                           oat_need_value(scope, "ACTIONS"));
    // The list runs newest first; the entries keep the file's order.
    for (int i = entries->count - 1; i >= 0; --i) {
        oat_scope* entry = oat_value_record(entries->entries[i].value);
        c->thresholds[c->count] = oat_need_int(entry, "COUNTER", INT_MIN, INT_MAX);
        c->actions[c->count] = action_create(entry);
        ++c->count;
    }
    object_place(&c->base, c->position);
    return &c->base;
}
