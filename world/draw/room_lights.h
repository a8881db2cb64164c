// The lights of a room as the renderer asks for them before drawing it:
// the default light first, then the lights that the world's LIGHT
// objects bind to the room.
#pragma once

struct room;

void lights_select_for_room(room* r);
