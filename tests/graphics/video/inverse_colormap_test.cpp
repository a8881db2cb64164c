// The inverse colour map against a plain restatement of its box-and-
// candidate search that measures every distance in full.
#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "platform/common/inverse_colormap.h"

namespace {

struct colour {
    int r, g, b;
};

int channel_min(int v, int lo)
{
    if (v < lo)
        return (v - lo) * (v - lo);
    if (v > lo + 3)
        return (v - lo - 3) * (v - lo - 3);
    return 0;
}

int channel_max(int v, int lo)
{
    if (v < lo)
        return (v - lo - 3) * (v - lo - 3);
    if (v > lo + 3)
        return (v - lo) * (v - lo);
    return v > lo + 1 ? (v - lo) * (v - lo) : (v - lo - 3) * (v - lo - 3);
}

std::vector<uint8_t> reference_map(const std::vector<colour>& palette)
{
    std::vector<uint8_t> map(32768, 0);
    for (int r0 = 0; r0 < 32; r0 += 4)
        for (int g0 = 0; g0 < 32; g0 += 4)
            for (int b0 = 0; b0 < 32; b0 += 4) {
                std::vector<int> kept, mins;
                int smallest_max = std::numeric_limits<int>::max();
                for (size_t i = 0; i < palette.size(); ++i) {
                    const colour c = palette[i];
                    if (!kept.empty()) {
                        const colour last = palette[size_t(kept.back())];
                        if (last.r == c.r && last.g == c.g && last.b == c.b)
                            continue;
                    }
                    kept.push_back(int(i));
                    mins.push_back(channel_min(c.r >> 3, r0) + channel_min(c.g >> 3, g0)
                                   + channel_min(c.b >> 3, b0));
                    smallest_max = std::min(smallest_max, channel_max(c.r >> 3, r0)
                                                              + channel_max(c.g >> 3, g0)
                                                              + channel_max(c.b >> 3, b0));
                }
                for (int r = r0; r < r0 + 4; ++r)
                    for (int g = g0; g < g0 + 4; ++g)
                        for (int b = b0; b < b0 + 4; ++b) {
                            int best = std::numeric_limits<int>::max();
                            for (size_t k = 0; k < kept.size(); ++k) {
                                if (mins[k] > smallest_max)
                                    continue;
                                const colour c = palette[size_t(kept[k])];
                                const int dr = 8 * r + 4 - c.r, dg = 8 * g + 4 - c.g,
                                          db = 8 * b + 4 - c.b;
                                const int d = dr * dr + dg * dg + db * db;
                                if (d < best) {
                                    best = d;
                                    map[size_t(r * 1024 + g * 32 + b)] = uint8_t(kept[k]);
                                }
                            }
                        }
            }
    return map;
}

std::vector<uint8_t> built_map(const std::vector<colour>& palette)
{
    std::vector<uint8_t> red, green, blue;
    for (const colour& c : palette) {
        red.push_back(uint8_t(c.r));
        green.push_back(uint8_t(c.g));
        blue.push_back(uint8_t(c.b));
    }
    const uint8_t* const channels[3] = {red.data(), green.data(), blue.data()};
    std::vector<uint8_t> map(32768, 0xEE);
    fill_inverse_colormap(int(palette.size()), channels, map.data());
    return map;
}

// The project's 15-bit generator, for palettes that are the same on every run.
struct generator {
    uint32_t x;
    int next() { return int(((x = x * 1103515245u + 12345u) >> 16) & 0x7FFF); }
};

std::vector<colour> random_palette(uint32_t seed, int count)
{
    generator gen{seed};
    std::vector<colour> p;
    for (int i = 0; i < count; ++i)
        p.push_back({gen.next() & 0xFF, gen.next() & 0xFF, gen.next() & 0xFF});
    return p;
}

TEST(InverseColormap, MatchesThePlainSearch)
{
    std::vector<colour> grey;
    for (int i = 0; i < 256; ++i)
        grey.push_back({i, i, i});
    std::vector<colour> few = {{0, 0, 0}, {255, 255, 255}, {255, 0, 0}, {0, 0, 255}};
    std::vector<colour> repeated = random_palette(7, 64);
    repeated.insert(repeated.begin() + 10, repeated[10]); // a duplicate pair
    repeated.push_back(repeated[0]);                      // a duplicate far apart
    const std::vector<std::vector<colour>> palettes = {
        random_palette(1, 256), random_palette(2, 256), random_palette(3, 16), grey, few,
        repeated, {{100, 50, 200}},
    };
    for (size_t i = 0; i < palettes.size(); ++i)
        EXPECT_EQ(built_map(palettes[i]), reference_map(palettes[i])) << "palette " << i;
}

TEST(InverseColormap, SecondOfTwoEqualNeighboursIsNeverChosen)
{
    std::vector<colour> p = random_palette(9, 40);
    p.insert(p.begin() + 20, p[20]);
    const std::vector<uint8_t> map = built_map(p);
    EXPECT_EQ(std::count(map.begin(), map.end(), uint8_t(21)), 0);
    EXPECT_GT(std::count(map.begin(), map.end(), uint8_t(20)), 0);
}

TEST(InverseColormap, ExactCellCentresMapToThemselves)
{
    const std::vector<colour> p = {{4, 4, 4}, {252, 4, 4}, {4, 252, 4}, {4, 4, 252}, {124, 124, 124}};
    const std::vector<uint8_t> map = built_map(p);
    for (size_t i = 0; i < p.size(); ++i)
        EXPECT_EQ(map[size_t((p[i].r >> 3) * 1024 + (p[i].g >> 3) * 32 + (p[i].b >> 3))], i);
}

} // namespace
