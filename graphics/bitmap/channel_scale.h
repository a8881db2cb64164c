// The channel scale table of the 16-bit blitter: entry [i][j] is the
// channel value j scaled by i / 64 and rounded, (32 + i * j) >> 6.
#pragma once

#include <cstdint>

constexpr int CHANNEL_SCALE_LEVELS = 64;

extern uint8_t channel_scale[CHANNEL_SCALE_LEVELS + 1][256];

// Builds the table on first use (entry [64][1] is 1 once built).
void channel_scale_build();
