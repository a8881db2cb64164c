// Activation: the active list, the collider list and the active room set;
// placement of objects in rooms.
#include "world/objects/activation.h"

#include <algorithm>
#include <iterator>

#include "base/escaped_text.h"
#include "core/exit.h"
#include "world/camera.h"
#include "world/objects/object.h"
#include "world/objects/object_naming.h"
#include "world/physics/phys_object.h"
#include "world/rooms/room.h"
#include "world/world.h"
#include "world/game_hooks.h"

// Decides which objects are active and keeps them, and those of them that find contacts, in two
// arrays. objects_activate rebuilds both from the rendered rooms and the player's room; between
// rebuilds, enabling an object or changing its range updates the arrays in place. Both ways go
// through object_update_active, which leaves the arrays alone while the rebuilding flag is set.
// Removal leaves null entries behind, so whoever walks the arrays must skip those.
active_objects_record active_objects;

namespace {

// While set, object_update_active leaves the arrays alone.
bool rebuilding = false;

// Reuses the first hole left by a removal before growing the count, so the limit counts slots in
// use up to the last one, and the order of the entries is not the order of adding.
void list_add(object_base** entries, int* count, object_base* object)
{
    for (int i = 0; i < *count; ++i) {
        if (!entries[i]) {
            entries[i] = object;
            return;
        }
    }
    if (*count >= MAX_ACTIVE_OBJECTS)
        graceful_exitf("ERROR: more than %d active objects", MAX_ACTIVE_OBJECTS);
    entries[(*count)++] = object;
}

// Entries are set to null rather than closed up, and the count stays, so the other objects keep
// their index even if a loop over the array is under way.
void list_clear_entries(object_base** entries, int count, object_base* object)
{
    for (int i = 0; i < count; ++i)
        if (entries[i] == object)
            entries[i] = nullptr;
}

bool room_is_active(const room* r)
{
    return std::find(active_objects.rooms, active_objects.rooms + active_objects.room_count, r) !=
           active_objects.rooms + active_objects.room_count;
}

bool in_additional_rooms(const object_base* object, const room* r)
{
    if (!r)
        return false;
    for (int i = 0; i < object->additional_room_count; ++i)
        if (object->additional_active_rooms[i] == r)
            return true;
    return false;
}

// Hands the flag down the whole tree below the child, deepest objects first. It only sets
// in_range; the active state follows when object_update_active runs on the parent.
void set_child_in_range(object_base* child, void* data)
{
    int flag = *static_cast<int*>(data);
    if (child->ops->for_each_child)
        child->ops->for_each_child(child, set_child_in_range, data);
    child->in_range = flag;
}

// The data is the parent's new active state, so a child of an inactive parent turns inactive
// whatever its own flags say.
void update_child_active(object_base* child, void* data)
{
    object_update_active(child, *static_cast<int*>(data));
}

}  // namespace

void active_list_clear()
{
    std::fill(std::begin(active_objects.active), std::end(active_objects.active), nullptr);
    std::fill(std::begin(active_objects.colliders), std::end(active_objects.colliders), nullptr);
    active_objects.active_count = 0;
    active_objects.collider_count = 0;
    active_objects.room_count = 0;
}

void active_list_remove(object_base* object)
{
    list_clear_entries(active_objects.active, active_objects.active_count, object);
    list_clear_entries(active_objects.colliders, active_objects.collider_count, object);
}

void objects_activate()
{
    object_base* player = world.current_player ? player_as_object(world.current_player) : nullptr;

    active_objects.room_count = 0;
    for (int i = 0; i < world.rendered_room_count; ++i)
        active_objects.rooms[active_objects.room_count++] = world.rendered_rooms[i];
    // The player's room counts as active even when it was not rendered, so that objects around the
    // player keep working when the camera looks elsewhere.
    if (player && player->room && !room_is_active(player->room))
        active_objects.rooms[active_objects.room_count++] = player->room;

    // The first pass only settles the flags. Array changes are held back, as both arrays are
    // written anew below.
    rebuilding = true;
    for (list_node* node = world.objects; node; node = node->next) {
        auto* object = static_cast<object_base*>(node->data);
        // Subobjects get their range and active state through their parent's for_each_child.
        if (object->is_subobject)
            continue;
        // The player is in range wherever it is. Other objects need their own room to be active,
        // or the camera's room to be among their additional rooms.
        int in_range = object == player || in_additional_rooms(object, world.camera_room) ||
                       room_is_active(object->room);
        object_set_in_range(object, in_range);
    }
    rebuilding = false;

    int count = 0;
    // This pass does take in subobjects, whose flags the first pass set through their parents. The
    // array ends up without holes, in the order of world.objects.
    for (list_node* node = world.objects; node; node = node->next) {
        auto* object = static_cast<object_base*>(node->data);
        if (!object->active)
            continue;
        if (count >= MAX_ACTIVE_OBJECTS)
            graceful_exitf("ERROR: more than %d active objects", MAX_ACTIVE_OBJECTS);
        active_objects.active[count++] = object;
    }
    // Clears the rest of the array so that no pointer from an earlier, longer list remains.
    std::fill(active_objects.active + count, active_objects.active + MAX_ACTIVE_OBJECTS, nullptr);
    active_objects.active_count = count;

    int colliders = 0;
    // No limit test is needed: the colliders are a subset of the active objects, which were
    // already held to MAX_ACTIVE_OBJECTS.
    for (int i = 0; i < count; ++i)
        if (active_objects.active[i]->ops->find_contacts)
            active_objects.colliders[colliders++] = active_objects.active[i];
    std::fill(active_objects.colliders + colliders, active_objects.colliders + MAX_ACTIVE_OBJECTS, nullptr);
    active_objects.collider_count = colliders;
}

void object_set_in_range(object_base* object, int in_range)
{
    if (in_range != object->in_range) {
        // The children's flags must be set before the update below, which reads them when it works
        // out their active state.
        if (object->ops->for_each_child)
            object->ops->for_each_child(object, set_child_in_range, &in_range);
        object->in_range = in_range;
    }
    // Runs even when the range is unchanged, so a change of the enabled flag since the last update
    // is picked up too.
    object_update_active(object, 1);
}

void object_update_active(object_base* object, int parent_active)
{
    // All three must hold: enabled 1, in range 1 and an inactive parent give 0.
    int now = object->enabled && object->in_range && parent_active;
    if (now == object->active)
        return;
    // Called while object->active still holds the old state; the new one is passed as the
    // argument.
    if (object->ops->active_changed)
        object->ops->active_changed(object, now);
    // Children are reached only when this object's own state changes, because of the early return
    // above.
    if (object->ops->for_each_child)
        object->ops->for_each_child(object, update_child_active, &now);
    object->active = now;
    // The flag is already stored at this point; during a rebuild the arrays are filled from these
    // flags afterwards.
    if (rebuilding)
        return;
    if (now) {
        list_add(active_objects.active, &active_objects.active_count, object);
        if (object->ops->find_contacts)
            list_add(active_objects.colliders, &active_objects.collider_count, object);
    } else {
        active_list_remove(object);
    }
}

void object_set_enabled(object_base* object, int enabled)
{
    if (enabled != object->enabled) {
        // The callback runs before the new value is stored, and only on a real change.
        if (object->ops->enabled_changed)
            object->ops->enabled_changed(object, enabled);
        object->enabled = enabled;
    }
    object_update_active(object, 1);
}

// For a first placement: the room is looked up from the position alone, and a position outside all
// rooms is fatal.
void object_place(object_base* object, const vec3& position)
{
    object->position = position;
    object->room = room_find(position);
    if (!object->room)
        // A long line is cut to fit; the place it was read from stays whole.
        graceful_exit_at("ERROR: object placed outside of rooms:\n" + current_object_description() + "\n",
                         current_object_where());
}

void object_move(object_base* object, const vec3& position)
{
    object->position = position;
    // Starts from the object's present room instead of searching by position alone, so the object
    // must have been placed before. Unlike object_place, the result is not tested here.
    object->room = room_step(object->room, position);
}
