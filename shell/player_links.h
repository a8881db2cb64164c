// The hooks the characters install in the world, and what they take from
// the shell (the tough cheat, the HUD's digits and its display-timer
// rule), set once at start-up.
#pragma once

void shell_players_install();
