#include "tests/graphics/video/bmp_writer.h"

#include <cctype>
#include <cstdio>
#include <fstream>

namespace {

void put16(std::vector<uint8_t>& out, uint32_t v)
{
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}

void put32(std::vector<uint8_t>& out, uint32_t v)
{
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

} // namespace

void write_test_file(const std::string& name, const std::vector<uint8_t>& bytes)
{
    std::string packed = name + ".BM_";
    for (char& c : packed)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    std::remove(packed.c_str());
    std::ofstream(name + ".BMP", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

void write_test_bmp(const std::string& name, const test_bmp& bmp)
{
    const uint32_t table_bytes = uint32_t(bmp.table.size()) * 4;
    const uint32_t offset =
        bmp.pixel_offset >= 0 ? uint32_t(bmp.pixel_offset) : 14 + bmp.info_size + table_bytes;
    std::vector<uint8_t> out;
    out.push_back('B');
    out.push_back('M');
    put32(out, offset + uint32_t(bmp.pixels.size()));
    put32(out, 0);
    put32(out, offset);
    put32(out, bmp.info_size);
    put32(out, uint32_t(bmp.width));
    put32(out, uint32_t(bmp.height_field ? bmp.height_field : bmp.height));
    put16(out, 1);
    put16(out, uint32_t(bmp.bits));
    put32(out, bmp.compression);
    put32(out, uint32_t(bmp.pixels.size()));
    put32(out, 2835);
    put32(out, 2835);
    put32(out, bmp.colours_used);
    put32(out, 0);
    out.resize(out.size() + (bmp.info_size > 40 ? bmp.info_size - 40 : 0), 0);
    for (const auto& c : bmp.table) {
        out.push_back(c[2]);
        out.push_back(c[1]);
        out.push_back(c[0]);
        out.push_back(0);
    }
    out.resize(offset, 0);
    out.insert(out.end(), bmp.pixels.begin(), bmp.pixels.end());
    write_test_file(name, out);
}
