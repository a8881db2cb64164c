// The dump of the camera's room that the normal exit writes to the log.
#include <cstdio>

#include "actors/player.h"
#include "base/escaped_text.h"
#include "shell/startup.h"
#include "world/camera.h"
#include "world/rooms/room.h"
#include "world/world.h"

// Prints the camera room's name, its six neighbour links, its bounds in world and in room
// coordinates, and the camera's position with the player's radius, to standard output.
void room_debug_dump()
{
    const room* r = world.camera_room;
    // Without a camera room nothing is printed.
    if (!r)
        return;
    std::printf("%s N:%p S:%p E:%p W:%p U:%p D:%p\n", escaped_text(r->name).c_str(),
                static_cast<void*>(r->links[SIDE_N]), static_cast<void*>(r->links[SIDE_S]),
                static_cast<void*>(r->links[SIDE_E]), static_cast<void*>(r->links[SIDE_W]),
                static_cast<void*>(r->links[SIDE_U]), static_cast<void*>(r->links[SIDE_D]));
    std::printf("ROOM BOUNDS(world coords):\n lwr(%f %f %f)  upr(%f %f %f)\n", r->box_min.x, r->box_min.y,
                r->box_min.z, r->box_max.x, r->box_max.y, r->box_max.z);
    // Room coordinates are world coordinates less the room's origin: a corner at x 120 with the
    // origin at 100 prints as 20.
    const vec3 lo = {r->box_min.x - r->origin.x, r->box_min.y - r->origin.y, r->box_min.z - r->origin.z};
    const vec3 hi = {r->box_max.x - r->origin.x, r->box_max.y - r->origin.y, r->box_max.z - r->origin.z};
    std::printf("ROOM BOUNDS(room coords):\n  ZONE zone box ( %f %f %f %f %f %f )\n ", lo.x, lo.y, lo.z, hi.x,
                hi.y, hi.z);
    // Row 3 of the matrix holds the camera's position, already in world coordinates.
    const float* eye = world.camera_to_world.m[3];
    std::printf("%f %f %f r:%f\n", eye[0], eye[1], eye[2], player_radius());
}
