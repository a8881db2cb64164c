// What the world still calls in the game shell by name, for a run with no
// player, no inventory and no sound: nothing happens there. The rest it
// reaches through its hooks, whose defaults do nothing.
#include "shell/audio.h"

sound_slot sound_table[MAX_SOUNDS];
