// The lights of a room as the renderer asks for them before drawing it:
// the default light first, then the lights that the world's LIGHT
// objects bind to the room.
#pragma once

struct room;

// Added by the LIGHT objects after the default light; empty: none.
extern void (*world_room_lights)(room* r);

void lights_select_for_room(room* r);
