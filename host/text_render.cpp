// Drawing a text screen into an RGB picture.
#include "host/text_render.h"

#include <array>

namespace {

// The PC's text colours, attribute value to {red, green, blue}.
constexpr std::array<std::array<std::uint8_t, 3>, 16> text_colours{{
    {0x00, 0x00, 0x00}, {0x00, 0x00, 0xAA}, {0x00, 0xAA, 0x00}, {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00}, {0xAA, 0x00, 0xAA}, {0xAA, 0x55, 0x00}, {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55}, {0x55, 0x55, 0xFF}, {0x55, 0xFF, 0x55}, {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55}, {0xFF, 0x55, 0xFF}, {0xFF, 0xFF, 0x55}, {0xFF, 0xFF, 0xFF},
}};

// With 16-row glyphs this is 14, so the cursor bar covers glyph rows 14 and 15.
constexpr int CURSOR_FIRST_ROW = HOST_GLYPH_HEIGHT - 2;

void put_pixel(host_rgb_image& out, int x, int y, const std::array<std::uint8_t, 3>& colour)
{
    // Three bytes a pixel, rows without padding: in a 640-wide picture x = 8, y = 1 starts at byte
    // (640 + 8) * 3 = 1944. Nothing is checked here, so the caller must have sized the buffer and
    // keep x and y inside it.
    std::uint8_t* p = &out.rgb[(static_cast<std::size_t>(y) * out.width + x) * 3];
    p[0] = colour[0], p[1] = colour[1], p[2] = colour[2];
}

}  // namespace

void host_text_to_rgb(const host_text_screen& screen, host_rgb_image& out)
{
    out.width = HOST_TEXT_PIXEL_WIDTH;
    out.height = HOST_TEXT_PIXEL_HEIGHT;
    // Sizes the buffer as well as clearing it, so a picture of any earlier size can be passed in;
    // it must come before the first put_pixel.
    out.rgb.assign(static_cast<std::size_t>(out.width) * out.height * 3, 0);
    for (int row = 0; row < HOST_TEXT_ROWS; ++row) {
        for (int column = 0; column < HOST_TEXT_COLUMNS; ++column) {
            const std::uint8_t* cell = &screen.cells[(row * HOST_TEXT_COLUMNS + column) * 2];
            const auto& ink = text_colours[cell[1] & 0x0F];
            // Three bits only, so bit 7 has no effect: attribute 9Fh gives ink 15 on paper 1, as
            // 1Fh does.
            const auto& paper = text_colours[(cell[1] >> 4) & 0x07];
            const bool cursor =
                screen.cursor_visible && screen.cursor_row == row && screen.cursor_column == column;
            const std::uint8_t* glyph = host_text_glyph(cell[0]);
            for (int y = 0; y < HOST_GLYPH_HEIGHT; ++y) {
                const bool bar = cursor && y >= CURSOR_FIRST_ROW;
                for (int x = 0; x < HOST_GLYPH_WIDTH; ++x) {
                    // Bit 7 is the leftmost pixel: a glyph row of 81h sets x = 0 and x = 7.
                    const bool set = bar || (glyph[y] & (0x80 >> x)) != 0;
                    put_pixel(out, column * HOST_GLYPH_WIDTH + x, row * HOST_GLYPH_HEIGHT + y, set ? ink : paper);
                }
            }
        }
    }
}
