// The HUD art and glyph sets, made for a 320 x 200 screen: glyph strips
// "abc" (8 x 8 cells 9 pixels apart), "abc24" (16 x 16 cells) and
// "iconfnt2" (4 x 5 digits), and the panel pictures. Black (index 0) is
// the background that keyed drawing leaves out.
#include <cmath>
#include <functional>

#include "tools/content/art.h"
#include "tools/content/glyphs.h"

namespace {

void save(const std::string& dir, const std::string& name, const bmp_picture& p,
          const palette_colours& palette)
{
    asset_file_write(dir + "/" + name + ".BMP", bmp_bytes(p, palette));
}

// Width rounded up to what the BMP reader takes.
int row_width(int w) { return (w + 3) / 4 * 4; }

bmp_picture small_glyphs()
{
    bmp_picture p(row_width(9 * (GLYPH_COUNT - 1) + 8), 8);
    // Shadows first (one pixel down and right), then the glyphs over them.
    for (int pass = 0; pass < 2; ++pass)
        for (int k = 0; k < GLYPH_COUNT; ++k)
            for (int y = 0; y < GLYPH_H; ++y)
                for (int x = 0; x < GLYPH_W; ++x)
                    if (glyph_pixel(glyph_rows[k], x, y, GLYPH_W)) {
                        const int px = 9 * k + 1 + x;
                        if (pass == 0)
                            p.put(px + 1, y + 1, ramp_index(RAMP_GREY, 4));
                        else
                            p.put(px, y, ramp_index(RAMP_GREY, 15));
                    }
    return p;
}

// The large set: glyph k is character 35 + k, each font pixel doubled,
// shaded from bright gold at the top to darker gold at the bottom.
bmp_picture large_glyphs()
{
    bmp_picture p(16 * GLYPH_COUNT, 16);
    const int first = 35 - GLYPH_FIRST;
    for (int k = 0; k < GLYPH_COUNT; ++k) {
        const int g = first + k;
        if (g >= GLYPH_COUNT)
            break;
        for (int pass = 0; pass < 2; ++pass)
            for (int y = 0; y < GLYPH_H * 2; ++y)
                for (int x = 0; x < GLYPH_W * 2; ++x) {
                    if (!glyph_pixel(glyph_rows[g], x / 2, y / 2, GLYPH_W))
                        continue;
                    const int px = 16 * k + 3 + x, py = 1 + y;
                    if (pass == 0)
                        p.put(px + 1, py + 1, ramp_index(RAMP_WOOD, 2));
                    else
                        p.put(px, py, ramp_index(RAMP_GOLD, 15 - y / 3));
                }
    }
    return p;
}

bmp_picture digit_glyphs()
{
    bmp_picture p(4 * 11, 5);
    for (int k = 0; k < 11; ++k)
        for (int y = 0; y < DIGIT_H; ++y)
            for (int x = 0; x < DIGIT_W; ++x)
                if (glyph_pixel(digit_rows[k], x, y, DIGIT_W))
                    p.put(4 * k + x, y, ramp_index(RAMP_GREY, 15));
    return p;
}

// A bevelled frame: light top-left edge, dark bottom-right edge, body
// of a ramp, and an optional dark well inside.
bmp_picture frame(int w, int h, int ramp, int well_x0, int well_y0, int well_x1, int well_y1)
{
    bmp_picture p(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            int s = 9 + ((x * 7 + y * 3) % 5 == 0 ? 1 : 0);
            if (x == 0 || y == 0)
                s = 14;
            else if (x == w - 1 || y == h - 1)
                s = 4;
            p.at(x, y) = ramp_index(ramp, s);
        }
    for (int y = well_y0; y < well_y1; ++y)
        for (int x = well_x0; x < well_x1; ++x)
            p.put(x, y, ramp_index(ramp, y == well_y0 || x == well_x0 ? 2 : 1));
    return p;
}

// One edge of the frame round the view and the shell's window, tiled
// along its length: light on the outer side, dark on the inner one, so
// that the tiles meet without seams. The frame is as thick as the
// horizontal edge is wide: both edges and the corner are square in
// their thickness.
bmp_picture frame_edge(int w, int h, int ramp, bool horizontal)
{
    bmp_picture p(w, h);
    const int across_size = horizontal ? h : w;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int across = horizontal ? y : x, along = horizontal ? x : y;
            int s = 9 + ((along * 7 + across * 3) % 4 == 0 ? 1 : 0);
            if (across == 0)
                s = 14;
            else if (across == across_size - 1)
                s = 4;
            p.at(x, y) = ramp_index(ramp, s);
        }
    return p;
}

// The frame of the loading bar and the track of the OPTIONS volume
// sliders: a groove along its well, with a notch under the knob's middle
// at each of the slider's eleven steps (the knob, 12 pixels wide, moves
// 3.6 pixels a step; the frame is drawn at 0.8), shows under an empty bar
// and under the sliders' knob.
bmp_picture meter_frame()
{
    bmp_picture p = frame(72, 10, RAMP_METAL, 8, 2, 66, 9);
    for (int x = 9; x < 65; ++x)
        p.at(x, 5) = ramp_index(RAMP_METAL, 7);
    for (int step = 0; step <= 10; ++step)
        p.at(static_cast<int>(7.5f + 4.5f * static_cast<float>(step) + 0.5f), 4) = ramp_index(RAMP_METAL, 7);
    return p;
}

// The frame of the health and energy meters. Each meter's fill stands one
// fill width right of the one before and 10 columns right of its frame, so
// a frame reaches over its neighbours' fills. Drawn colour-keyed, it covers
// no fill but its own: in the fill's rows only its well is drawn. The
// rails above and below end in a pair of gold studs that straddles the
// join of two meters, alike at both ends, so the pair two meters share
// looks the same whichever of them was drawn last.
constexpr int METER_FILL_W = 16;

bmp_picture health_energy_frame()
{
    constexpr int well_x = 10, well_y = 3, fill_h = 6;
    constexpr int left_stud = well_x - 1, right_stud = well_x + METER_FILL_W - 1;
    bmp_picture p(row_width(right_stud + 2), well_y + fill_h + well_y);
    const int bottom = p.height - 1;
    for (int y = 0; y < p.height; ++y) {
        const bool rail = y < well_y || y >= well_y + fill_h;
        for (int x = left_stud; x <= right_stud + 1; ++x) {
            if (!rail) {
                if (x > left_stud && x <= right_stud)
                    p.at(x, y) = ramp_index(RAMP_METAL, y == well_y ? 2 : 1);
            } else if (x == left_stud || x == right_stud) {
                p.at(x, y) = ramp_index(RAMP_GOLD, 13);
            } else if (x == left_stud + 1 || x == right_stud + 1) {
                p.at(x, y) = ramp_index(RAMP_GOLD, 8);
            } else {
                const int shade = y == 0 ? 14 : y == bottom ? 4 : 9 + ((x * 7 + y * 3) % 5 == 0 ? 1 : 0);
                p.at(x, y) = ramp_index(RAMP_METAL, shade);
            }
        }
    }
    return p;
}

bmp_picture tile(int w, int h, const std::function<uint8_t(int, int)>& fn)
{
    bmp_picture p(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            p.at(x, y) = fn(x, y);
    return p;
}

// One lung lobe, filled with air from the bottom up to `level` (0..1).
bmp_picture lung(float level)
{
    bmp_picture p(32, 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            const float dx = (static_cast<float>(x) - 17.0f) / 12.0f,
                        dy = (static_cast<float>(y) - 17.0f) / 14.0f;
            const float r = dx * dx + dy * dy;
            if (x >= 26 && y < 14) {
                // the windpipe
                if (x <= 28 && y >= 1)
                    p.at(x, y) = ramp_index(RAMP_SKIN, 10);
                continue;
            }
            if (r > 1.0f)
                continue;
            const bool rim = r > 0.8f;
            const bool full = static_cast<float>(31 - y) / 30.0f < level;
            p.at(x, y) = rim    ? ramp_index(RAMP_BRICK, 6)
                         : full ? ramp_index(RAMP_SKIN, static_cast<int>(14 - r * 5))
                                : ramp_index(RAMP_GREY, 3);
        }
    return p;
}

// The lives icon, the menus' marker and the volume sliders' knob: small
// enough that the knob at 10 (three icon widths along) stays on its bar,
// the "healthfr" frame drawn at 0.8. The top rows stay empty: the lives
// panel draws the hats 0.02 of the screen height above the rectangle it
// tiles over again, so the hat itself starts inside that rectangle.
bmp_picture hat()
{
    constexpr int top = 4;
    bmp_picture p(12, top + 10);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 12; ++x) {
            const bool brim = y >= 8;
            const int half = (y * 5) / 8;  // the crown widens downwards
            const bool crown = y < 8 && std::abs(2 * x - 11) <= 2 * half + 1;
            const bool band = y >= 6 && y < 8 && crown;
            if (brim)
                p.at(x, top + y) = ramp_index(RAMP_PURPLE, y == 8 ? 12 : 7);
            else if (band)
                p.at(x, top + y) = ramp_index(RAMP_GOLD, 13);
            else if (crown)
                p.at(x, top + y) = ramp_index(RAMP_PURPLE, x < 6 ? 11 : 8);
        }
    return p;
}

bmp_picture star()
{
    bmp_picture p(16, 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            const float dx = static_cast<float>(x) - 7.5f, dy = static_cast<float>(y) - 8.0f;
            const float a = std::atan2(dy, dx) + PI / 2;
            const float spoke =
                std::fabs(std::fmod(a * 5 / (2 * PI) + 10.0f, 1.0f) - 0.5f) * 2;  // 1 at points
            const float radius = 3.2f + 4.3f * std::pow(1 - spoke, 1.5f);
            const float d = std::sqrt(dx * dx + dy * dy);
            if (d <= radius)
                p.at(x, y) = ramp_index(RAMP_GOLD, d < radius - 1.2f ? 15 - static_cast<int>(d) : 8);
        }
    return p;
}

// A small gem beside the treasure count.
bmp_picture treasure_frame()
{
    bmp_picture p = frame(32, 16, RAMP_METAL, 2, 3, 17, 13);
    for (int y = 4; y < 12; ++y)
        for (int x = 20; x < 30; ++x) {
            const int dx = std::abs(x - 25), dy = std::abs(y - 8);
            if (dx + dy <= 4)
                p.at(x, y) = ramp_index(RAMP_TEAL, dx + dy <= 1 ? 15 : (x < 25 ? 12 : 8));
        }
    return p;
}

// The fill of a bar: drawn 9.6 pixels right of its frame and erased from
// the right as the value falls. The loading bar's is 56 pixels wide: its
// frame stands at 0.763 of the width, so frame and fill end inside a
// 320-pixel screen. The health and energy fills are 16 wide, the step
// from one meter to the next.
bmp_picture bar_fill(int w, int ramp)
{
    return tile(w, 6, [ramp](int, int y) { return ramp_index(ramp, y == 0 ? 15 : 13 - 2 * y); });
}

}  // namespace

void write_hud_art(const std::string& dir, const palette_colours& palette)
{
    save(dir, "abc", small_glyphs(), palette);
    save(dir, "abc24", large_glyphs(), palette);
    save(dir, "iconfnt2", digit_glyphs(), palette);
    save(dir, "backtile",
         tile(32, 32,
              [](int x, int y) {
                  const bool joint = y % 16 == 0 || (x + (y / 16) * 8) % 16 == 0;
                  return ramp_index(
                      RAMP_SLATE, joint ? 3 : 6 + static_cast<int>(tile_noise(7, x / 4.0f, y / 4.0f, 8) * 4));
              }),
         palette);
    // The score's text stands 0.032 of the screen height below the frame's
    // top and is 8 rows high: the well holds rows 6.4 to 14.4.
    save(dir, "scorefr", frame(88, 17, RAMP_METAL, 2, 3, 86, 16), palette);
    save(dir, "tframe", treasure_frame(), palette);
    save(dir, "healthfr", meter_frame(), palette);
    for (int k = 0; k < 4; ++k)
        save(dir, "lung" + std::to_string(k), lung(static_cast<float>(3 - k) / 3.0f), palette);
    save(dir, "check",
         tile(32, 32, [](int x, int y) { return ramp_index(RAMP_GREY, ((x / 8) + (y / 8)) % 2 ? 3 : 5); }),
         palette);
    save(dir, "leftfr", frame_edge(8, 32, RAMP_METAL, false), palette);
    save(dir, "topfr", frame_edge(8, 8, RAMP_METAL, true), palette);
    save(dir, "cornfr", frame(8, 8, RAMP_GOLD, 3, 3, 5, 5), palette);
    save(dir, "meterfr", health_energy_frame(), palette);
    save(dir, "health2", bar_fill(METER_FILL_W, RAMP_BRICK), palette);
    save(dir, "energy", bar_fill(METER_FILL_W, RAMP_TEAL), palette);
    save(dir, "pbar", bar_fill(56, RAMP_TEAL), palette);
    save(dir, "hat", hat(), palette);
    save(dir, "star", star(), palette);
}
