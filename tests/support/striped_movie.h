// Test movies whose rows, columns and frames can be told apart: row y,
// column x of frame f shows colour (x + 3y + f) mod 251 + 1 (never 0, the
// colour of a cleared screen).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/writers/flic_writer.h"

inline int stripe(int x, int y, int f) { return (x + 3 * y + f) % 251 + 1; }

inline std::vector<flic_source_frame> striped_frames(int width, int height, int count)
{
    std::vector<flic_source_frame> frames(static_cast<size_t>(count));
    for (int f = 0; f < count; ++f) {
        frames[size_t(f)].pixels.resize(size_t(width) * size_t(height));
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                frames[size_t(f)].pixels[size_t(y) * size_t(width) + size_t(x)] = uint8_t(stripe(x, y, f));
        for (int i = 0; i < 768; ++i)
            frames[size_t(f)].palette[size_t(i)] = uint8_t(i / 3);
    }
    return frames;
}

// Writes a striped movie of 50 ms frames; false when it cannot.
inline bool write_striped_movie(const std::string& path, int width, int height, int count)
{
    flic_write_options options;
    options.frame_ms = 50;
    return flic_write_file(path, flic_encode(width, height, striped_frames(width, height, count), options));
}
