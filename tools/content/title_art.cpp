// The title pictures and the shell's logo: "titleb" (640 x 480) and
// "titles" (320 x 200) with their German twins "titleb1" and "titles1",
// and the logo "tdecal0" / "tdecal1". The pictures are a dusk sky over a
// row of hills with the game's name in large letters; the logo is the
// name on a gold plate.
#include <cmath>
#include <string>

#include "tools/content/art.h"
#include "tools/content/glyphs.h"

namespace {

void save(const std::string& dir, const std::string& name, const bmp_picture& p,
          const palette_colours& palette)
{
    asset_file_write(dir + "/" + name + ".BMP", bmp_bytes(p, palette));
}

// Writes text with the pixel font, each font pixel a block of `cell`
// pixels, centred on cx with its top at y; a shadow one cell down-right.
void big_text(bmp_picture& p, const std::string& text, int cx, int y, int cell, int ramp)
{
    const int advance = (GLYPH_W + 1) * cell;
    const int x0 = cx - static_cast<int>(text.size()) * advance / 2;
    for (int pass = 0; pass < 2; ++pass)
        for (size_t i = 0; i < text.size(); ++i) {
            const int code = static_cast<unsigned char>(text[i]) - GLYPH_FIRST;
            if (code < 0 || code >= GLYPH_COUNT)
                continue;
            for (int gy = 0; gy < GLYPH_H; ++gy)
                for (int gx = 0; gx < GLYPH_W; ++gx) {
                    if (!glyph_pixel(glyph_rows[code], gx, gy, GLYPH_W))
                        continue;
                    for (int dy = 0; dy < cell; ++dy)
                        for (int dx = 0; dx < cell; ++dx) {
                            const int px = x0 + static_cast<int>(i) * advance + gx * cell + dx;
                            const int py = y + gy * cell + dy;
                            if (pass == 0)
                                p.put(px + cell / 2, py + cell / 2, ramp_index(RAMP_WOOD, 1));
                            else
                                p.put(px, py, ramp_index(ramp, 15 - (gy * cell + dy) * 6 / (GLYPH_H * cell)));
                        }
                }
        }
}

bmp_picture title_picture(int w, int h, const std::string& subtitle)
{
    bmp_picture p(w, h);
    const float fw = static_cast<float>(w), fh = static_cast<float>(h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const float u = static_cast<float>(x) / fw, v = static_cast<float>(y) / fh;
            const float ridge =
                0.62f + 0.08f * std::sin(u * 9.0f) + 0.05f * tile_fractal(11, u * 16.0f, 0.0f, 16, 3);
            if (v < ridge) {
                // sky: purple at the top to gold at the horizon
                const int shade = static_cast<int>(v / ridge * 10.0f);
                p.at(x, y) =
                    v / ridge < 0.55f ? ramp_index(RAMP_PURPLE, 2 + shade) : ramp_index(RAMP_GOLD, 3 + shade);
            } else {
                const float n = tile_fractal(23, u * 32.0f, v * 32.0f, 32, 3);
                p.at(x, y) = ramp_index(RAMP_MOSS, 2 + static_cast<int>(n * 5.0f));
            }
        }
    const int cell = w / 80;
    big_text(p, "VURDA", w / 2, h / 8, cell * 2, RAMP_GOLD);
    big_text(p, subtitle, w / 2, h / 8 + GLYPH_H * cell * 2 + 3 * cell, cell / 2, RAMP_SAND);
    return p;
}

bmp_picture logo(const std::string& subtitle)
{
    bmp_picture p(224, 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 224; ++x) {
            const bool edge = x < 2 || y < 2 || x >= 222 || y >= 62;
            p.at(x, y) = edge ? ramp_index(RAMP_GOLD, 14) : ramp_index(RAMP_WOOD, 3 + (x + y) % 3);
        }
    big_text(p, "VURDA", 112, 6, 6, RAMP_GOLD);
    big_text(p, subtitle, 112, 50, 1, RAMP_SAND);
    return p;
}

}  // namespace

void write_title_art(const std::string& dir, const palette_colours& palette)
{
    const std::string english = "THE QUEST FOR THE HALLS";
    const std::string german = "DIE SUCHE NACH DEN HALLEN";
    save(dir, "titleb", title_picture(640, 480, english), palette);
    save(dir, "titleb1", title_picture(640, 480, german), palette);
    save(dir, "titles", title_picture(320, 200, english), palette);
    save(dir, "titles1", title_picture(320, 200, german), palette);
    save(dir, "tdecal0", logo(english), palette);
    save(dir, "tdecal1", logo(german), palette);
}
