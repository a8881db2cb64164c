// The drawn-size rule shared by the blitters and the size queries.
#pragma once

// A relative size refers to a 320 x 200 screen.
constexpr double PER_WIDTH_PIXEL = 0.003125;  // 1 / 320
constexpr double PER_HEIGHT_PIXEL = 0.005;    // 1 / 200
// Sizes beyond this are held here: far past what a draw accepts, yet
// safe to add to a screen coordinate.
constexpr int BLIT_EXTENT_LIMIT = 1 << 24;

// size x abs(scale), or relative: screen size x size / (320 or 200) x abs(scale).
double blit_scaled_extent(int size, double scale, int relative, int screen_size, double per_screen_pixel);
// floor(0.5 + extent), held to -BLIT_EXTENT_LIMIT..BLIT_EXTENT_LIMIT
// (offsets may be negative).
int blit_round_extent(double extent);
