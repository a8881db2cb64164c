// Pixel fonts of the HUD glyph sets, as data: a 5 x 7 font for the
// character codes 32 to 97 and a 3 x 5 digit font.
#pragma once

constexpr int GLYPH_FIRST = 32;
constexpr int GLYPH_COUNT = 66;
constexpr int GLYPH_W = 5;
constexpr int GLYPH_H = 7;
// Rows of each glyph, '#' set and '.' clear, separated by '|'.
extern const char* const glyph_rows[GLYPH_COUNT];

constexpr int DIGIT_W = 3;
constexpr int DIGIT_H = 5;
// The ten digits and a percent sign.
extern const char* const digit_rows[11];

// Whether pixel (x, y) of a glyph's row text is set.
bool glyph_pixel(const char* rows, int x, int y, int width);
