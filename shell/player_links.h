// The characters behind the shell's player hooks (level_players) and the
// hooks the characters install in the world, set once at start-up.
#pragma once

void shell_players_install();
