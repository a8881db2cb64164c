// The level's textures, 64 x 64 texels each, drawn from tileable noise
// and simple patterns; every texel is a shade of one palette ramp.
#include <algorithm>
#include <cmath>
#include <functional>

#include "tools/content/art.h"

namespace {

// Paints each texture by calling one function for each texel and storing the palette index it
// returns. The pattern functions work out a brightness from x and y alone, mostly with noise, and
// shade turns it into an entry of the chosen ramp. They keep no state, so the order of texels and
// textures does not affect the picture. demo_textures gathers the results under the names that the
// level and the water animation use.
constexpr int LOG2_SIDE = 6;
constexpr int SIDE = 1 << LOG2_SIDE;

// Shade of a ramp for a brightness 0..1 (clamped to the ramp's 16 steps).
uint8_t shade(int ramp, float brightness)
{
    // Callers may overshoot 0..1, since the clamp catches it; 0.5 rounds to step 8.
    const int s = std::clamp(static_cast<int>(std::lround(brightness * 15.0f)), 0, 15);
    // The key ramp's brightest entry is the colour key; never draw it.
    return ramp_index(ramp, ramp == RAMP_KEY ? std::min(s, 14) : s);
}

using texel_fn = std::function<uint8_t(int x, int y)>;

txl_texture make(const std::string& name, const texel_fn& fn)
{
    txl_texture t{name, LOG2_SIDE, std::vector<uint8_t>(SIDE * SIDE)};
    for (int y = 0; y < SIDE; ++y)
        for (int x = 0; x < SIDE; ++x)
            t.texels[size_t(y * SIDE + x)] = fn(x, y);
    return t;
}

// `cells` is the number of noise cells across the texture: with 8, texel 32 samples at 4.0. More
// cells give finer grain.
float noise(uint32_t seed, int x, int y, int cells, int octaves = 3)
{
    const float f = static_cast<float>(cells) / SIDE;
    return tile_fractal(seed, x * f, y * f, cells, octaves);
}

// Irregular blocks of stone with dark joints.
uint8_t stone(int x, int y)
{
    const int row = y / 16;
    // Odd rows are shifted by 11 texels and wrapped at 64, so the shifted row still meets itself
    // at the texture's edge.
    const int bx = (x + (row % 2) * 11) % SIDE;
    const bool joint = y % 16 == 0 || bx % 21 == 0;
    const float n = noise(11, x, y, 8);
    if (joint)
        return shade(RAMP_STONE, 0.2f + 0.1f * n);
    // Each block gets one of three tones from its row and column: row 1, block 1 gives 8 % 3 = 2
    // and is 0.1 darker.
    return shade(RAMP_STONE, 0.45f + 0.4f * n - 0.1f * ((row * 7 + bx / 21) % 3) / 2.0f);
}

uint8_t brick(int x, int y)
{
    const int row = y / 8;
    // A shift of half a brick staggers the rows; with eight rows, the stagger also carries on from
    // the bottom edge to the top.
    const int bx = (x + (row % 2) * 8) % SIDE;
    if (y % 8 == 7 || bx % 16 == 15)
        return shade(RAMP_STONE, 0.55f + 0.15f * noise(3, x, y, 16));
    const float n = noise(21, x, y, 16);
    // One of four tones a brick: row 1, brick 2 gives 11 % 4 = 3, the darkest.
    const float tone = 0.1f * static_cast<float>((row * 5 + bx / 16 * 3) % 4) / 3.0f;
    return shade(RAMP_BRICK, 0.5f + 0.35f * n - tone + (y % 8 == 0 ? 0.1f : 0.0f));
}

uint8_t wood(int x, int y)
{
    const int plank = x / 16;
    if (x % 16 == 0)
        return shade(RAMP_WOOD, 0.15f);
    // Three whole waves fit the height, so the grain meets at top and bottom. The plank number
    // changes both seed and phase, so neighbouring planks differ.
    const float grain =
        std::sin((static_cast<float>(y) / SIDE * 2 * PI) * 3 + noise(31 + plank, x, y, 4) * 6 + plank);
    return shade(RAMP_WOOD,
                 0.55f + 0.2f * grain + 0.1f * noise(37, x, y, 16) - 0.05f * static_cast<float>(plank % 2));
}

uint8_t metal(int x, int y)
{
    const int px = x % 32, py = y % 32;
    if (px == 0 || py == 0)
        return shade(RAMP_METAL, 0.2f);
    if (px == 31 || py == 31)
        return shade(RAMP_METAL, 0.85f);
    // Measures from the nearest rivet, centred at 4 or 27 on each axis. The radius test below
    // keeps a 3 x 3 block, lit on its upper left.
    const int rx = px < 16 ? px - 4 : px - 27, ry = py < 16 ? py - 4 : py - 27;
    if (rx * rx + ry * ry <= 2)
        return shade(RAMP_METAL, rx + ry < 0 ? 0.95f : 0.35f);
    return shade(RAMP_METAL, 0.55f + 0.15f * noise(41, x, y, 4) + 0.05f * std::sin(y * 0.8f));
}

uint8_t grass(int x, int y)
{
    // Running through y three times as fast makes the blade noise finer downwards; three whole
    // passes fit the height, so it still tiles.
    const float n = noise(51, x, y, 8), blade = noise(53, x, y * 3 % SIDE, 32, 1);
    return shade(RAMP_GRASS, 0.35f + 0.35f * n + 0.3f * (blade > 0.6f ? blade - 0.6f : 0.0f) * 2.5f);
}

uint8_t sand(int x, int y)
{
    const float ripple = std::sin((static_cast<float>(y) / SIDE * 2 * PI) * 4 + noise(61, x, y, 4) * 4);
    return shade(RAMP_SAND, 0.6f + 0.12f * ripple + 0.15f * noise(67, x, y, 32, 1));
}

uint8_t roof(int x, int y)
{
    // Overlapping rounded tiles: each tile's lower edge is an arc, and
    // the tile below shows in the gaps beside it.
    const int row = y / 16;
    const int cx = (x + (row % 2) * 8) % 16 - 8;
    // The edge sits at 15 in the tile's middle and rises to 8 at cx = -8.
    const int edge = 15 - (cx * cx) / 9;
    const int py = y % 16;
    if (py > edge)
        return shade(RAMP_SLATE, 0.15f);
    if (py == edge)
        return shade(RAMP_SLATE, 0.25f);
    return shade(RAMP_SLATE, 0.35f + 0.04f * py + 0.15f * noise(71, x, y, 8));
}

uint8_t lava(int x, int y)
{
    const float n = noise(81, x, y, 4, 4);
    // The noise is cut into three bands: dark crust below 0.42, bright gold above 0.62, and lava
    // between, brightening from 0.5 to 1.0.
    if (n < 0.42f)
        return shade(RAMP_STONE, 0.1f + 0.3f * n);
    if (n > 0.62f)
        return shade(RAMP_GOLD, 0.8f + (n - 0.62f) * 1.5f);
    return shade(RAMP_LAVA, 0.5f + (n - 0.42f) * 2.5f);
}

// One frame of the water: waves whose phase moves by a third per frame.
texel_fn water(int frame)
{
    return [frame](int x, int y) {
        // Three steps of a third make a full turn, so the frame after the last would equal the
        // first and the animation loops without a jump.
        const float phase = static_cast<float>(frame) * 2 * PI / 3;
        const float u = static_cast<float>(x) / SIDE * 2 * PI, v = static_cast<float>(y) / SIDE * 2 * PI;
        const float w =
            std::sin(u * 2 + v + phase) + std::sin(v * 3 - u + phase) * 0.6f + noise(91, x, y, 8) * 0.8f;
        const float b = 0.45f + 0.12f * w;
        return w > 1.5f ? shade(RAMP_TEAL, b + 0.1f) : shade(RAMP_WATER, b);
    };
}

uint8_t tiles(int x, int y)
{
    if (x % 16 == 0 || y % 16 == 0)
        return shade(RAMP_GREY, 0.3f);
    // Four squares a side, an even number, keep the checks alternating across the texture's edges.
    const bool dark = ((x / 16) + (y / 16)) % 2 != 0;
    return shade(RAMP_SAND, (dark ? 0.45f : 0.75f) + 0.08f * noise(101, x, y, 16));
}

uint8_t crate(int x, int y)
{
    // Distance to the nearest edge, which gives the frame the same width on all four sides.
    const int e = std::min(std::min(x, y), std::min(SIDE - 1 - x, SIDE - 1 - y));
    if (e < 6)
        return shade(RAMP_WOOD, e == 0 ? 0.15f : 0.75f + 0.1f * noise(111, x, y, 8));
    if (std::abs(x - y) < 4)
        return shade(RAMP_WOOD, 0.7f + 0.1f * noise(113, x, y, 8));
    // Reached only when the brace test above has failed, so this draws just the dark line at a
    // distance of 4 on either side of it.
    if (std::abs(x - y) < 5)
        return shade(RAMP_WOOD, 0.25f);
    return shade(RAMP_WOOD, 0.45f + 0.15f * std::sin(static_cast<float>(x) * 0.7f + noise(117, x, y, 4) * 5));
}

uint8_t moss(int x, int y)
{
    const float m = noise(121, x, y, 4, 4);
    // Where the noise is low the plain stone shows through, with the same joints as the STONE
    // texture.
    return m > 0.55f ? shade(RAMP_MOSS, 0.35f + (m - 0.55f) * 2.0f) : stone(x, y);
}

uint8_t dirt(int x, int y)
{
    const float n = noise(131, x, y, 8, 4);
    const float pebble = noise(137, x, y, 16, 1);
    return pebble > 0.8f ? shade(RAMP_STONE, 0.7f) : shade(RAMP_WOOD, 0.2f + 0.35f * n);
}

uint8_t plate(int x, int y)
{
    // Diamond tread plate.
    const int dx = (x % 8) - 4, dy = (y % 8) - 4;
    // The ridge follows one diagonal or the other, alternating from cell to cell.
    const bool ridge = ((x / 8 + y / 8) % 2 == 0) ? std::abs(dx - dy) < 2 : std::abs(dx + dy) < 2;
    return shade(RAMP_METAL, (ridge ? 0.75f : 0.45f) + 0.1f * noise(141, x, y, 8));
}

uint8_t marble(int x, int y)
{
    const float v = std::sin((x + y) * 2 * PI / SIDE * 2 + noise(151, x, y, 4, 4) * 8);
    // The sixth power keeps veins thin: a wave of 0.5 darkens by under 0.01, a full one by 0.25.
    return shade(RAMP_GREY, 0.8f - 0.25f * std::pow(std::fabs(v), 6.0f) + 0.05f * noise(157, x, y, 16));
}

uint8_t skin(int x, int y)
{
    // Rows of scales, each lighter at its top.
    const int row = y / 6;
    const int cx = (x + (row % 2) * 4) % 8 - 4, py = y % 6;
    // The rim curves: at cx = -4 it starts at py = 1, while the middle column has none.
    const bool rim = cx * cx / 3 + py >= 6;
    return shade(RAMP_MOSS, (rim ? 0.25f : 0.65f - 0.06f * py) + 0.1f * noise(161, x, y, 8));
}

uint8_t panel(int x, int y)
{
    const int px = x % 32, py = y % 64;
    const int e = std::min(std::min(px, py), std::min(31 - px, 63 - py));
    if (e < 2)
        return shade(RAMP_WOOD, 0.2f);
    // The bevel is light on the left of a sloping line and dark on the right, so the panel looks
    // raised.
    if (e < 5)
        return shade(RAMP_WOOD, px < py / 2 ? 0.7f : 0.4f);
    return shade(RAMP_WOOD, 0.5f + 0.1f * std::sin(static_cast<float>(y) * 0.5f + noise(171, x, y, 4) * 4));
}

uint8_t gold(int x, int y)
{
    const float n = noise(181, x, y, 8);
    return shade(RAMP_GOLD, 0.45f + 0.4f * n + (std::abs(x - y) < 3 ? 0.15f : 0.0f));
}

}  // namespace

// The palette is not needed here, as texels are stored as ramp indexes and not as colours.
std::vector<txl_texture> demo_textures(const palette_colours&)
{
    std::vector<txl_texture> textures{
        make("STONE", stone),     make("BRICK", brick),     make("WOOD", wood),       make("METAL", metal),
        make("GRASS", grass),     make("SAND", sand),       make("ROOF", roof),       make("LAVA", lava),
        make("WATER1", water(0)), make("WATER2", water(1)), make("WATER3", water(2)), make("TILES", tiles),
        make("CRATE", crate),     make("MOSS", moss),       make("DIRT", dirt),       make("PLATE", plate),
        make("MARBLE", marble),   make("SKIN", skin),       make("PANEL", panel),     make("GOLD", gold),
    };
    for (txl_texture& t : crypt_textures())
        textures.push_back(std::move(t));
    return textures;
}

// These names must match the water textures made above, in frame order.
std::vector<tan_animation> demo_texture_animations() { return {{{"WATER1", "WATER2", "WATER3"}, 0.25f}}; }
