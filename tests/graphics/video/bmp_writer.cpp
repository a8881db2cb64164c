/*
 * Copies a test picture's fields unchecked into the tools' image type, has it encoded to bytes and
 * hands them to write_test_file, which also takes raw bytes for files too short to describe.
 */
#include "tests/graphics/video/bmp_writer.h"

#include <cctype>
#include <cstdio>
#include <fstream>

#include "tools/writers/bmp_writer.h"

void write_test_file(const std::string& name, const std::vector<uint8_t>& bytes)
{
    // The packed name is put wholly in upper case, and a failed removal is ignored because usually
    // there is no such file.
    std::string packed = name + ".BM_";
    for (char& c : packed)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    std::remove(packed.c_str());
    std::ofstream(name + ".BMP", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

void write_test_bmp(const std::string& name, const test_bmp& bmp)
{
    bmp_image image;
    image.width = bmp.width;
    image.height = bmp.height_field ? bmp.height_field : bmp.height;
    image.bits = uint16_t(bmp.bits);
    image.compression = bmp.compression;
    image.info_size = bmp.info_size;
    image.colours_used = bmp.colours_used;
    image.table = bmp.table;
    image.pixel_offset = bmp.pixel_offset;
    image.pixels = bmp.pixels;
    write_test_file(name, bmp_file_bytes(image));
}
