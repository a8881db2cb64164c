// Helpers of the 2D graphics tests: a mode set in memory through the
// stand-in video back end, bitmaps from pixel lists and pixel reads.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <vector>

#include "graphics/bitmap/bitmap.h"

// Resets the stand-in back end and the video front end, then sets a mode
// of that size and colour code (0: 256 colours, 1: 5-5-5, 2: 5-6-5).
void set_test_mode(int width, int height, int colour_code);
// Resets the video front end's state (a fresh program).
void reset_vidsys();

struct bitmap_deleter {
    void operator()(bitmap* b) const { free_bitmap(b); }
};
using bitmap_ptr = std::unique_ptr<bitmap, bitmap_deleter>;

// A bitmap from its stored pixels (first stored row = bottom row).
bitmap_ptr make_bitmap8(int width, int height, const std::vector<uint8_t>& stored);
bitmap_ptr make_bitmap16(int width, int height, const std::vector<uint16_t>& stored,
                         pixel_depth depth = pixel_depth::bits16);

uint8_t pixel8(int x, int y);
uint16_t pixel16(int x, int y);
// Fills the whole target page with a value.
void fill_target(uint32_t value);
// The target's row y from x0 to x1 (inclusive).
std::vector<int> target_row(int y, int x0, int x1);
