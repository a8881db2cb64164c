// BMP files for the content builder and the tests: every header field is
// given, so that a test can also write the wrong values a reader must
// refuse.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

struct bmp_image {
    int32_t width = 0;
    int32_t height = 0;  // as stored: positive means rows bottom first
    uint16_t bits = 8;
    uint32_t compression = 0;
    uint32_t info_size = 40;  // bytes past the first 40 are zeros
    uint32_t colours_used = 0;
    std::vector<std::array<uint8_t, 3>> table;  // {red, green, blue}
    int32_t pixel_offset = -1;                  // -1: right after the colour table
    std::vector<uint8_t> pixels;                // the row bytes exactly as stored
};

std::vector<uint8_t> bmp_file_bytes(const bmp_image& image);
