// The rooms of the demo world's first level as bare records (a name and
// nothing else) in the room list, for the path-finding readers, which look
// rooms up by name. Header only: fuzz_support does not link the world.
#pragma once

#include <cstdio>

#include "world/rooms/room.h"
#include "world/world.h"

inline void fuzz_bare_rooms()
{
    static const char* const names[] = {"HALL", "GARDEN", "CORR1", "FORGE", "SHAFT",
                                        "LOFT", "CORR2",  "POOL",  "CORR3", "VAULT"};
    constexpr int count = int(sizeof names / sizeof names[0]);
    static room rooms[count];
    world.room_list = nullptr;
    for (int i = count - 1; i >= 0; --i) {
        rooms[i] = room{};
        std::snprintf(rooms[i].name, sizeof rooms[i].name, "%s", names[i]);
        rooms[i].next = world.room_list;
        world.room_list = &rooms[i];
    }
}
