// Attacks of the creatures against the player.
#pragma once

// The second pass of every world substep: tests the creatures' attacks
// against the player; reads the world record's substep phase and frame time.
void attack_update(float dt);
