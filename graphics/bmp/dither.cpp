// The damping curve of colour differences, and the row ditherer that
// spreads each pixel's damped error onto the pixels around it.
#include "graphics/bmp/dither.h"

#include <algorithm>
#include <array>

namespace {

// The damping curve through the fixed points below; between two of them
// the value is the straight line rounded to the nearest integer (halves
// up). Below 4 the difference passes unchanged.
struct damping_point {
    int d;
    int f;
};
constexpr damping_point DAMPING_POINTS[] = {
    {0, 0},   {4, 4},    {5, 4},    {10, 8},    {20, 15},   {45, 32},
    {64, 44}, {100, 66}, {128, 83}, {160, 101}, {200, 124}, {255, 155},
};

constexpr std::array<int, 256> make_damping()
{
    std::array<int, 256> table{};
    for (int d = 0; d <= 255; ++d) {
        int k = 0;
        while (DAMPING_POINTS[k + 1].d < d)
            ++k;
        const damping_point a = DAMPING_POINTS[k], b = DAMPING_POINTS[k + 1];
        const int span = b.d - a.d;
        table[d] = a.f + ((d - a.d) * (b.f - a.f) * 2 + span) / (2 * span);
    }
    return table;
}

constexpr std::array<int, 256> DAMPING = make_damping();

}  // namespace

int dither_damping(int difference)
{
    difference = std::clamp(difference, -255, 255);
    return difference < 0 ? -DAMPING[-difference] : DAMPING[difference];
}

row_ditherer::row_ditherer(int width, int black_transparent, const uint8_t* inverse_map,
                           const uint8_t (*palette)[4])
    : width_(width), black_transparent_(black_transparent), inverse_map_(inverse_map), palette_(palette),
      current_(width + 2), next_(width + 2)
{
}

void row_ditherer::dither_row(const uint8_t* rgb, uint8_t* out)
{
    std::swap(current_, next_);
    const bool forward = (row_ & 1) == 0;
    ++row_;
    if (width_ <= 0)
        return;
    const int dir = forward ? 1 : -1;
    // Error entry e of pixel x is entry x + 1.
    int entry = forward ? 1 : width_;
    next_[entry] = {};
    // The spare entries are written but never read; clearing them keeps
    // their sums bounded on tall pictures.
    current_[0] = current_[width_ + 1] = next_[0] = next_[width_ + 1] = {};
    for (int n = 0; n < width_; ++n, entry += dir) {
        const int x = entry - 1;
        const uint8_t* src = rgb + 3 * x;
        channel_errors& ahead_below = next_[entry + dir];
        if (black_transparent_ && src[0] == 0 && src[1] == 0 && src[2] == 0) {
            out[x] = 255;
            ahead_below = {};
            continue;
        }
        int v[3];
        for (int c = 0; c < 3; ++c)
            v[c] = std::clamp(src[c] + ((current_[entry].e[c] + 8) >> 4), 0, 255);
        const uint8_t k = inverse_map_[(v[0] >> 3) * 1024 + (v[1] >> 3) * 32 + (v[2] >> 3)];
        out[x] = k;
        channel_errors& ahead = current_[entry + dir];
        channel_errors& below = next_[entry];
        channel_errors& behind_below = next_[entry - dir];
        for (int c = 0; c < 3; ++c) {
            const int e = DAMPING[std::abs(v[c] - palette_[k][c])] * (v[c] < palette_[k][c] ? -1 : 1);
            ahead.e[c] += 7 * e;
            behind_below.e[c] += 3 * e;
            below.e[c] += 5 * e;
            ahead_below.e[c] = e;
        }
    }
}
