// What the HUD offers the rest of the shell of the values it remembers.
#pragma once

// Sets the four values the HUD remembers of what it last drew to -1, so
// that it draws all its panels again (installed as the video border's
// vidsys_hud.forget_drawn_values at start-up).
void hud_forget_drawn_values();
