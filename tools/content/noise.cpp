// Tiling value noise and its octave sum for the generated textures, and
// the colour mixing the art builders share.
#include <cmath>

#include "tools/content/art.h"

namespace {

// Hashes whole grid points to values from 0 to 1 and blends the four around a position into noise
// that repeats every `period` units. Octaves of that noise are then summed, and two helpers mix
// and scale colours without clamping them.
float lattice(uint32_t seed, int x, int y)
{
    uint32_t h =
        seed * 0x9E3779B1u ^ static_cast<uint32_t>(x) * 0x85EBCA77u ^ static_cast<uint32_t>(y) * 0xC2B2AE3Du;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    return static_cast<float>(h & 0xFFFF) / 65535.0f;
}

// The second step lifts negative remainders into range: with period 4, -1 becomes 3.
int wrap(int v, int period) { return ((v % period) + period) % period; }

float smooth(float t) { return t * t * (3.0f - 2.0f * t); }

}  // namespace

float tile_noise(uint32_t seed, float x, float y, int period)
{
    const float fx = std::floor(x), fy = std::floor(y);
    const int x0 = static_cast<int>(fx), y0 = static_cast<int>(fy);
    const float tx = smooth(x - fx), ty = smooth(y - fy);
    const float a = lattice(seed, wrap(x0, period), wrap(y0, period));
    const float b = lattice(seed, wrap(x0 + 1, period), wrap(y0, period));
    const float c = lattice(seed, wrap(x0, period), wrap(y0 + 1, period));
    const float d = lattice(seed, wrap(x0 + 1, period), wrap(y0 + 1, period));
    return (a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * ty;
}

float tile_fractal(uint32_t seed, float x, float y, int period, int octaves)
{
    float sum = 0, weight = 1, total = 0, f = 1;
    for (int o = 0; o < octaves; ++o) {
        // The period doubles with the frequency, so every octave still tiles over the original
        // period; the seed changes so that octaves differ.
        sum +=
            tile_noise(seed + static_cast<uint32_t>(o) * 101u, x * f, y * f, period * static_cast<int>(f)) *
            weight;
        total += weight;
        weight *= 0.5f;
        f *= 2;
    }
    // Dividing by the summed weights, 1.75 for three octaves, keeps the result within 0 to 1. At
    // least one octave is needed.
    return sum / total;
}

rgbf mix(const rgbf& a, const rgbf& b, float t)
{
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

rgbf scale(const rgbf& c, float f) { return {c.r * f, c.g * f, c.b * f}; }
