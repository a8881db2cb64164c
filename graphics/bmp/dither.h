// Serpentine error-diffusion dithering of 24-bit rows into palette
// indices, as load_bitmap does it in 8-bit modes.
#pragma once

#include <cstdint>
#include <vector>

// Error damping: the part of a channel difference d (-255..255) that is
// spread to the neighbours. Odd-symmetric, non-decreasing, 0 at 0.
int dither_damping(int difference);

// The state of one picture: two error rows of width + 2 entries (one spare
// entry on each side), each three errors (red, green, blue) in sixteenths.
class row_ditherer {
public:
    row_ditherer(int width, int black_transparent, const uint8_t* inverse_map, const uint8_t (*palette)[4]);

    // Converts the next row of width {red, green, blue} triplets into
    // palette indices. Even rows run left to right, odd rows right to left.
    void dither_row(const uint8_t* rgb, uint8_t* out);

private:
    struct channel_errors {
        int32_t e[3];
    };
    int width_;
    int black_transparent_;
    const uint8_t* inverse_map_;
    const uint8_t (*palette_)[4];
    int row_ = 0;
    std::vector<channel_errors> current_;
    std::vector<channel_errors> next_;
};
