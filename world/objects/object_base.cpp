// The object header: initialisation from attributes and the default destroy.
#include <cstdio>
#include <cstring>
#include <string>

#include "base/escaped_text.h"
#include "core/memory.h"
#include "core/oat.h"
#include "world/level_state.h"
#include "world/actions/action.h"
#include "world/actions/object_id.h"
#include "world/events/event_queue.h"
#include "world/objects/object.h"
#include "world/rooms/room.h"
#include "world/world.h"
#include "world/objects/object_naming.h"

namespace {

// Fills the common header of a game object from its attribute scope and later releases what that
// header owns. object_base_init clears the header, reads the fields and builds the three action
// lists; it also installs object_base_free as the destroy operation, which a class with data of
// its own may replace. Records come zeroed from object_alloc_record and go back through
// object_free_record, which has to run after destroy, since destroy still reads the record.
void read_additional_rooms(object_base* object, oat_scope* scope)
{
    oat_list* names = oat_get_list(scope, "ADDITIONAL_ACTIVE_ROOMS");
    // The list runs newest first: the last name of the file comes first.
    for (int i = 0; i < names->count; ++i) {
        const char* name = oat_value_string(names->entries[i].value);
        room* found = room_by_name(name);
        if (!found) {
            std::printf("WARNING: couldn't find room \"%s\"\n", escaped_text(name).c_str());
            continue;
        }
        // Tested before the store, so 32 rooms fit and the 33rd room found is fatal. Names that
        // matched no room were skipped above and take no slot.
        if (object->additional_room_count >= MAX_ADDITIONAL_ROOMS)
            refuse_value_where("ERROR: more than " + std::to_string(MAX_ADDITIONAL_ROOMS) +
                                   " ADDITIONAL_ACTIVE_ROOMS",
                               names->entries[i].value);
        object->additional_active_rooms[object->additional_room_count++] = found;
    }
}

action_list* read_actions(oat_scope* scope, const char* name)
{
    return action_list_create(oat_get_list(scope, name));
}

}  // namespace

void object_base_init(object_base* object, oat_scope* scope, const object_ops* ops)
{
    // Wipes whatever the header held before, links and parent_transform included, so those may be
    // set only after this call. Class fields behind the header are untouched.
    std::memset(object, 0, sizeof *object);
    object->destroy = object_base_free;
    object->ops = ops;
    object_id_read(object->id, scope, 1);
    object->lifetime = oat_get_real(scope, "LIFETIME", 0.0f);
    object->enabled = oat_get_bool(scope, "ENABLED", 1);
    read_additional_rooms(object, scope);
    object->death_actions = read_actions(scope, "DEATH_ACTIONS");
    object->die_actions = read_actions(scope, "DIE_ACTIONS");
    object->damaged_actions = read_actions(scope, "DAMAGED_ACTIONS");
    object->is_enemy = oat_get_bool(scope, "IS_ENEMY", 0);
    object->is_treasure = oat_get_bool(scope, "IS_TREASURE", 0);
    // Counted each time a header is filled, so a second call for the same enemy would raise the
    // total again.
    if (object->is_enemy)
        level_state.enemies_total += 1;
    object->object_health = oat_get_real(scope, "OBJECT_HEALTH", -1.0f);
}

void object_base_free(object_base* object)
{
    action_list_free(object->damaged_actions);
    action_list_free(object->die_actions);
    action_list_free(object->death_actions);
    object->damaged_actions = object->die_actions = object->death_actions = nullptr;
    delete object->parent_transform;
    object->parent_transform = nullptr;
    if (object->owning_list)
        list_remove(object->owning_list, object);
    if (object->sub_list)
        list_remove(object->sub_list, object);
    // A fade step queued for this object must not touch it once it is gone.
    events_cancel_target(object);
}

void object_read_frame_tick(object_base* object, oat_scope* scope)
{
    // TRUE leaves substep_tick as it stands, which is 0 only after object_base_init has run.
    if (!oat_get_bool(scope, "FORCE_FRAME_TICK", 0))
        object->substep_tick = 1;
}

// Needs a current parent transform, as the pointer is dereferenced unchecked. The copy belongs to
// the caller; once stored in parent_transform, object_base_free deletes it.
mat34* object_copy_parent_transform() { return new mat34(*world.current_parent_transform); }

void* object_alloc_record(size_t size)
{
    void* record = mem_calloc(1, size);
    // New records go to the head, so a creation that ends normally can take them off until it
    // meets the head it began with, leaving an outer creation's records listed.
    if (world.creations_under_way > 0)
        list_push(&world.objects_in_creation, record);
    return record;
}

void object_free_record(object_base* object) { mem_free(object); }
