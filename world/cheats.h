// The command-line cheats that change the world's simulation. The shell
// sets them from its command line.
#pragma once

// Doubles the simulated frame time (world_frame_dt).
extern int cheat_speed;
// Slow motion during the first phase of the player's moves (world_frame_dt).
extern int cheat_bionic;
// Every contact friction is 0 while set.
extern int cheat_ice;
