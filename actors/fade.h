// The palette fade to black that in-game movies start with.
#pragma once

// Fades the palette to black over the given time.
void fade_out_ms(int milliseconds);
