// .pal, .txl and .tan writers.
#include <cstdio>
#include <cstring>
#include <string>

#include "core/exit.h"
#include "tools/writers/asset_writers.h"

namespace {

// Writes palettes and texture animations as text and textures as binary, each built whole in
// memory before asset_file_write gets it. Textures hold palette indices, so their smaller mip
// levels are averaged as colours and mapped back through palette_nearest.
std::string format(const char* fmt, double a, double b, double c)
{
    char buffer[128];
    std::snprintf(buffer, sizeof buffer, fmt, a, b, c);
    return buffer;
}

}  // namespace

std::string pal_text(const palette_colours& colours)
{
    std::string out = "PAL 256\r\n";
    for (const rgb_colour& c : colours)
        out += format("%.0f %.0f %.0f\r\n", c.r, c.g, c.b);
    return out;
}

void pal_write(const std::string& path, const palette_colours& colours)
{
    asset_file_write(path, pal_text(colours));
}

// Tries all 256 entries by squared RGB distance. On a tie the lowest index wins, because only a
// smaller distance replaces the best.
uint8_t palette_nearest(const palette_colours& palette, int r, int g, int b)
{
    int best = 0;
    long best_d = -1;
    for (int i = 0; i < 256; ++i) {
        long dr = palette[i].r - r, dg = palette[i].g - g, db = palette[i].b - b;
        long d = dr * dr + dg * dg + db * db;
        if (best_d < 0 || d < best_d) {
            best_d = d;
            best = i;
        }
    }
    return static_cast<uint8_t>(best);
}

std::vector<uint8_t> txl_mip_chain(const txl_texture& texture, const palette_colours& palette)
{
    int side = 1 << texture.log2_side;
    // The loops below index by side alone, so the texel count has to match first.
    if (static_cast<int>(texture.texels.size()) != side * side)
        graceful_exitf("ERROR: texture %s holds %d texels, not %d", texture.name.c_str(),
                       static_cast<int>(texture.texels.size()), side * side);
    std::vector<uint8_t> chain = texture.texels;
    std::vector<uint8_t> level = texture.texels;
    // Each level halves the side until it is 1: a 4x4 texture gives 16 + 4 + 1 = 21 texels. Every
    // level is made from the one before, after its mapping to the palette, not from the full
    // texture.
    while (side > 1) {
        int half = side / 2;
        std::vector<uint8_t> next(static_cast<size_t>(half * half));
        for (int v = 0; v < half; ++v)
            for (int u = 0; u < half; ++u) {
                int sum[3] = {0, 0, 0};
                for (int dv = 0; dv < 2; ++dv)
                    for (int du = 0; du < 2; ++du) {
                        const rgb_colour& c = palette[level[(2 * v + dv) * side + 2 * u + du]];
                        sum[0] += c.r;
                        sum[1] += c.g;
                        sum[2] += c.b;
                    }
                // Adding 2 before dividing by 4 rounds to the nearest: a sum of 10 gives 3.
                next[v * half + u] =
                    palette_nearest(palette, (sum[0] + 2) / 4, (sum[1] + 2) / 4, (sum[2] + 2) / 4);
            }
        chain.insert(chain.end(), next.begin(), next.end());
        level = std::move(next);
        side = half;
    }
    return chain;
}

std::string txl_bytes(const std::vector<txl_texture>& textures, const palette_colours& palette)
{
    std::string out;
    for (const txl_texture& t : textures) {
        if (t.name.size() > 8)
            graceful_exitf("ERROR: texture name %s is longer than 8", t.name.c_str());
        // The name field is always 8 bytes, padded with zeros; a name of 8 characters has no
        // terminator.
        char name[8] = {};
        std::memcpy(name, t.name.data(), t.name.size());
        out.append(name, 8);
        // Only the low five bits of the first byte carry the side's logarithm; the mip chain
        // follows these 4 bytes directly, its length given by that value.
        char header[4] = {static_cast<char>(t.log2_side & 31), 0, 0, 0};
        out.append(header, 4);
        std::vector<uint8_t> chain = txl_mip_chain(t, palette);
        out.append(reinterpret_cast<const char*>(chain.data()), chain.size());
    }
    return out;
}

void txl_write(const std::string& path, const std::vector<txl_texture>& textures,
               const palette_colours& palette)
{
    asset_file_write(path, txl_bytes(textures, palette));
}

// One line per animation: frame names, each followed by a blank, then the speed. Frames a and b at
// half a second give "a b ASPEED0.5".
std::string tan_text(const std::vector<tan_animation>& animations)
{
    std::string out;
    for (const tan_animation& a : animations) {
        for (const std::string& frame : a.frames)
            out += frame + " ";
        char speed[64];
        std::snprintf(speed, sizeof speed, "ASPEED%.9g\r\n", static_cast<double>(a.seconds_per_frame));
        out += speed;
    }
    return out;
}

void tan_write(const std::string& path, const std::vector<tan_animation>& animations)
{
    asset_file_write(path, tan_text(animations));
}
