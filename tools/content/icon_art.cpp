// The depths' key in two pieces: the pieces' models and their inventory
// icons (32 x 32, black keyed out), four pictures each, a glint running
// along the piece.
#include "tools/content/art.h"

namespace {

void save(const std::string& dir, const std::string& name, const bmp_picture& p,
          const palette_colours& palette)
{
    asset_file_write(dir + "/" + name + ".BMP", bmp_bytes(p, palette));
}

void fill(bmp_picture& p, int x0, int y0, int w, int h, uint8_t c)
{
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x)
            p.put(x, y, c);
}

// The key's bow: a square ring of gold, its top-left edges lit.
void draw_bow(bmp_picture& p, int x0, int y0)
{
    fill(p, x0 + 1, y0 + 1, 12, 12, ramp_index(RAMP_WOOD, 2));  // shadow
    fill(p, x0, y0, 12, 12, ramp_index(RAMP_GOLD, 11));
    fill(p, x0 + 3, y0 + 3, 6, 6, 0);
    fill(p, x0, y0, 12, 1, ramp_index(RAMP_GOLD, 15));
    fill(p, x0, y0, 1, 12, ramp_index(RAMP_GOLD, 15));
}

// The blade with its two teeth, of grey metal.
void draw_blade(bmp_picture& p, int x0, int y0)
{
    fill(p, x0 + 1, y0 + 1, 16, 4, ramp_index(RAMP_GREY, 2));
    fill(p, x0, y0, 16, 4, ramp_index(RAMP_METAL, 10));
    fill(p, x0 + 9, y0 + 4, 3, 5, ramp_index(RAMP_METAL, 8));
    fill(p, x0 + 13, y0 + 4, 3, 4, ramp_index(RAMP_METAL, 8));
    fill(p, x0, y0, 16, 1, ramp_index(RAMP_METAL, 15));
}

// A glint: a short bright diagonal at column x.
void glint(bmp_picture& p, int x, int y)
{
    for (int i = 0; i < 4; ++i)
        p.put(x + i, y + 3 - i, ramp_index(RAMP_GREY, 15));
}

}  // namespace

void write_item_icons(const std::string& dir, const palette_colours& palette)
{
    for (int f = 0; f < 4; ++f) {
        bmp_picture bow(32, 32);
        draw_bow(bow, 10, 10);
        glint(bow, 10 + f * 3, 10 + f);
        save(dir, "KEYBOW" + std::to_string(f), bow, palette);

        bmp_picture key(32, 32);
        draw_bow(key, 2, 10);
        draw_blade(key, 14, 14);
        glint(key, 4 + f * 6, 12);
        save(dir, "KEY" + std::to_string(f), key, palette);
    }
}
