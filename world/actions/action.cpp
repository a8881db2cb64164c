// Action creation, firing and freeing; delayed actions.
#include "world/actions/action.h"

#include <cstring>
#include <memory>
#include <string>

#include "base/escaped_text.h"
#include "core/oat.h"
#include "world/events/event_queue.h"
#include "world/objects/object_naming.h"
#include "world/zones/inv_condition.h"
#include "world/game_hooks.h"

namespace {

// Creates actions from their records, fires them and frees them. action_create finds the creator
// for TYPE in a table and, for a positive DELAY, wraps the result in a delayed action. action_fire
// checks the inventory condition and then calls the action's own fire function, which for a
// delayed action only queues an event. The wrapper and its queued events share the inner action by
// a reference count, and the last one to let go destroys it. Object actions have a table and
// functions of their own.
action* create_by_type(oat_scope* scope)
{
    const char* type = oat_get_string(scope, "TYPE", nullptr);
    for (const action_type_entry& entry : action_type_table)
        if (std::strcmp(entry.name, type) == 0)
            return entry.create(scope);
    const std::string message = "ERROR: action TYPE \"" + escaped_text(type) + "\" not found";
    refuse_value_where(message, oat_need_value(scope, "TYPE"));
}

// The inventory condition sits on this wrapper, not on the inner action, so it is tested when the
// action is triggered, before the wait.
struct delayed_action : action {
    float delay;
    delayed_action_shared* shared;
};

void delayed_event_done(queued_event* event)
{
    delayed_action_release(static_cast<delayed_action_shared*>(event->target));
}

void delayed_fire(action* self)
{
    auto* a = static_cast<delayed_action*>(self);
    queued_event* event = event_alloc();
    event->type = EVENT_FIRE_ACTION;
    event->due = a->delay;
    event->elapsed = 0;
    event->target = a->shared;
    event->done = delayed_event_done;
    // Each queued event holds a reference, so the inner action outlives a wrapper freed during the
    // wait. Two firings still pending make 3 references.
    a->shared->references += 1;
}

void delayed_destroy(action* self)
{
    auto* a = static_cast<delayed_action*>(self);
    // Gives up only the wrapper's own reference; pending events keep theirs.
    delayed_action_release(a->shared);
    inv_condition_free(a->condition);
    delete a;
}

}  // namespace

void delayed_action_release(delayed_action_shared* shared)
{
    shared->references -= 1;
    if (shared->references == 0) {
        shared->inner->destroy(shared->inner);
        delete shared;
    }
}

action* action_create(oat_scope* scope)
{
    float delay = oat_get_real(scope, "DELAY", 0.0f);
    action* result;
    // A zero or negative delay yields the bare action, with no event involved.
    if (delay <= 0) {
        result = create_by_type(scope);
    } else {
        auto* a = new delayed_action{};
        a->destroy = delayed_destroy;
        a->fire = delayed_fire;
        a->delay = delay;
        // The count starts at 1 for the wrapper itself.
        a->shared = new delayed_action_shared{create_by_type(scope), 1};
        result = a;
    }
    result->condition = inv_condition_read(scope);
    return result;
}

action_list* action_list_create(oat_list* records)
{
    if (!records || records->count == 0)
        return nullptr;
    // Freed with the actions made so far when a refusal unwinds the reading.
    std::unique_ptr<action_list, void (*)(action_list*)> list(new action_list, action_list_free);
    // The list runs newest first; actions keep file order.
    for (int i = records->count - 1; i >= 0; --i)
        list->actions.push_back(action_create(oat_value_record(records->entries[i].value)));
    return list.release();
}

void action_fire(action* a)
{
    if (const inv_condition* c = a->condition) {
        if (!world_game.inventory_has_item(c->item_id, c->count))
            return;
        // The item is used up before the action fires, so a delayed action takes it at once.
        if (c->delete_flag)
            inv_condition_consume(c);
    }
    a->fire(a);
}

void action_list_fire(action_list* list)
{
    if (!list)
        return;
    // Order matters: an action that uses up an item can make a later one in the list fail its
    // condition.
    for (action* a : list->actions)
        action_fire(a);
}

void action_list_free(action_list* list)
{
    if (!list)
        return;
    for (auto it = list->actions.rbegin(); it != list->actions.rend(); ++it)
        (*it)->destroy(*it);
    delete list;
}

object_action* object_action_create(oat_scope* scope)
{
    const char* type = oat_get_string(scope, "TYPE", nullptr);
    for (const object_action_type_entry& entry : object_action_type_table)
        if (std::strcmp(entry.name, type) == 0)
            return entry.create(scope);
    const std::string message = "ERROR: object action TYPE \"" + escaped_text(type) + "\" not found";
    refuse_value_where(message, oat_need_value(scope, "TYPE"));
}

void object_action_apply(object_action* oa, object_base* target) { oa->apply(oa, target); }

void object_action_free(object_action* oa)
{
    // Null is accepted, and a record without a destroy function is left alone.
    if (oa && oa->destroy)
        oa->destroy(oa);
}
