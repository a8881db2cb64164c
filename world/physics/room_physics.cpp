// The physics record of a room.
#include "world/physics/room_physics.h"

#include <cstring>

void room_physics_init(room_physics* physics)
{
    std::memset(physics, 0, sizeof *physics);
    gravity_set_uniform(&physics->gravity, {0, 1, 0}, {0, -1, 0}, 10.0f);
    physics->air_friction = 1.0f;
}
