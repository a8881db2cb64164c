// Bitmap-font text: the small 8x8 glyphs, and the large 16x16 glyphs
// above the large-text threshold.
#pragma once

struct bitmap;

// target null: the locked draw page. The text starts at x, or is centred
// on x; y is its top.
void text_draw(bitmap* target, int x, int y, const char* text, float scale);
void text_draw_centered(bitmap* target, int x, int y, const char* text, float scale);
// Draws only when the text is narrower than the view.
void text_draw_if_fits(bitmap* target, int x, int y, const char* text, float scale, int centred);
void text_set_large_threshold(float threshold);
float text_large_threshold();
// The drawn width of one character cell at that scale.
int text_cell_width(float scale);
