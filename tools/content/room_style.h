// The box and textures of a room, looked up by the room's name when its
// mesh is made.
#pragma once

#include <cmath>
#include <span>

#include "tools/writers/asset_writers.h"

struct room_style {
    const char* name;
    vec3 low, high;  // the box, relative to the room's origin
    const char* floor;
    const char* walls;
    const char* ceiling;
    float water = NAN;  // walls below this height (relative) show water
    const char* below = nullptr;
    vec3 camera{NAN, NAN, NAN};  // start point (relative) and heading
    float heading = 0;
    // A glass pane in the portal of this side (-1: none), filling the
    // opening above the height `transom` (relative): a window over a door.
    int glass_side = -1;
    float transom = 0;
    bool reflective_floor = false;  // the floor mirrors the room (a polished floor)
};

// The rooms of the second world (the caverns) and of the bonus rounds.
std::span<const room_style> caverns_room_styles();
