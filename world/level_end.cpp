// The end of the world's objects at level end, with the dump of room
// boxes, the player's position and the EDIT_OBJECT placements to the log.
#include <cstdio>

#include "base/escaped_text.h"
#include "platform/common/common_state.h"
#include "platform/common/recording.h"
#include "world/bodies/body_object.h"
#include "world/objects/object.h"
#include "world/physics/phys_object.h"
#include "world/rooms/room.h"
#include "core/maths.h"
#include "world/world.h"
#include "world/game_hooks.h"

namespace {

// Logs where the rooms, the player and the edited objects are, then destroys the world's objects.
// The dump has to come first, because it reads the player and the objects behind the edit list,
// which the teardown frees. Placements are logged relative to a parent or a room rather than in
// world coordinates.
void dump_rooms()
{
    for (room* r = world.room_list; r; r = r->next)
        std::printf("ROOM %s, world coords ZONE zone box ( %f %f %f %f %f %f )\n ",
                    escaped_text(r->name).c_str(), r->box_min.x, r->box_min.y, r->box_min.z, r->box_max.x,
                    r->box_max.y, r->box_max.z);
}

void dump_player()
{
    if (!world.current_player)
        return;
    const phys_object* p = world_game.player_get_phys(world.current_player);
    // The position relative to the room's origin; without a room it stays in world coordinates,
    // and both lines then show the same place.
    vec3 local = p->position;
    if (p->room)
        local = vsub(local, p->room->origin);
    std::printf("\ncamera object world pos: %5.5f %5.5f %5.5f\n", p->position.x, p->position.y,
                p->position.z);
    std::printf("camera object room pos:  %5.5f %5.5f %5.5f (%5.5f)\n", local.x, local.y, local.z,
                world_game.player_yaw(world.current_player));
    std::printf("camera object vel: %5.5f %5.5f %5.5f\n", p->velocity.x, p->velocity.y, p->velocity.z);
}

void dump_edit_object(object_base* object)
{
    // Both the room's name and its origin are read below, so an object without a room ends here.
    if (!object->room) {
        std::printf("edit object outside of rooms\n");
        std::printf("\n");
        return;
    }
    std::printf("object %s room %s :\n", escaped_text(object->id).c_str(),
                escaped_text(object->room->name).c_str());
    vec3 a = edit_object_angles(object);
    mat34 parent_inverse;
    // A subobject is logged in its parent's space, which takes the inverse of the parent's
    // transform. If there is no parent transform or it can't be inverted, the object is logged
    // relative to its room instead.
    if (object->is_subobject && object->parent_transform &&
        mat34_invert(parent_inverse, *object->parent_transform)) {
        vec3 p;
        mat34_transform_point(p, object->position, parent_inverse);
        std::printf("parent   OBJSTR object %5.5f %5.5f %5.5f  0 0 0  %5.5f %5.5f %5.5f  0 0 0  "
                    "1.0 1.0 1.0\n",
                    p.x, p.y, p.z, a.x, a.y, a.z);
    } else {
        // With a room origin of (10, 0, 0), an object at (12, 1, 3) is logged as 2 1 3.
        vec3 p = vsub(object->position, object->room->origin);
        std::printf("room     OBJSTR object %5.5f %5.5f %5.5f  0 0 0  %5.5f %5.5f %5.5f  0 0 0  "
                    "1.0 1.0 1.0\n",
                    p.x, p.y, p.z, a.x, a.y, a.z);
    }
    std::printf("\n");
}

void dump_level_end()
{
    dump_rooms();
    dump_player();
    if (!world.edit_objects)
        return;
    std::printf("\nedit object list:\n");
    for (list_node* node = world.edit_objects; node; node = node->next)
        dump_edit_object(static_cast<object_base*>(node->data));
}

}  // namespace

void world_free_objects()
{
    if (platform_common.record_mode == 0)
        dump_level_end();
    // Set for the whole teardown, so code reached from a destroy can tell it from a single object
    // going away.
    world.objects_freeing = 1;
    // Takes the head of the list afresh each time instead of following next pointers, since a
    // destroy may unlink its own node and others with it.
    while (world.objects) {
        auto* object = static_cast<object_base*>(world.objects->data);
        list_node* first = world.objects;
        object->destroy(object);
        // A destroy that did not unlink its object must not stop the loop.
        if (world.objects == first)
            list_remove(&world.objects, object);
        // Comes last: destroy and the unlinking above still need the record.
        object_free_record(object);
    }
    world.objects_freeing = 0;
    list_free(&world.objects);
    // Frees only the list; its objects are not destroyed a second time here.
    list_free(&world.edit_objects);
}
