// The draw target saved as a picture (a debugging aid; the game does not
// call it).
#pragma once

// Writes the draw target as "drel%d.bmp" (numbered from 0 in each run):
// 24-bit uncompressed BMP, bottom row first, blue-green-red, no filler
// bytes at the row ends. Nothing without a mode.
void write_screenshot();
