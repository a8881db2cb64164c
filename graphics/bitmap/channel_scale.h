// The channel scale table of the 16-bit blitter: entry [i][j] is the
// channel value j scaled by i / 64 and rounded, (32 + i * j) >> 6.
#pragma once

#include <array>
#include <cstdint>

constexpr int CHANNEL_SCALE_LEVELS = 64;

using channel_scale_table = std::array<std::array<uint8_t, 256>, CHANNEL_SCALE_LEVELS + 1>;

constexpr channel_scale_table channel_scale_make()
{
    channel_scale_table table{};
    for (int i = 0; i <= CHANNEL_SCALE_LEVELS; ++i)
        for (int j = 0; j < 256; ++j)
            table[i][j] = uint8_t((32 + i * j) >> 6);
    return table;
}

inline constexpr channel_scale_table channel_scale = channel_scale_make();
