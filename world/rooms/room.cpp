// The room list, the lookups of a room by point and by name, following
// links as a point moves, and freeing a room.
#include "world/rooms/room.h"

#include <strings.h>

#include "core/exit.h"
#include "core/memory.h"
#include "graphics/render/portals.h"
#include "world/physics/room_physics.h"
#include "world/world.h"

// Looks rooms up in the world's list by point or name, follows side links as a point moves, and
// releases rooms. room_find takes the first box that holds the point, faces included, while
// room_step starts from a known room and looks only at its links. Freeing has two stages:
// room_free releases what a room holds, then its caller frees the record itself.
room* room_find(const vec3& p)
{
    for (room* r = world.room_list; r; r = r->next) {
        if (p.x >= r->box_min.x && p.x <= r->box_max.x && p.y >= r->box_min.y && p.y <= r->box_max.y &&
            p.z >= r->box_min.z && p.z <= r->box_max.z)
            return r;
    }
    return nullptr;
}

room* room_step(room* r, const vec3& p)
{
    if (!r)
        graceful_exit("room link err W/S");
    // The axes go in turn, x, z, then y, each tested against the room reached so far, so one call
    // can cross up to three links.
    if (p.x < r->box_min.x && r->links[SIDE_W])
        r = room_link(r, SIDE_W);
    else if (p.x > r->box_max.x && r->links[SIDE_E])
        r = room_link(r, SIDE_E);
    if (!r)
        graceful_exit("room link err N/S");
    if (p.z < r->box_min.z && r->links[SIDE_N])
        r = room_link(r, SIDE_N);
    else if (p.z > r->box_max.z && r->links[SIDE_S])
        r = room_link(r, SIDE_S);
    if (!r)
        graceful_exitf("room link err U/D (%f)", p.y);
    if (p.y < r->box_min.y && r->links[SIDE_D])
        r = room_link(r, SIDE_D);
    else if (p.y > r->box_max.y && r->links[SIDE_U])
        r = room_link(r, SIDE_U);
    return r;
}

room* room_by_name(const char* name)
{
    for (room* r = world.room_list; r; r = r->next)
        if (strcasecmp(r->name, name) == 0)
            return r;
    return nullptr;
}

void room_kludge_list_free(list_node** list)
{
    for (list_node* node = *list; node; node = node->next) {
        auto* kludge = static_cast<room*>(node->data);
        // A kludge room is a full room record, so room_free comes back here for its own list.
        room_free(kludge);
        mem_free(kludge);
    }
    list_free(list);
}

void room_free(room* r)
{
    room_kludge_list_free(&r->kludge_links);
    // Borrowed for one frame from a LINKMASK_ZONE, which frees it.
    r->frame_kludge_links = nullptr;
    delete r->physics;
    r->physics = nullptr;
    for (room_portal*& portal : r->portals) {
        if (portal) {
            portal_free_verts(portal);
            mem_free(portal);
            portal = nullptr;
        }
    }
}

room* room_alloc()
{
    auto* r = static_cast<room*>(mem_calloc(1, sizeof(room)));
    if (!r)
        graceful_exit("room mem err");
    return r;
}

void room_list_free()
{
    while (world.room_list) {
        room* r = world.room_list;
        // The head moves on first, because next lies inside the memory about to be freed.
        world.room_list = r->next;
        room_free(r);
        mem_free(r);
    }
    world.start_room = nullptr;
}
