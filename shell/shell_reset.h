// The shell's state back to its start, as at program start: the state
// machine and its frame clock, the start-up flags, the cheats, the menus,
// the player shell, the profile, the HUD (its art freed), the debug
// display's switches and the configuration. The audio manager has its own
// reset (audio_manager_reset); the kit's handles live from audio_init to
// audio_shutdown; installed hooks stay.
#pragma once

void shell_reset();
