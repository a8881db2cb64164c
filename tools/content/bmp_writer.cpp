// 8-bit BMP files as the game's BMP reader takes them: the 40-byte
// information header, a full 256-entry colour table right after it, and
// unpadded rows (the width a multiple of 4), bottom row first.
#include <stdexcept>

#include "tools/content/art.h"
#include "tools/writers/bmp_writer.h"

std::string bmp_bytes(const bmp_picture& picture, const palette_colours& palette)
{
    if (picture.width <= 0 || picture.height <= 0 || picture.width % 4 != 0)
        throw std::runtime_error("bmp width must be a positive multiple of 4");
    bmp_image image;
    image.width = picture.width;
    image.height = picture.height;
    image.colours_used = 256;
    for (const rgb_colour& c : palette)
        image.table.push_back({c.r, c.g, c.b});
    for (int y = picture.height - 1; y >= 0; --y) {
        const auto row = picture.pixels.begin() + std::ptrdiff_t(y) * picture.width;
        image.pixels.insert(image.pixels.end(), row, row + picture.width);
    }
    const std::vector<uint8_t> bytes = bmp_file_bytes(image);
    return std::string(bytes.begin(), bytes.end());
}
