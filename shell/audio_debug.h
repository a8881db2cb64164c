// The audio manager's lines on the debug display: what each sample handle
// (or the sequence handle) plays, the table's use, the play states of its
// first entries and the camera room. Nothing in the game turns the
// display's switches on; a developer's session or a test does.
#pragma once

#include <string>
#include <vector>

struct debug_display_switches {
    int sound = 0;     // the audio manager's lines are drawn
    int sequence = 0;  // the sequence handle's line instead of the samples'
};
extern debug_display_switches debug_display;

// The lines as the overlay draws them.
std::vector<std::string> audio_debug_lines();
// Draws the lines from the top left of the view when the sound switch is
// on (called with the HUD, every frame, while the page is locked).
void audio_debug_overlay();
