// The renderer's portal reader, which the room loader calls, until the
// renderer's own header declares it. Remove when it does.
#pragma once

struct oat_scope;
struct room;
struct room_portal;

// Reads the side portals of a room from its .POR scope.
void portals_load(room* r, oat_scope* scope);
// Frees a portal's vertices (the room code frees the record).
void portal_free_verts(room_portal* portal);
