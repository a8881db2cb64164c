// The progress line of area generation: upper-case text in the debug
// glyph set on a yellow band at the top of the screen, shown at once.
#include <cctype>
#include <cstdarg>
#include <cstdio>

#include "actors/actors_state.h"
#include "actors/pathfind/generate.h"
#include "graphics/bitmap/bitmap.h"
#include "graphics/video/vidsys.h"
#include "platform/common/vidman.h"

namespace {

// The debug glyphs for the characters 32 to 97. Nothing loads them, so
// every slot is empty and only the band shows; its size is fixed rather
// than read from an empty slot.
constexpr int DEBUG_GLYPH_COUNT = 66;
constexpr int DEBUG_GLYPH_FIRST = 32;
constexpr int DEBUG_GLYPH_WIDTH = 8;
constexpr int DEBUG_GLYPH_HEIGHT = 8;
const bitmap* const debug_glyphs[DEBUG_GLYPH_COUNT] = {};

const bitmap* glyph_of(char c)
{
    const int i = c - DEBUG_GLYPH_FIRST;
    return debug_glyphs[i >= 0 && i < DEBUG_GLYPH_COUNT ? i : 0];
}

void show_now()
{
    vidsys_unlock_page();
    vidsys_present_screen();
    vidsys_lock_page();
}

}  // namespace

void mapman_progress_begin()
{
    if (actors_state.mapman_progress_shown)
        vidsys_set_graphics(0, 0);
}

void mapman_progress_text(int32_t column, int32_t row, const char* format, ...)
{
    if (!actors_state.mapman_progress_shown)
        return;
    char text[128];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    int length = 0;
    for (char* c = text; *c; ++c, ++length)
        *c = char(std::toupper(static_cast<unsigned char>(*c)));
    const int x = column * DEBUG_GLYPH_WIDTH;
    const int y = row * DEBUG_GLYPH_HEIGHT;
    erase_rect(nullptr, x, y, x + length * DEBUG_GLYPH_WIDTH - 1, y + DEBUG_GLYPH_HEIGHT - 1,
               vidman_rgb_to_pixel(255, 255, 0));
    for (int i = 0; i < length; ++i)
        draw_scaled_bitmap(glyph_of(text[i]), nullptr, x + i * DEBUG_GLYPH_WIDTH, y, 1.0f, 0, 1.0f, 0, 0, 0);
    show_now();
}

void mapman_progress_clear()
{
    if (!actors_state.mapman_progress_shown)
        return;
    erase_rect(nullptr, 0, 0, vidman_screen_width() - 1, DEBUG_GLYPH_HEIGHT - 1,
               vidman_rgb_to_pixel(0, 0, 0));
    show_now();
}

void mapman_progress_end()
{
    if (actors_state.mapman_progress_shown)
        vidsys_invalidate();
}
