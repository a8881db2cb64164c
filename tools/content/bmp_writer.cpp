// 8-bit BMP files as the game's BMP reader takes them: the 40-byte
// information header, a full 256-entry colour table right after it, and
// unpadded rows (the width a multiple of 4), bottom row first.
#include <stdexcept>

#include "tools/content/art.h"

namespace {

void put16(std::string& out, uint32_t v)
{
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>((v >> 8) & 0xFF));
}

void put32(std::string& out, uint32_t v)
{
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

} // namespace

std::string bmp_bytes(const bmp_picture& picture, const palette_colours& palette)
{
    if (picture.width <= 0 || picture.height <= 0 || picture.width % 4 != 0)
        throw std::runtime_error("bmp width must be a positive multiple of 4");
    const uint32_t table = 256 * 4;
    const uint32_t pixel_offset = 14 + 40 + table;
    const uint32_t image = static_cast<uint32_t>(picture.width * picture.height);
    std::string out;
    out += "BM";
    put32(out, pixel_offset + image);
    put32(out, 0);
    put32(out, pixel_offset);
    put32(out, 40);
    put32(out, static_cast<uint32_t>(picture.width));
    put32(out, static_cast<uint32_t>(picture.height));
    put16(out, 1);
    put16(out, 8);
    put32(out, 0);     // no compression
    put32(out, image);
    put32(out, 2835);  // 72 dots per inch
    put32(out, 2835);
    put32(out, 256);   // colours used
    put32(out, 0);
    for (const rgb_colour& c : palette) {
        out.push_back(static_cast<char>(c.b));
        out.push_back(static_cast<char>(c.g));
        out.push_back(static_cast<char>(c.r));
        out.push_back(0);
    }
    for (int y = picture.height - 1; y >= 0; --y)
        out.append(reinterpret_cast<const char*>(&picture.pixels[size_t(y) * size_t(picture.width)]),
                   size_t(picture.width));
    return out;
}
