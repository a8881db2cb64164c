// Rooms are cells joined through portal polygons on their six sides. A
// room is visible when a portal chain from the camera's room leads to it;
// the current clip planes are then narrowed to the view through those
// portals.
#pragma once

#include <string>

#include "core/maths.h"

struct oat_scope;
#include "graphics/render/portal_graph.h"

inline constexpr int MAX_PORTAL_VERTS = 6;

// One portal polygon of a room side, vertices in world coordinates, each
// allocated on its own (the room code frees the record).
struct room_portal {
    int count;
    vec3* verts[MAX_PORTAL_VERTS];
};

// Reads the NORTH .. DOWN vertex lists of a room's .POR scope.
void portals_load(portal_room* r, oat_scope* scope);
// A portal from a list of vertex values (oat values of kind vector), in
// file order, moved by offset. Fewer than 3 or more than MAX_PORTAL_VERTS
// is fatal, naming `where` (the "file NAME line N" of the list) when given.
room_portal* portal_read(const vec3* const* vertices, int count, const vec3& offset,
                         const std::string& where = "");
void portal_free_verts(room_portal* portal);

// 1 when the room can be seen; leaves the current clip-plane set narrowed
// to the view into it.
int room_visible(const portal_room* r);
int portal_visible(const portal_room* target);
int portal_narrow(const room_portal* portal);
