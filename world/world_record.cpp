// The world record on its own, so that a program reading a field of it
// (the rooms, the camera's room, the player) links without the world step.
#include "world/world.h"

world_record world;
