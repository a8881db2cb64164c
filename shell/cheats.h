// Command-line cheats (the C switch: -cheat_god and the like).
#pragma once

// Health that falls to 0 is set back to 1.0.
extern int cheat_god;
// Attacks on the player do no damage; the player's blows push harder.
extern int cheat_tough;
// Doubles the simulated frame time (world_frame_dt).
extern int cheat_speed;
// Slow motion during the first phase of the player's moves (world_frame_dt).
extern int cheat_bionic;
// Every contact friction is 0 while set.
extern int cheat_ice;
