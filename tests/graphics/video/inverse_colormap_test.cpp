// The inverse colour map against a plain nearest-colour search. Its
// pruning measures palette colours in whole cells (channel >> 3), so it
// is exact for colours at cell centres and may differ elsewhere, in the
// way the last test pins down.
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

// Every cell's centre against every palette entry, distances in full;
// of equally near entries the first wins.
std::vector<uint8_t> reference_map(const std::vector<colour>& palette)
{
    std::vector<uint8_t> map(32768, 0);
    for (int r = 0; r < 32; ++r)
        for (int g = 0; g < 32; ++g)
            for (int b = 0; b < 32; ++b) {
                int best = std::numeric_limits<int>::max();
                for (size_t i = 0; i < palette.size(); ++i) {
                    const colour c = palette[i];
                    const int dr = 8 * r + 4 - c.r, dg = 8 * g + 4 - c.g, db = 8 * b + 4 - c.b;
                    const int d = dr * dr + dg * dg + db * db;
                    if (d < best) {
                        best = d;
                        map[size_t(r * 1024 + g * 32 + b)] = uint8_t(i);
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

// A palette whose colours sit at cell centres (8c + 4 in each channel).
std::vector<colour> centred_palette(uint32_t seed, int count)
{
    std::vector<colour> p = random_palette(seed, count);
    for (colour& c : p)
        c = {(c.r & ~7) | 4, (c.g & ~7) | 4, (c.b & ~7) | 4};
    return p;
}

TEST(InverseColormap, MatchesThePlainSearchForColoursAtCellCentres)
{
    std::vector<colour> grey;
    for (int i = 4; i < 256; i += 8)
        grey.push_back({i, i, i});
    std::vector<colour> repeated = centred_palette(7, 64);
    repeated.insert(repeated.begin() + 10, repeated[10]);  // a duplicate pair
    repeated.push_back(repeated[0]);                       // a duplicate far apart
    const std::vector<std::vector<colour>> palettes = {
        centred_palette(1, 256),      centred_palette(2, 256), centred_palette(3, 16), grey, repeated,
        {{100 | 4, 48 | 4, 200 | 4}},
    };
    for (size_t i = 0; i < palettes.size(); ++i)
        EXPECT_EQ(built_map(palettes[i]), reference_map(palettes[i])) << "palette " << i;
}

TEST(InverseColormap, PrunesEachBoxByWholeCells)
{
    // Box (4, 8, 28): entry 1 (cells 4, 0, 30) is within 9 + 121 + 4 = 134
    // cells of every cell of the box; entry 0 (cells 8, 23, 30) is at
    // least 1 + 144 = 145 away, so it is no candidate there, although its
    // colour is the nearer one to cell (6, 11, 28): 8752 against 9008.
    const std::vector<colour> p = {{64, 184, 240}, {32, 0, 240}};
    const size_t cell = 6 * 1024 + 11 * 32 + 28;
    EXPECT_EQ(reference_map(p)[cell], 0);
    EXPECT_EQ(built_map(p)[cell], 1);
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

}  // namespace
