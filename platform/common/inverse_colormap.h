// The inverse colour map: the palette entry nearest to each 5-bit colour.
#pragma once

#include <cstdint>

// Fills the 32 x 32 x 32 cells of map (cell of (r, g, b): (r >> 3) * 1024 +
// (g >> 3) * 32 + (b >> 3)) with the index of the nearest of count
// palette entries given as three arrays {red, green, blue}.
void fill_inverse_colormap(int count, const uint8_t* const palette[3], uint8_t* map);
