// Windows BMP files (8-bit with a colour table, or 24-bit) read as
// resources and converted on loading into the screen's pixel format, the
// palette of a BMP file read by itself.
#pragma once

#include <cstdint>

#include "graphics/bitmap/bitmap.h"

// Bytes of a palette as read from a BMP file: 256 {blue, green, red}.
constexpr int BMP_PALETTE_BYTES = 768;
// Longest pixel row the reader takes, and the most colour-table entries.
constexpr int MAX_BMP_ROW_BYTES = 4096;
constexpr int MAX_BMP_COLOURS = 256;

// Reads the colour table of "<name>.BMP" into a new 768-byte palette of
// {blue, green, red} triplets (the caller frees it with mem_free); entries
// after the last colour are black, and a 24-bit file gives all black.
uint8_t* load_palette(const char* name);

// Reads "<name>.BMP" into a new bitmap in the pixel format of the mode:
// upright puts the picture's top row first; black_transparent turns pure
// black into the transparent value; dither spreads the error of 24-bit
// colours over the neighbours (8-bit modes); saved_tables converts with
// the video front end's saved palette tables and pixel format instead of
// the live ones.
bitmap* load_bitmap(const char* name, int upright, int black_transparent, int dither, int saved_tables);
