// Command-line cheats (the C switch: -cheat_god and the like). The ones
// the world's simulation reads (speed, bionic, ice, tough) live with the
// world.
#pragma once

#include "world/world.h"

struct shell_cheats_record {
    // Health that falls to 0 is set back to 1.0.
    int cheat_god = 0;
};
extern shell_cheats_record shell_cheats;
