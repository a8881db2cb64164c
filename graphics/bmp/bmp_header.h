// The two headers of a BMP file as the readers use them, and the checks
// that refuse what they cannot read.
#pragma once

#include <cstdint>

#include "core/resource.h"

constexpr int BMP_FILE_HEADER_SIZE = 14;
constexpr int BMP_INFO_HEADER_SIZE = 40;

struct bmp_header {
    int32_t pixel_offset;  // file header: where the pixel rows start
    uint32_t info_size;    // information header: its own size
    int32_t width;
    int32_t height;  // negative: rows stored top-down
    int bits_per_pixel;
    uint32_t compression;
    uint32_t colours_used;  // 0: all 256

    bool is_24_bit() const { return bits_per_pixel > 23; }
    // Entries of the colour table that follows the information header.
    int table_entries() const { return is_24_bit() ? 0 : colours_used ? int(colours_used) : 256; }
    int bytes_per_source_pixel() const { return is_24_bit() ? 3 : 1; }
};

// Reads both headers; a short read is fatal "error reading <file>".
bmp_header bmp_read_header(zfile* file, const char* file_name);
// What both readers rely on: the 40-byte information header, 8 or 24 bits
// per pixel, at most 256 colours. `reader` names the caller in messages.
void bmp_check_header(const bmp_header& h, const char* file_name, const char* reader);
// What reading the pixel rows relies on: no compression, bottom-up rows,
// a size within the row buffer, rows without padding and the pixels
// right after the colour table.
void bmp_check_pixel_layout(const bmp_header& h, const char* file_name);
