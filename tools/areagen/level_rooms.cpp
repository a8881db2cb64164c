// The rooms of a level file for the area pre-generator and the area
// generation benchmark: the ROOM lines made into the room list with their
// geometry and links.
#include "tools/areagen/level_rooms.h"

#include <vector>

#include "world/physics/physics.h"
#include "world/rooms/level_rooms.h"
#include "world/rooms/room.h"
#include "world/world.h"

void areagen_load_level(const std::string& level)
{
    // The level file is found along the search path, which holds the sources.
    const std::vector<level_room_line> lines = level_room_lines((level + ".lev").c_str());
    // The meshes' collision flags and surfaces, as the world's start-up and
    // the level start give them.
    world_render_hooks_install();
    phys_surfaces_load(level.c_str());
    level_rooms_make(lines);
}

void areagen_free_level()
{
    room_list_free();
    phys_surfaces_free();
}
