// The demo palette: 16 ramps of 16 shades. Each ramp runs from near
// black to its hue and, in the top quarter, a little towards white, so
// that lighting can darken or brighten any colour along its own ramp.
#include <algorithm>
#include <cmath>

#include "tools/content/art.h"

namespace {

// The bright end of every ramp, in demo_ramp order.
constexpr rgbf ramp_hues[16] = {
    {232, 232, 232},  // grey
    {196, 186, 166},  // stone
    {190, 84, 60},    // brick
    {172, 116, 62},   // wood
    {232, 204, 140},  // sand
    {96, 176, 64},    // grass
    {140, 156, 72},   // moss
    {64, 132, 214},   // water
    {84, 196, 204},   // teal
    {255, 136, 32},   // lava
    {255, 216, 72},   // gold
    {152, 166, 188},  // metal
    {104, 112, 146},  // slate
    {204, 150, 108},  // skin
    {162, 92, 196},   // purple
    {232, 64, 204},   // key ramp (its last entry is the colour key)
};

uint8_t channel(float v) { return static_cast<uint8_t>(std::clamp(std::lround(v), 0L, 255L)); }

}  // namespace

palette_colours demo_palette()
{
    palette_colours p{};
    for (int ramp = 0; ramp < 16; ++ramp)
        for (int shade = 0; shade < 16; ++shade) {
            // Ramp 0 starts at true black; the others one step above it.
            const float t =
                ramp == 0 ? static_cast<float>(shade) / 15.0f : static_cast<float>(shade + 1) / 16.0f;
            rgbf c = scale(ramp_hues[ramp], std::pow(t, 0.85f));
            if (t > 0.75f)
                c = mix(c, {255, 255, 255}, (t - 0.75f) * 0.5f);
            p[ramp_index(ramp, shade)] = {channel(c.r), channel(c.g), channel(c.b)};
        }
    // Texel value 255 is the colour key: a colour no art comes near.
    p[255] = {255, 0, 255};
    return p;
}
