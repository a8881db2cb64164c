// A room's geometry: mesh, box, origin, centre and portals.
#include "core/oat.h"
#include "graphics/models/model.h"
#include "graphics/render/portals.h"
#include "world/rooms/room.h"
#include "core/maths.h"
#include "world/world.h"

// Fills in a room's geometry; it must run before room_load, which reads the box and origin set
// here. room_mesh_get is given the box to fill before the centre is computed from it, and a room
// loaded while world.start_room is unset becomes the start room.
void room_load_geometry(room* r, const vec3& origin)
{
    r->mesh = room_mesh_get(&r->box_min, &r->box_max, r->name, &origin);
    r->origin = origin;
    r->scale = {1, 1, 1};
    if (!world.start_room)
        world.start_room = r;
    r->centre = vscale(vadd(r->box_max, r->box_min), 0.5f);
    for (room_portal*& portal : r->portals)
        portal = nullptr;
    oat_scope scope;
    oat_init(&scope);
    const oat_scope_freed freed(&scope);
    oat_load_optional(&scope, r->name, ".POR", 0);
    portals_load(r, &scope);
}
