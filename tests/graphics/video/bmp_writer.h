// Writes BMP files for the loader tests, with every header field the
// reader checks open to a wrong value.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

struct test_bmp {
    int width = 0;
    int height = 0;  // rows stored bottom first; a negative field is written as given
    int bits = 8;
    uint32_t colours_used = 0;
    std::vector<std::array<uint8_t, 3>> table;  // {red, green, blue}
    std::vector<uint8_t> pixels;                // the row bytes exactly as stored
    uint32_t compression = 0;
    uint32_t info_size = 40;
    int32_t pixel_offset = -1;  // -1: right after the colour table
    int32_t height_field = 0;   // 0: height
};

// Writes "<name>.BMP" in the current directory and removes the packed copy
// an earlier run may have left, so that the resource reads this file.
void write_test_bmp(const std::string& name, const test_bmp& bmp);
// Writes raw bytes as "<name>.BMP" the same way.
void write_test_file(const std::string& name, const std::vector<uint8_t>& bytes);
