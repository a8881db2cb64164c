// Command-line cheats (the C switch: -cheat_god and the like). The ones
// the world's simulation reads (speed, bionic, ice) live with the world.
#pragma once

#include "world/cheats.h"

// Health that falls to 0 is set back to 1.0.
extern int cheat_god;
// Attacks on the player do no damage; the player's blows push harder.
extern int cheat_tough;
