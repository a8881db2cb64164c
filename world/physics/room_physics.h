// The physics record of a room: its gravity field and air friction.
#pragma once

#include "world/physics/gravity.h"

struct room_physics {
    gravity_field gravity;  // default uniform, up (0, 1, 0), pull (0, -1, 0), 10.0
    float air_friction;     // AIRFRICTION, default 1.0
};

// The defaults; called when a room is loaded, before its PHYSICS commands.
void room_physics_init(room_physics* physics);
