// The demo world's movies: short animations drawn in the level palette
// with the HUD's pixel font, written as 320x200 FLIC files.
#include <cmath>
#include <string>
#include <vector>

#include "tools/content/art.h"
#include "tools/content/glyphs.h"
#include "tools/writers/flic_writer.h"

namespace {

// Painters draw into a canvas of palette indices, working only from the frame number and the frame
// count. make_movie gives a painter a new canvas for each frame, attaches the shared palette and
// hands the finished frames to the encoder, and demo_movies gathers the results. Since no painter
// keeps state from one frame to the next, each motion has to be written as a formula of the frame
// number, and scattered things take their places from a hash of their index.
constexpr int MOVIE_W = 320;
constexpr int MOVIE_H = 200;
constexpr uint32_t MOVIE_FRAME_MS = 66;

struct movie_canvas {
    std::vector<uint8_t> px = std::vector<uint8_t>(size_t(MOVIE_W) * MOVIE_H, 0);
    // Pixels off the canvas are dropped here, so painters may let the sun, bubbles and sparks run
    // over the edges; box relies on this and does no clipping of its own.
    void put(int x, int y, uint8_t c)
    {
        if (x >= 0 && y >= 0 && x < MOVIE_W && y < MOVIE_H)
            px[size_t(y) * MOVIE_W + x] = c;
    }
    void box(int x0, int y0, int w, int h, uint8_t c)
    {
        for (int y = y0; y < y0 + h; ++y)
            for (int x = x0; x < x0 + w; ++x)
                put(x, y, c);
    }
};

// Text in the 5x7 font, each font pixel a square of `size`, with a shadow.
int text_width(const std::string& text, int size) { return int(text.size()) * (GLYPH_W + 1) * size; }
// x and y are the top left corner of the text. The shadow pass goes first so that the letters
// cover it; it is shifted right and down by size / 2 + 1, which is 4 pixels at size 7 and 2 at
// size 2.
void draw_text(movie_canvas& c, int x, int y, int size, const std::string& text, uint8_t colour,
               uint8_t shadow)
{
    for (int pass = 0; pass < 2; ++pass) {
        int off = pass == 0 ? size / 2 + 1 : 0;
        uint8_t col = pass == 0 ? shadow : colour;
        int cx = x;
        for (char ch : text) {
            int code = int(uint8_t(ch));
            if (code >= GLYPH_FIRST && code < GLYPH_FIRST + GLYPH_COUNT)
                for (int gy = 0; gy < GLYPH_H; ++gy)
                    for (int gx = 0; gx < GLYPH_W; ++gx)
                        if (glyph_pixel(glyph_rows[code - GLYPH_FIRST], gx, gy, GLYPH_W))
                            c.box(cx + gx * size + off, y + gy * size + off, size, size, col);
            // The step is taken even for a character the font lacks, which leaves a blank and
            // keeps the drawn length equal to what text_width counts.
            cx += (GLYPH_W + 1) * size;
        }
    }
}
void draw_centred(movie_canvas& c, int y, int size, const std::string& text, uint8_t colour, uint8_t shadow)
{
    draw_text(c, (MOVIE_W - text_width(text, size)) / 2, y, size, text, colour, shadow);
}

// A vertical ramp from shade `top` to shade `bottom` of one ramp.
void gradient(movie_canvas& c, int ramp, int top, int bottom)
{
    for (int y = 0; y < MOVIE_H; ++y) {
        // Dividing by MOVIE_H - 1 makes the last row reach `bottom` exactly. From 1 to 7, row 100
        // gets 1 + 600 / 199 = 4.
        int shade = top + (bottom - top) * y / (MOVIE_H - 1);
        c.box(0, y, MOVIE_W, 1, ramp_index(ramp, shade));
    }
}

// Stars and sparks at fixed hashed places, so every build draws the same.
uint32_t hash(uint32_t v)
{
    // The unsigned products wrap, which is well defined. An input of 0 stays 0, so star 0 of the
    // intro sits at the top left corner.
    v ^= v >> 16;
    v *= 0x7feb352d;
    v ^= v >> 15;
    v *= 0x846ca68b;
    return v ^ (v >> 16);
}

std::array<uint8_t, 768> movie_palette()
{
    palette_colours colours = demo_palette();
    std::array<uint8_t, 768> out{};
    for (int i = 0; i < 256; ++i) {
        out[i * 3] = colours[i].r;
        out[i * 3 + 1] = colours[i].g;
        out[i * 3 + 2] = colours[i].b;
    }
    return out;
}

using frame_painter = void (*)(movie_canvas&, int frame, int frames);

demo_movie make_movie(const char* name, int frames, frame_painter paint, bool fli = false)
{
    std::vector<flic_source_frame> out(frames);
    auto palette = movie_palette();
    for (int f = 0; f < frames; ++f) {
        // A new canvas starts at index 0 all over, so nothing of the previous frame shows through;
        // its pixels can then be moved out rather than copied.
        movie_canvas c;
        paint(c, f, frames);
        out[f].pixels = std::move(c.px);
        out[f].palette = palette;
    }
    flic_write_options options;
    options.frame_ms = MOVIE_FRAME_MS;
    options.fli = fli;
    // The last value is the running time in seconds: 48 frames of 66 ms make 3.168.
    return {name, flic_encode(MOVIE_W, MOVIE_H, out, options), frames * MOVIE_FRAME_MS / 1000.0};
}

void paint_intro(movie_canvas& c, int f, int n)
{
    gradient(c, RAMP_PURPLE, 1, 7);
    for (int i = 0; i < 90; ++i) {  // twinkling stars
        uint32_t h = hash(uint32_t(i) * 977u);
        // The hash sets where a star starts in the cycle. Steps of 3 modulo 8 visit all eight
        // shades from 8 to 15 before repeating.
        int shade = 8 + int((h >> 20) + uint32_t(f) * 3) % 8;
        c.put(int(h % MOVIE_W), int((h >> 9) % 120), ramp_index(RAMP_GREY, shade));
    }
    // The centre climbs from row 230, below the picture, to row 123 at frame 47 of 48.
    int sun_y = 230 - f * 110 / n;  // the sun rises behind the hills
    for (int y = -40; y <= 40; ++y)
        for (int x = -40; x <= 40; ++x) {
            int d = x * x + y * y;
            // The disc has a radius of 40; its shade falls from 15 at the centre to 5 at the rim,
            // where d is 1600.
            if (d <= 1600)
                c.put(160 + x, sun_y + y, ramp_index(RAMP_GOLD, 15 - d / 160));
        }
    // The hills must come after the sun, because they hide its lower part. Their tops stay between
    // rows 132 and 168.
    for (int x = 0; x < MOVIE_W; ++x) {  // hills
        int top = 150 + int(12 * std::sin(x * 0.03f) + 6 * std::sin(x * 0.11f + 1.0f));
        c.box(x, top, 1, MOVIE_H - top, ramp_index(RAMP_GRASS, 3 + (x / 7) % 3));
    }
    // The title starts at row 0 and comes to rest at row 40 on frame 20.
    int drop = std::max(0, 40 - f * 2);  // the title falls into place
    draw_centred(c, 40 - drop, 7, "VURDA", ramp_index(RAMP_GOLD, 14), ramp_index(RAMP_WOOD, 2));
    if (f > n / 2)
        draw_centred(c, 112, 2, "THE DEMO WORLD", ramp_index(RAMP_GREY, 15), ramp_index(RAMP_GREY, 2));
}

// The card before world 1's first level: its number and its name.
void paint_world1_start(movie_canvas& c, int f, int n)
{
    gradient(c, RAMP_STONE, 2, 6);
    for (int x = 0; x < MOVIE_W; x += 40)  // pillars with flickering torches
        c.box(x + 8, 30, 16, 170, ramp_index(RAMP_BRICK, 5 + (x / 40) % 2));
    for (int x = 0; x < MOVIE_W; x += 40) {
        int flicker = int(hash(uint32_t(f * 31 + x)) % 4);
        // The flame grows upwards only: its top moves up by as much as its height gains, so its
        // foot stays at row 48.
        c.box(x + 12, 40 - flicker, 8, 8 + flicker, ramp_index(RAMP_LAVA, 10 + flicker));
    }
    // The title grows from size 1 to size 5 at frame 12. Moving it up 3 rows per size keeps its
    // middle nearly in place, as the letters are 7 font pixels high.
    int size = 1 + std::min(f, 12) / 3;
    draw_centred(c, 90 - size * 3, size, "WORLD 1", ramp_index(RAMP_GOLD, 15), ramp_index(RAMP_GREY, 0));
    if (f > n / 3)
        draw_centred(c, 140, 2, "THE CAVERNS", ramp_index(RAMP_GREY, 14), ramp_index(RAMP_GREY, 0));
}

void paint_level_end(movie_canvas& c, int f, int n)
{
    gradient(c, RAMP_TEAL, 1, 5);
    for (int i = 0; i < 60; ++i) {  // gold sparks fall
        uint32_t h = hash(uint32_t(i) * 131u + 7u);
        // Each spark falls 2 to 5 rows a frame and wraps from the bottom back to the top.
        int y = int((h >> 8) % 200 + uint32_t(f) * (2 + h % 4)) % MOVIE_H;
        c.box(int(h % MOVIE_W), y, 2, 2, ramp_index(RAMP_GOLD, 10 + int(h % 6)));
    }
    draw_centred(c, 70, 4, "LEVEL DONE", ramp_index(RAMP_GOLD, 15), ramp_index(RAMP_TEAL, 0));
    if (f > n / 2)
        draw_centred(c, 120, 2, "WELL PLAYED", ramp_index(RAMP_GREY, 15), ramp_index(RAMP_TEAL, 0));
}

void paint_final(movie_canvas& c, int f, int n)
{
    gradient(c, RAMP_SLATE, 0, 3);
    for (int burst = 0; burst < 4; ++burst) {  // fireworks, one after another
        // With 60 frames the bursts start at 0, 12, 24 and 36. Each is drawn for 21 frames, so
        // neighbours overlap and the last is gone after frame 56.
        int start = burst * n / 5;
        int age = f - start;
        if (age < 0 || age > 20)
            continue;
        uint32_t h = hash(uint32_t(burst) + 99u);
        int cx = 60 + int(h % 200), cy = 40 + int((h >> 8) % 60);
        int ramp = burst % 2 ? RAMP_LAVA : RAMP_GOLD;
        for (int s = 0; s < 24; ++s) {
            float a = float(s) * TWO_PI / 24.0f;
            int r = age * 3;
            // The ring widens by 3 pixels a frame while the squared term makes it sag, 20 rows at
            // age 20. The shade fades from 15 to 5 over the same time.
            c.box(cx + int(std::cos(a) * r), cy + int(std::sin(a) * r) + age * age / 20, 2, 2,
                  ramp_index(ramp, std::max(2, 15 - age / 2)));
        }
    }
    draw_centred(c, 140, 4, "THE END", ramp_index(RAMP_GREY, 15), ramp_index(RAMP_GREY, 0));
}

void paint_drown(movie_canvas& c, int f, int n)
{
    int dark = f * 6 / n;
    gradient(c, RAMP_WATER, std::max(0, 8 - dark), std::max(0, 3 - dark / 2));
    for (int i = 0; i < 40; ++i) {  // bubbles rise and wobble
        uint32_t h = hash(uint32_t(i) * 53u + 3u);
        // The cycle is 20 rows longer than the picture, so a bubble leaves completely at the top
        // before it comes back at the bottom.
        int y = MOVIE_H - int((h >> 8) % 200 + uint32_t(f) * (3 + h % 3)) % (MOVIE_H + 20);
        int x = int(h % MOVIE_W) + int(3 * std::sin(f * 0.5f + i));
        int r = 1 + int(h % 3);
        c.box(x, y, r * 2, r * 2, ramp_index(RAMP_WATER, 13));
    }
}

void paint_faint(movie_canvas& c, int f, int n)
{
    int dark = f * 10 / n;
    gradient(c, RAMP_LAVA, std::max(0, 6 - dark / 2), std::max(0, 2 - dark / 4));
    for (int s = 0; s < 5; ++s) {  // stars circle the fallen hero
        // 1.2566 is a fifth of a full turn, which spaces the five stars evenly; at 0.3 radians a
        // frame they circle once in about 21 frames.
        float a = float(f) * 0.3f + float(s) * 1.2566f;
        int x = 160 + int(std::cos(a) * 50), y = 100 + int(std::sin(a) * 18);
        c.box(x - 1, y - 4, 3, 9, ramp_index(RAMP_GOLD, 15));
        c.box(x - 4, y - 1, 9, 3, ramp_index(RAMP_GOLD, 15));
    }
}

// The two pieces of the depths' key slide together and glow.
void paint_key_made(movie_canvas& c, int f, int n)
{
    gradient(c, RAMP_SLATE, 1, 4);
    // Each piece has `gap` pixels left to travel. They meet at frame 15, the ring's right edge
    // against the blade at x = 140, and the caption follows at frame 16.
    const int gap = std::max(0, 60 - f * 4);
    const int glow = std::min(15, 6 + f / 2);
    c.box(100 - gap, 80, 40, 8, ramp_index(RAMP_GOLD, glow));  // the bow's ring
    c.box(100 - gap, 112, 40, 8, ramp_index(RAMP_GOLD, glow));
    c.box(100 - gap, 80, 8, 40, ramp_index(RAMP_GOLD, glow));
    c.box(132 - gap, 80, 8, 40, ramp_index(RAMP_GOLD, glow));
    c.box(140 + gap, 96, 80, 8, ramp_index(RAMP_METAL, glow));  // the blade and its teeth
    c.box(184 + gap, 104, 8, 14, ramp_index(RAMP_METAL, glow));
    c.box(204 + gap, 104, 8, 10, ramp_index(RAMP_METAL, glow));
    if (f > n / 2)
        draw_centred(c, 150, 2, "THE KEY IS WHOLE", ramp_index(RAMP_GOLD, 15), ramp_index(RAMP_SLATE, 0));
}

// The crypt's three runes rise and light one by one (an older .FLI movie
// of line deltas).
void paint_runes(movie_canvas& c, int f, int)
{
    gradient(c, RAMP_SLATE, 0, 3);
    for (int r = 0; r < 3; ++r) {
        // Rune r starts at frame 6r and rises 3 rows a frame for 10 frames. It lights on the frame
        // after it stops: the last one rises from frame 12 to 22 and glows from 23.
        const int lift = std::min(30, std::max(0, f - r * 6) * 3);
        const int glow = f > r * 6 + 10 ? 15 : 6;
        c.box(70 + r * 70, 120 - lift, 40, 56, ramp_index(RAMP_SLATE, 8));
        c.box(86 + r * 70, 130 - lift, 8, 36, ramp_index(RAMP_GOLD, glow));
    }
}

}  // namespace

std::vector<demo_movie> demo_movies()
{
    // A painter's timing depends on the count given here, so a changed count also moves its
    // captions. Only the last entry asks for the FLI form.
    return {
        make_movie("INTRO.FLC", 48, paint_intro),     make_movie("W1START.FLC", 30, paint_world1_start),
        make_movie("LVEND.FLC", 30, paint_level_end), make_movie("FINAL.FLC", 60, paint_final),
        make_movie("DROWN.FLC", 30, paint_drown),     make_movie("FAINT.FLC", 30, paint_faint),
        make_movie("KEYMADE.FLC", 30, paint_key_made),   make_movie("RUNES.FLI", 30, paint_runes, true),
    };
}
