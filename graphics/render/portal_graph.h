// The portal graph the renderer walks: rooms joined on their six sides by
// links and portal polygons, and by two-step EXTRALINK routes. Every room
// of the world begins with its portal_room; the world adds the rest.
#pragma once

#include <cstdint>

#include "core/maths.h"

struct room_mesh;
struct room_portal;

constexpr int ROOM_NAME_LEN = 8;

// Link and portal sides, in this order.
enum room_side : int { SIDE_N = 0, SIDE_S, SIDE_E, SIDE_W, SIDE_U, SIDE_D, ROOM_SIDES };

// The sides' letters, in side order, as room and zone files write them.
inline constexpr char ROOM_SIDE_LETTERS[ROOM_SIDES + 1] = "NSEWUD";

// The side of a letter of ROOM_SIDE_LETTERS, or -1.
inline int room_side_of_letter(char c)
{
    for (int i = 0; i < ROOM_SIDES; ++i)
        if (ROOM_SIDE_LETTERS[i] == c)
            return i;
    return -1;
}

// The 30 EXTRALINK codes, bit 0 first: the first side, then the side of
// the room behind it.
inline constexpr int EXTRALINK_CODES = 30;
inline constexpr const char* extralink_codes[EXTRALINK_CODES] = {
    "NN", "NE", "NW", "NU", "ND", "SS", "SE", "SW", "SU", "SD", "EN", "ES", "EE", "EU", "ED",
    "WN", "WS", "WW", "WU", "WD", "UN", "US", "UE", "UW", "UU", "DN", "DS", "DE", "DW", "DD",
};

struct portal_room {
    char name[ROOM_NAME_LEN + 1];
    vec3 box_max;
    vec3 box_min;
    vec3 origin;                           // portals are read relative to it
    room_mesh* mesh;                       // the room's static geometry
    portal_room* links[ROOM_SIDES];        // N S E W U D: towards -z, +z, +x, -x, +y, -y
    int extralink_mask;                    // bits 0..29, the EXTRALINK codes
    room_portal* portals[ROOM_SIDES];
};
