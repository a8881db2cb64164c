// Text screens drawn as pictures, for a window that shows them: 80x25
// cells of 8x16 pixels in the PC's sixteen text colours.
#pragma once

#include <cstdint>

#include "host/host.h"

constexpr int HOST_GLYPH_WIDTH = 8;
constexpr int HOST_GLYPH_HEIGHT = 16;
constexpr int HOST_TEXT_PIXEL_WIDTH = HOST_TEXT_COLUMNS * HOST_GLYPH_WIDTH;
constexpr int HOST_TEXT_PIXEL_HEIGHT = HOST_TEXT_ROWS * HOST_GLYPH_HEIGHT;

// The 16 rows of the glyph of a code page 437 byte.
const std::uint8_t* host_text_glyph(std::uint8_t c);

// The screen as a 640x400 RGB picture: each cell's glyph in its
// attribute's foreground colour (bits 0-3) on its background (bits 4-6),
// and the cursor, when visible, as a bar over the cell's last two rows.
void host_text_to_rgb(const host_text_screen& screen, host_rgb_image& out);
