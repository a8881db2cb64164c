/*
 * Defines the cheat switches as plain global integers, initially all off.
 */
#include "world/cheats.h"

int cheat_speed = 0;
int cheat_bionic = 0;
int cheat_ice = 0;
