// Bitmap-font text.
#include "shell/text.h"

#include <cstring>

#include "graphics/bitmap/bitmap.h"
#include "graphics/video/vidsys.h"
#include "shell/hud_art.h"

namespace {

// Draws strings from the two glyph sets, one fixed-width cell per character. The three drawing
// calls end in draw_text, which picks the set by comparing the scale with this shared threshold,
// so changing it alters both the look and the measured width of later text.
float large_threshold = 1.0f;

// The glyph of a character in the set chosen by the scale; null for an
// empty cell.
const bitmap* glyph(char c, bool large)
{
    const int code = static_cast<unsigned char>(c);
    if (large) {
        // Characters outside the set, the space among them, draw nothing but still take up a cell.
        if (code < '#' || code > 'a')
            return nullptr;
        return hud_art_set.large[size_t(code - LARGE_GLYPH_FIRST)];
    }
    // Here an unknown character falls back to the first small glyph instead of null.
    if (code < ' ' || code > 'a')
        return hud_art_set.small[0];
    return hud_art_set.small[size_t(code - SMALL_GLYPH_FIRST)];
}

bool large_set(float scale) { return scale > large_threshold; }
// Large glyphs have twice the pixels, so half the scale gives the same size: at 1.5 a 16-pixel
// glyph is drawn at 0.75, 12 pixels wide, like an 8-pixel one at 1.5.
float glyph_scale(float scale) { return large_set(scale) ? scale * 0.5f : scale; }

void draw_text(bitmap* target, int x, int y, const char* text, float scale, bool centred)
{
    const bool large = large_set(scale);
    const float s = glyph_scale(scale);
    const int cell = text_cell_width(scale);
    const int length = int(std::strlen(text));
    if (centred)
        x -= int(float(length) * float(cell) * 0.5f);
    uint8_t* page = target ? target->pixels : nullptr;
    for (int i = 0; i < length; ++i)
        if (const bitmap* g = glyph(text[i], large))
            draw_scaled_bitmap(g, page, x + i * cell, y, s, 1, 1.0f, 0, 0, 1);
}

}  // namespace

int text_cell_width(float scale)
{
    const bool large = large_set(scale);
    const bitmap* g = large ? hud_art_set.large[0] : hud_art_set.small[0];
    int w = 0;
    // The first glyph's width stands for the whole set; without that glyph the width is 0.
    if (g)
        bitmap_scaled_size(g->width, g->height, &w, nullptr, glyph_scale(scale), 1);
    return w;
}

void text_draw(bitmap* target, int x, int y, const char* text, float scale)
{
    draw_text(target, x, y, text, scale, false);
}

void text_draw_centered(bitmap* target, int x, int y, const char* text, float scale)
{
    draw_text(target, x, y, text, scale, true);
}

void text_draw_if_fits(bitmap* target, int x, int y, const char* text, float scale, int centred)
{
    const int width = int(std::strlen(text)) * text_cell_width(scale);
    if (width < vidsys_get_view_width())
        draw_text(target, x, y, text, scale, centred != 0);
}

void text_set_large_threshold(float threshold) { large_threshold = threshold; }

float text_large_threshold() { return large_threshold; }
